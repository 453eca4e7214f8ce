/*
 * Builds the profile edit screen: an avatar picker, an editable full name and read-only phone and
 * address fields under a title bar whose save action turns into a spinner while the AuthCubit is
 * loading. Each AuthState passes through showStatus, which swaps the action and fills the fields
 * once from the first user it sees. Edits are kept in name_ and picturePath_ as they happen, and
 * _saveProfile sends those two to the cubit.
 */
#include "presentation/screens/profile/screen_profile_update.h"

#include "presentation/components/app_circle_avatar.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/centred_scroll_body.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/enter_submits.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

// Rejects an empty name with one message and a name under 3 characters with another: "Al" gets the
// second, "Ali" passes. Length counts the UTF-16 code units of the text as given.
std::optional<QString> ScreenProfileUpdate::_nameValidator(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("Please enter your full name");
    if (text.size() < 3)
        return QStringLiteral("Name must be at least 3 characters long");
    return std::nullopt;
}

ScreenProfileUpdate::ScreenProfileUpdate(QWidget* parent)
    : QWidget(parent)
    , auth_(kit::lookup<AuthCubit>(this)) {
    setObjectName(QStringLiteral("screenProfileUpdate"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    buildFields(addCentredScrollBody(column, this, 560, 24));
    // Every AuthState the cubit emits goes through showStatus.
    kit::bindBuilder(auth_, this, [this](const AuthState& state) { showStatus(state); });
    kit::detach(auth_.fetchUser()); // nothing when the account is held already
}

// The bar with the save action, which turns into a spinner while the profile is sent.
QWidget* ScreenProfileUpdate::buildBar() {
    auto* bar = new TitleBar(
        {.title = AppStrings::profile(), .back = TitleBar::Back::whenPushed, .look = TitleBar::Look::centred},
        this);
    auto* action = new QWidget;
    // Index 0 holds the save button and index 1 the spinner; showStatus picks between them by
    // these indices.
    action_ = new QStackedLayout(action);
    auto* save = new QPushButton(AppStrings::saveLocation());
    save->setObjectName(QStringLiteral("profileSaveButton"));
    save->setProperty(kStyleProperty, QStringLiteral("text"));
    save->setCursor(Qt::PointingHandCursor);
    connect(save, &QPushButton::clicked, this, &ScreenProfileUpdate::_saveProfile);
    action_->addWidget(save);
    kit::EnterSubmits::install(this, save);
    auto* busy = new LoadingState(nullptr, 20);
    busy->setObjectName(QStringLiteral("profileSaving"));
    action_->addWidget(busy);
    bar->setAction(action);
    return bar;
}

void ScreenProfileUpdate::buildFields(QWidget* body) {
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);

    // A cleared picture is no change: nothing is uploaded for it.
    avatar_ = new AppCircleAvatar(
        120, QString(), [this](const std::optional<QString>& path) { picturePath_ = path; }, body);
    avatar_->setObjectName(QStringLiteral("profileAvatar"));
    fields->addWidget(avatar_, 0, Qt::AlignHCenter);

    AppTextField::Params name;
    name.hint = AppStrings::fullName();
    // Any edit sets name_, so from then on the name counts as changed, even when later cleared to
    // empty, and is then validated on save.
    name.onChanged = [this](const QString& text) { name_ = text; };
    name.validator = &ScreenProfileUpdate::_nameValidator;
    nameField_ = new AppTextField(name, body);
    nameField_->setObjectName(QStringLiteral("profileNameField"));
    fields->addWidget(nameField_);

    AppTextField::Params phone;
    phone.hint = AppStrings::phoneNumber();
    phone.readOnly = true;
    // Until a user is filled in, the phone field shows +93 alone; fill uses the same text when the
    // account has no number.
    phone.initialValue = QStringLiteral("+93");
    phone.keyboardType = KeyboardType::phone;
    phoneField_ = new AppTextField(phone, body);
    phoneField_->setObjectName(QStringLiteral("profilePhoneField"));
    // Left to right so the number keeps its digit order in right-to-left layouts.
    phoneField_->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    fields->addWidget(phoneField_);

    AppTextField::Params address;
    address.hint = AppStrings::address();
    address.readOnly = true;
    addressField_ = new AppTextField(address, body);
    addressField_->setObjectName(QStringLiteral("profileAddressField"));
    fields->addWidget(addressField_);
    fields->addStretch(1);
}

void ScreenProfileUpdate::showStatus(const AuthState& state) {
    // The save action shows the spinner only while the status is loading.
    action_->setCurrentIndex(state.status == AuthStatus::loading ? 1 : 0);
    // Fields are filled once, from the first state that carries a user, so later states do not
    // overwrite what has been typed.
    if (!filled_ && state.currentUser)
        fill(*state.currentUser);
}

void ScreenProfileUpdate::fill(const User& user) {
    filled_ = true;
    // A name the user has already started typing is kept over the account's one.
    if (!name_)
        nameField_->setText(user.fullName);
    phoneField_->setText(user.phoneNumber.isEmpty() ? QStringLiteral("+93") : user.phoneNumber);
    addressField_->setText(user.profile.address.value_or(QString()));
    avatar_->showStoredPicture(user.profile.picture.value_or(QString()));
}

void ScreenProfileUpdate::_saveProfile() {
    // An untouched name is not sent, so it is not checked: a picture alone goes even while the
    // account's name has not come.
    if (name_ && !nameField_->validate())
        return;
    nameField_->save();
    UpdatePofileFormData form;
    // name_ stays empty when the field was never edited, so no name is sent to change.
    form.name = name_;
    form.picturePath = picturePath_;
    kit::detach(auth_.updateProfile(std::move(form)));
}

} // namespace orvane
