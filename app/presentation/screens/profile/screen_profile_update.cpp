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
    kit::bindBuilder(auth_, this, [this](const AuthState& state) { showStatus(state); });
}

// The bar with the save action, which turns into a spinner while the profile is sent.
QWidget* ScreenProfileUpdate::buildBar() {
    auto* bar = new TitleBar(
        {.title = AppStrings::profile(), .back = TitleBar::Back::pop, .look = TitleBar::Look::centred}, this);
    auto* action = new QWidget;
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
    const std::optional<User> user = auth_.state().currentUser;
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(16);

    const QString picture = user ? user->profile.picture.value_or(QString()) : QString();
    // A cleared picture is no change: nothing is uploaded for it.
    avatar_ = new AppCircleAvatar(
        120, picture, [this](const std::optional<QString>& path) { picturePath_ = path; }, body);
    avatar_->setObjectName(QStringLiteral("profileAvatar"));
    fields->addWidget(avatar_, 0, Qt::AlignHCenter);

    AppTextField::Params name;
    name.hint = AppStrings::fullName();
    name.initialValue = user ? user->fullName : QString();
    name.onChanged = [this](const QString& text) { name_ = text; };
    name.validator = &ScreenProfileUpdate::_nameValidator;
    nameField_ = new AppTextField(name, body);
    nameField_->setObjectName(QStringLiteral("profileNameField"));
    fields->addWidget(nameField_);

    AppTextField::Params phone;
    phone.hint = AppStrings::phoneNumber();
    phone.readOnly = true;
    phone.initialValue = user && !user->phoneNumber.isEmpty() ? user->phoneNumber : QStringLiteral("+93");
    phone.keyboardType = KeyboardType::phone;
    auto* phoneField = new AppTextField(phone, body);
    phoneField->setObjectName(QStringLiteral("profilePhoneField"));
    phoneField->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    fields->addWidget(phoneField);

    AppTextField::Params address;
    address.hint = AppStrings::address();
    address.readOnly = true;
    address.initialValue = user ? user->profile.address.value_or(QString()) : QString();
    auto* addressField = new AppTextField(address, body);
    addressField->setObjectName(QStringLiteral("profileAddressField"));
    fields->addWidget(addressField);
    fields->addStretch(1);
}

void ScreenProfileUpdate::showStatus(const AuthState& state) {
    action_->setCurrentIndex(state.status == AuthStatus::loading ? 1 : 0);
}

void ScreenProfileUpdate::_saveProfile() {
    if (!nameField_->validate())
        return;
    nameField_->save();
    UpdatePofileFormData form;
    form.name = name_;
    form.picturePath = picturePath_;
    kit::detach(auth_.updateProfile(std::move(form)));
}

} // namespace orvane
