/*
 * Builds the first registration step: a restaurant-name field and a licence picker in the shared
 * scrolling column, both tied to the VendorCubit found through kit::lookup. The name field starts
 * from the vendor name the cubit holds, and it writes the name back through cubit_.setName only
 * when save() runs. A licence goes to the cubit as soon as the picker coroutine returns. The
 * picker is redrawn from each state that bindBuilder passes on, so the cubit's state decides what
 * it shows.
 */
#include "presentation/screens/register_restaurant/step_basic_info.h"

#include "presentation/components/app_text_field.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/register_restaurant/picker_field.h"
#include "presentation/screens/register_restaurant/step_form_parts.h"
#include "presentation/utils/media_picker.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

// The empty check comes first, so "" gets the required message and not the too-short one. "A" is
// too short and "AB" passes; size() counts UTF-16 code units.
std::optional<QString> StepBasicInfo::_nameValidator(const QString& text) {
    if (text.isEmpty())
        return AppStrings::restaurantNameRequired();
    if (text.size() < 2)
        return AppStrings::restaurantNameTooShort();
    return std::nullopt;
}

StepBasicInfo::StepBasicInfo(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("StepBasicInfo"));
    QVBoxLayout* column = stepScrollingColumn(this);
    column->addWidget(stepFieldLabel(AppStrings::restaurantNameLabel(), this));
    AppTextField::Params name;
    name.hint = AppStrings::restaurantNameHint();
    name.initialValue = cubit_.state().vendor.name;
    name.keyboardType = KeyboardType::text;
    name.textInputAction = TextInputAction::next;
    // The field's text reaches the cubit only through this callback, which runs when save() calls
    // name_->save().
    name.onSaved = [this](const QString& text) { cubit_.setName(text); };
    name.validator = [](const QString& text) { return _nameValidator(text); };
    name_ = new AppTextField(std::move(name), this);
    name_->setObjectName(QStringLiteral("restaurantNameField"));
    column->addWidget(name_);
    column->addSpacing(8);
    column->addWidget(stepFieldLabel(AppStrings::businessLicenseLabel(), this));
    licence_ = new PickerField(
        AppStrings::uploadPublicRegistrationCertificate(), 150,
        [](const VendorState& state) { return state.vendorLicense; }, this);
    licence_->setObjectName(QStringLiteral("licencePicker"));
    // Each tap starts a new picker coroutine and hands it to kit::detach, so the slot returns
    // before the dialog closes.
    connect(licence_, &PickerField::tapped, this, [this] { kit::detach(_picker()); });
    column->addWidget(licence_);
    column->addStretch(1);
    kit::bindBuilder(cubit_, this, [this](const VendorState& state) { licence_->showFrom(state); });
}

bool StepBasicInfo::validate() {
    return name_->validate();
}

void StepBasicInfo::save() {
    name_->save();
}

QCoro::Task<> StepBasicInfo::_picker() {
    // The widget can be destroyed while the dialog is open, and cubit_ is a member of this widget,
    // so the cubit is touched only if the guard still holds after the co_await.
    QPointer<StepBasicInfo> self(this);
    // Any file: a licence is often a scanned document rather than a photo.
    const auto files = co_await MediaPicker::pickMedia(this, kit::PickFileType::Any);
    // A cancelled or empty pick passes nullopt to setVendorLicense rather than returning early.
    if (self)
        cubit_.setVendorLicense(firstPicked(files));
}

} // namespace orvane
