/*
 * Builds the registration's three step pages and the sliding container that holds them. StepPages
 * places its pages side by side at a fractional position that an animation moves, emitting each
 * position so the screen can follow. StepBasicInfo and StepImportantInfo read their starting
 * values from the shared VendorCubit and write back into it only when save() is called, after
 * validate() has passed; picked files go into the cubit as soon as a pick ends. Their picker
 * previews are rebuilt from each new vendor state. StepLocation holds only the location picker and
 * does not touch the vendor cubit.
 */
#include "presentation/screens/register_restaurant/register_steps.h"

#include "presentation/components/app_drop_down.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/dotted_picker_box.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/set_location/save_location.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/media_picker.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orvane {

namespace {

// Plain text keeps the label's text from being read as rich text.
QLabel* fieldLabel(const QString& text, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(theme.textTheme.titleSmall.font(theme.fontFamily));
    return label;
}

// A step's scrolling column; the caller fills the returned layout.
QVBoxLayout* scrollingColumn(QWidget* step) {
    // The outer layout has no margins so the scroll area fills the step. The content follows the
    // area's width and horizontal scrolling is off, so wide content wraps instead of scrolling
    // sideways.
    auto* outer = new QVBoxLayout(step);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(step);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}

// The first picked file, or none when the pick was cancelled.
std::optional<kit::PickedFile> firstOf(const std::optional<QList<kit::PickedFile>>& files) {
    // An empty list also counts as no file.
    if (!files || files->isEmpty())
        return std::nullopt;
    return files->first();
}

// The same text serves as hint and label, and the given name becomes the field's object name.
AppTextField* numberField(const QString& text, QWidget* parent, const char* name) {
    AppTextField::Params params;
    params.hint = text;
    params.label = text;
    params.keyboardType = KeyboardType::number;
    params.textInputAction = TextInputAction::next;
    auto* field = new AppTextField(std::move(params), parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

} // namespace

// position_ is a fractional page index: 0 shows the first page and 1.5 shows half of the second
// and half of the third. Each value the animation produces becomes the new position, places the
// pages again and is emitted.
StepPages::StepPages(QWidget* parent)
    : QWidget(parent)
    , move_(new QVariantAnimation(this)) {
    move_->setDuration(kMoveMs);
    move_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toReal();
        place();
        emit positionChanged(position_);
    });
}

// Placing right away gives the new page its geometry and visibility before the next resize.
void StepPages::addPage(QWidget* page) {
    page->setParent(this);
    pages_.append(page);
    place();
}

bool StepPages::isMoving() const {
    return move_->state() == QAbstractAnimation::Running;
}

void StepPages::animateTo(int index) {
    move_->stop();
    move_->setStartValue(position_);
    move_->setEndValue(qreal(index));
    move_->start();
}

// Page offsets are multiples of the width, so every resize needs them placed again.
void StepPages::resizeEvent(QResizeEvent*) {
    place();
}

// Right-to-left mirrors the offsets, so a change of direction needs the pages placed again.
void StepPages::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

// Page i sits at (i - position) * width. With a width of 400 and position 0.5, page 0 is at -200,
// page 1 at 200 and page 2 at 600. Right-to-left negates each offset, so later pages come in from
// the left. Only pages 0 and 1 are shown then, and at rest on 1.0 only page 1 is.
void StepPages::place() {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < pages_.size(); ++i) {
        const qreal offset = (i - position_) * width();
        pages_[i]->setGeometry(qRound(rtl ? -offset : offset), 0, width(), height());
        // Only the pages in view take part: a page out of sight takes no focus.
        pages_[i]->setVisible(qAbs(i - position_) < 1.0);
    }
}

// The box is laid out in a margin-free vertical layout, so it fills the field.
PickerField::PickerField(QString invitation, int height, FileOf fileOf, QWidget* parent)
    : QWidget(parent)
    , invitation_(std::move(invitation))
    , height_(height)
    , fileOf_(std::move(fileOf)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    holder_ = new QVBoxLayout(this);
    holder_->setContentsMargins(0, 0, 0, 0);
}

// An outer empty optional means nothing is shown yet; an inner empty one means a box without a
// file.
void PickerField::showFrom(const VendorState& state) {
    std::optional<kit::PickedFile> file = fileOf_(state);
    if (shown_ && *shown_ == file)
        return;
    shown_ = file;
    kit::clearChildren(this);
    holder_ = qobject_cast<QVBoxLayout*>(layout());
    auto* box = new DottedPickerBox({file, QString(), invitation_, height_}, this);
    box->setObjectName(QStringLiteral("pickerBox"));
    layout()->addWidget(box);
    box->show();
}

void PickerField::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void PickerField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit tapped();
    else
        QWidget::keyPressEvent(event);
}

