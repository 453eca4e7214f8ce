/*
 * Builds the third registration step in this order: cover and logo pickers, a vendor-type
 * drop-down with its error line, and four optional number fields. Picks and drop-down choices go
 * to the VendorCubit at once. The number fields reach it only through save(), where each one is
 * parsed by wholeNumber. validate() checks only that a vendor type is chosen. The two pickers are
 * redrawn from each state that bindBuilder passes on.
 */
#include "presentation/screens/register_restaurant/step_important_info.h"

#include "presentation/components/app_drop_down.h"
#include "presentation/components/app_text_field.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/register_restaurant/picker_field.h"
#include "presentation/screens/register_restaurant/step_form_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/media_picker.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The same text serves as hint and label; the name given becomes the field's object name.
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

// Spaces are trimmed first and the text is read in base 10. For example, " 42 " gives 42 and "-3"
// gives -3. Texts such as "", "4.5", "12km" and any value past the qint64 range fail toLongLong,
// so they give nullopt.
std::optional<qint64> StepImportantInfo::wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

StepImportantInfo::StepImportantInfo(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("StepImportantInfo"));
    QVBoxLayout* column = stepScrollingColumn(this);
    // The order of the calls sets the on-screen order. The pickers must be built before the
    // binding below, because its lambda dereferences cover_ and logo_.
    buildPictures(column);
    buildTypeBox(column);
    buildNumbers(column);
    column->addStretch(1);
    kit::bindBuilder(cubit_, this, [this](const VendorState& state) {
        cover_->showFrom(state);
        logo_->showFrom(state);
    });
}

void StepImportantInfo::buildPictures(QVBoxLayout* column) {
    column->addWidget(stepFieldLabel(AppStrings::restaurantImageLabel(), this));
    cover_ = new PickerField(
        AppStrings::uploadRestaurantImage(), 120, [](const VendorState& state) { return state.coverPhoto; },
        this);
    cover_->setObjectName(QStringLiteral("coverPicker"));
    connect(cover_, &PickerField::tapped, this, [this] { kit::detach(_pickImage()); });
    column->addWidget(cover_);
    column->addSpacing(8);
    column->addWidget(stepFieldLabel(AppStrings::restaurantLogoLabel(), this));
    logo_ = new PickerField(
        AppStrings::uploadRestaurantLogo(), 120, [](const VendorState& state) { return state.logo; }, this);
    logo_->setObjectName(QStringLiteral("logoPicker"));
    connect(logo_, &PickerField::tapped, this, [this] { kit::detach(_pickLogo()); });
    column->addWidget(logo_);
    column->addSpacing(8);
}

void StepImportantInfo::buildTypeBox(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    column->addWidget(stepFieldLabel(AppStrings::vendorTypeLabel(), this));
    type_ = new AppDropDown(this);
    type_->setObjectName(QStringLiteral("vendorTypeBox"));
    type_->setPlaceholderText(AppStrings::vendorTypeLabel());
    // Each item carries its type id as data, and both findData and chosenType rely on that id.
    for (const VendorType& type : VendorType::values())
        type_->addItem(type.displayName(), type.id());
    const std::optional<VendorType> held = cubit_.state().vendor.vendorType;
    // With no held type the index is -1, so the placeholder shows and chosenType gives nullopt.
    type_->setCurrentIndex(held ? type_->findData(held->id()) : -1);
    // activated fires only on a user's choice, so the setCurrentIndex above does not write back to
    // the cubit.
    connect(type_, &QComboBox::activated, this, [this] {
        if (const auto type = chosenType()) {
            typeError_->hide();
            cubit_.setVendorType(*type);
        }
    });
    column->addWidget(type_);
    typeError_ = new QLabel(AppStrings::pleaseSelectVendorType(), this);
    typeError_->setObjectName(QStringLiteral("vendorTypeError"));
    applyTextStyle(typeError_, theme, theme.styles.errorNote);
    // Stays hidden until validate() finds no type chosen.
    typeError_->hide();
    column->addWidget(typeError_);
    column->addSpacing(8);
}

void StepImportantInfo::buildNumbers(QVBoxLayout* column) {
    column->addWidget(stepFieldLabel(AppStrings::optionalDetails(), this));
    maxDelivery_ = numberField(AppStrings::maxFoodDeliveryDistanceHint(), this, "maxDeliveryField");
    maxCarry_ = numberField(AppStrings::maxFoodCarryForwardDistanceHint(), this, "maxCarryField");
    minOrder_ = numberField(AppStrings::minimumOrderPriceHint(), this, "minOrderField");
    feeKm_ = numberField(AppStrings::deliveryFeePerKmHint(), this, "feeKmField");
    for (AppTextField* field : {maxDelivery_, maxCarry_, minOrder_, feeKm_})
        column->addWidget(field);
}

// An index of -1 means nothing has been chosen. Otherwise the stored id is turned back into a type
// through VendorType::fromId.
std::optional<VendorType> StepImportantInfo::chosenType() const {
    if (type_->currentIndex() < 0)
        return std::nullopt;
    return VendorType::fromId(type_->currentData().toLongLong());
}

bool StepImportantInfo::validate() {
    const bool chosen = chosenType().has_value();
    // Visibility is set both ways, so a later passing check hides an earlier error.
    typeError_->setVisible(!chosen);
    return chosen;
}

void StepImportantInfo::save() {
    // The type is written only when one is chosen. The four numbers are always written, so a field
    // that was emptied or holds bad text sends nullopt for its value.
    if (const auto type = chosenType())
        cubit_.setVendorType(*type);
    cubit_.setMaxFoodDeliveryDistance(wholeNumber(maxDelivery_->text()));
    cubit_.setMaxFoodCarryForwardDistance(wholeNumber(maxCarry_->text()));
    cubit_.setMinOrderPrice(wholeNumber(minOrder_->text()));
    cubit_.setDeliveryFeeKm(wholeNumber(feeKm_->text()));
}

QCoro::Task<> StepImportantInfo::_pickImage() {
    QPointer<StepImportantInfo> self(this);
    // No file type is given, so pickMedia uses its default kind. A cancelled pick leaves the cover
    // as it was, and the log line appears only for a file that is kept.
    const auto file = firstPicked(co_await MediaPicker::pickMedia(this));
    if (!self || !file)
        co_return;
    qInfo().noquote() << QStringLiteral("Image picked: ") + file->name;
    cubit_.setCoverPhoto(*file);
}

QCoro::Task<> StepImportantInfo::_pickLogo() {
    QPointer<StepImportantInfo> self(this);
    // Works like _pickImage without the log line: a cancel or a destroyed widget leaves the logo
    // unchanged.
    const auto file = firstPicked(co_await MediaPicker::pickMedia(this));
    if (self && file)
        cubit_.setLogo(*file);
}

} // namespace orvane