// An empty name gives the required message and a one-character name gives the too-short one; "Al"
// passes. Length is QString::size, counted in UTF-16 units.
std::optional<QString> StepBasicInfo::_nameValidator(const QString& text) {
    if (text.isEmpty())
        return AppStrings::restaurantNameRequired();
    if (text.size() < 2)
        return AppStrings::restaurantNameTooShort();
    return std::nullopt;
}

// The name field starts from the name held in the cubit, so the step shows it again when rebuilt.
// Typing does not reach the cubit; only the field's save, which carries onSaved, does.
StepBasicInfo::StepBasicInfo(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("StepBasicInfo"));
    QVBoxLayout* column = scrollingColumn(this);
    column->addWidget(fieldLabel(AppStrings::restaurantNameLabel(), this));
    AppTextField::Params name;
    name.hint = AppStrings::restaurantNameHint();
    name.initialValue = cubit_.state().vendor.name;
    name.keyboardType = KeyboardType::text;
    name.textInputAction = TextInputAction::next;
    name.onSaved = [this](const QString& text) { cubit_.setName(text); };
    name.validator = [](const QString& text) { return _nameValidator(text); };
    name_ = new AppTextField(std::move(name), this);
    name_->setObjectName(QStringLiteral("restaurantNameField"));
    column->addWidget(name_);
    column->addSpacing(8);
    column->addWidget(fieldLabel(AppStrings::businessLicenseLabel(), this));
    licence_ = new PickerField(
        AppStrings::uploadPublicRegistrationCertificate(), 150,
        [](const VendorState& state) { return state.vendorLicense; }, this);
    licence_->setObjectName(QStringLiteral("licencePicker"));
    // The pick runs detached, so the tap handler returns at once.
    connect(licence_, &PickerField::tapped, this, [this] { kit::detach(_picker()); });
    column->addWidget(licence_);
    column->addStretch(1);
    // Each vendor state goes to the licence preview, which rebuilds only if the licence changed.
    kit::bindBuilder(cubit_, this, [this](const VendorState& state) { licence_->showFrom(state); });
}

// Only the name is checked here; the screen checks the licence before calling this.
bool StepBasicInfo::validate() {
    return name_->validate();
}

void StepBasicInfo::save() {
    name_->save();
}

// The guard checks that the step still exists after the picker returns before it touches cubit_. A
// cancelled pick sends the cubit no file, unlike the image pickers of the important-info step,
// which keep what was picked before.
QCoro::Task<> StepBasicInfo::_picker() {
    QPointer<StepBasicInfo> self(this);
    // Any file: a licence is often a scanned document rather than a photo.
    const auto files = co_await MediaPicker::pickMedia(this, kit::PickFileType::Any);
    if (self)
        cubit_.setVendorLicense(firstOf(files));
}

// The chosen place is not read here; the screen takes it from the map cubit when Next is pressed
// on this step.
StepLocation::StepLocation(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StepLocation"));
    const AppTheme& theme = getLightTheme();
    QVBoxLayout* column = scrollingColumn(this);
    column->setAlignment(Qt::AlignHCenter);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::LocationOn, 64, theme.colorScheme.primary));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(AppStrings::setRestaurantLocationTitle(), this);
    title->setObjectName(QStringLiteral("stepLocationTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.weight = QFont::Bold;
    title->setFont(titleStyle.font(theme.fontFamily));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colorScheme.primary.name()));
    column->addWidget(title);
    auto* description = new QLabel(AppStrings::setRestaurantLocationDescription(), this);
    description->setObjectName(QStringLiteral("stepLocationDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("stepLocationCard"));
    card->setProperty(kStyleProperty, QStringLiteral("card"));
    auto* cardColumn = new QVBoxLayout(card);
    // SaveLocation gets default parameters.
    cardColumn->addWidget(new SaveLocation({}, card));
    column->addWidget(card);
    column->addStretch(1);
}

// Surrounding spaces are dropped and base 10 is used: " 12 " gives 12 and "-3" gives -3. An empty
// text, "12.5" or a value beyond qint64 gives none.
std::optional<qint64> StepImportantInfo::wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Cover and logo previews follow the vendor state. The type list and the four number fields are
// only read from the screen on save, except that choosing a type also writes it at once.
StepImportantInfo::StepImportantInfo(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("StepImportantInfo"));
    const AppTheme& theme = getLightTheme();
    QVBoxLayout* column = scrollingColumn(this);
    column->addWidget(fieldLabel(AppStrings::restaurantImageLabel(), this));
    cover_ = new PickerField(
        AppStrings::uploadRestaurantImage(), 120, [](const VendorState& state) { return state.coverPhoto; },
        this);
    cover_->setObjectName(QStringLiteral("coverPicker"));
    connect(cover_, &PickerField::tapped, this, [this] { kit::detach(_pickImage()); });
    column->addWidget(cover_);
    column->addSpacing(8);
    column->addWidget(fieldLabel(AppStrings::restaurantLogoLabel(), this));
    logo_ = new PickerField(
        AppStrings::uploadRestaurantLogo(), 120, [](const VendorState& state) { return state.logo; }, this);
    logo_->setObjectName(QStringLiteral("logoPicker"));
    connect(logo_, &PickerField::tapped, this, [this] { kit::detach(_pickLogo()); });
    column->addWidget(logo_);
    column->addSpacing(8);

    column->addWidget(fieldLabel(AppStrings::vendorTypeLabel(), this));
    type_ = new AppDropDown(this);
    type_->setObjectName(QStringLiteral("vendorTypeBox"));
    type_->setPlaceholderText(AppStrings::vendorTypeLabel());
    // Each entry keeps the type's id as item data, which chosenType reads back.
    for (const VendorType& type : VendorType::values())
        type_->addItem(type.displayName(), type.id());
    const std::optional<VendorType> held = cubit_.state().vendor.vendorType;
    // findData gives -1 for an id not in the list, so an unknown or missing type leaves the
    // placeholder shown.
    type_->setCurrentIndex(held ? type_->findData(held->id()) : -1);
    // activated fires only on a user's choice, not on the setCurrentIndex above. A choice hides a
    // shown error and goes into the cubit right away.
    connect(type_, &QComboBox::activated, this, [this] {
        if (const auto type = chosenType()) {
            typeError_->hide();
            cubit_.setVendorType(*type);
        }
    });
    column->addWidget(type_);
    // Hidden until validate finds no type chosen.
    typeError_ = new QLabel(AppStrings::pleaseSelectVendorType(), this);
    typeError_->setObjectName(QStringLiteral("vendorTypeError"));
    typeError_->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(theme.colorScheme.error.name()));
    typeError_->hide();
    column->addWidget(typeError_);
    column->addSpacing(8);

    column->addWidget(fieldLabel(AppStrings::optionalDetails(), this));
    // These four are optional and are never validated; an empty or non-numeric entry is saved as
    // no value.
    maxDelivery_ = numberField(AppStrings::maxFoodDeliveryDistanceHint(), this, "maxDeliveryField");
    maxCarry_ = numberField(AppStrings::maxFoodCarryForwardDistanceHint(), this, "maxCarryField");
    minOrder_ = numberField(AppStrings::minimumOrderPriceHint(), this, "minOrderField");
    feeKm_ = numberField(AppStrings::deliveryFeePerKmHint(), this, "feeKmField");
    for (AppTextField* field : {maxDelivery_, maxCarry_, minOrder_, feeKm_})
        column->addWidget(field);
    column->addStretch(1);
    kit::bindBuilder(cubit_, this, [this](const VendorState& state) {
        cover_->showFrom(state);
        logo_->showFrom(state);
    });
}

// Index -1 is the placeholder, meaning no type chosen.
std::optional<VendorType> StepImportantInfo::chosenType() const {
    if (type_->currentIndex() < 0)
        return std::nullopt;
    return VendorType::fromId(type_->currentData().toLongLong());
}

// Only the type is required here; cover and logo are checked by the screen before this runs.
bool StepImportantInfo::validate() {
    const bool chosen = chosenType().has_value();
    typeError_->setVisible(!chosen);
    return chosen;
}

// Each number field goes through wholeNumber, so "abc" and "" both send no value, not 0.
void StepImportantInfo::save() {
    if (const auto type = chosenType())
        cubit_.setVendorType(*type);
    cubit_.setMaxFoodDeliveryDistance(wholeNumber(maxDelivery_->text()));
    cubit_.setMaxFoodCarryForwardDistance(wholeNumber(maxCarry_->text()));
    cubit_.setMinOrderPrice(wholeNumber(minOrder_->text()));
    cubit_.setDeliveryFeeKm(wholeNumber(feeKm_->text()));
}

// A cancelled pick or a step destroyed while the picker was open leaves the cover as it was.
QCoro::Task<> StepImportantInfo::_pickImage() {
    QPointer<StepImportantInfo> self(this);
    const auto file = firstOf(co_await MediaPicker::pickMedia(this));
    if (!self || !file)
        co_return;
    qInfo().noquote() << QStringLiteral("Image picked: ") + file->name;
    cubit_.setCoverPhoto(*file);
}

// Same flow as the cover pick, without the log line.
QCoro::Task<> StepImportantInfo::_pickLogo() {
    QPointer<StepImportantInfo> self(this);
    const auto file = firstOf(co_await MediaPicker::pickMedia(this));
    if (self && file)
        cubit_.setLogo(*file);
}

} // namespace orvane
