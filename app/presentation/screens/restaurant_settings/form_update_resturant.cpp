/*
 * Edits the restaurant's settings held by the vendor cubit found through kit::lookup. The
 * constructor builds the name field, three file slots (licence, cover, logo), a grid of optional
 * numbers, a read-only reward field and a submit slot. It then binds the cubit's state so that the
 * file pickers and the submit section are rebuilt only when their own parts of the state change. A
 * picked file goes into the cubit through a detached coroutine, and the next state redraws the
 * pickers. Submitting validates the name, copies every field into the cubit and starts the update
 * without waiting for it.
 */
#include "presentation/screens/restaurant_settings/form_update_resturant.h"

#include "presentation/components/app_text_field.h"
#include "presentation/components/dotted_picker_box.h"
#include "presentation/components/submit_section.h"
#include "presentation/components/tap_frame.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_settings/settings_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/picked_file.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/enter_submits.h>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Whole numbers as the vendor typed them; none (which keeps the current value) otherwise.
std::optional<qint64> wholeNumber(const QString& text) {
    // The text is trimmed, its digits are converted by toEnglishNumber, and it is parsed in base
    // 10. For example " 12 " gives 12, while "", "1.5" or a value past the qint64 range fails the
    // parse and gives none.
    bool ok = false;
    const qint64 value = Formatting::toEnglishNumber(text.trimmed()).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An absent value shows as an empty field, so only the hint appears.
QString numberText(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QString();
}

// A field's label over it, in a box of its own.
QVBoxLayout* labelledBox(QWidget* box, const QString& label) {
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(formFieldLabel(label, box));
    return column;
}

} // namespace

// cubit_ must be set before the body runs, because the build steps read the vendor from it.
// bindState comes last because its builders replace the contents of slots that the build steps
// create.
FormUpdateResturant::FormUpdateResturant(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this)) {
    setObjectName(QStringLiteral("formUpdateResturant"));
    const Vendor& vendor = cubit_.state().vendor;
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    buildName(vendor);
    buildFiles();
    column_->addWidget(sectionHeading(AppStrings::optionalDetails(), "optionalDetailsTitle", this));
    buildNumbers(vendor);
    buildSubmit();
    bindState();
}

void FormUpdateResturant::buildName(const Vendor& vendor) {
    auto* nameBox = new QWidget(this);
    QVBoxLayout* nameColumn = labelledBox(nameBox, AppStrings::restaurantNameLabel());
    AppTextField::Params nameParams;
    nameParams.hint = AppStrings::restaurantNameHint();
    nameParams.initialValue = vendor.name;
    // Length counts the characters as typed, with no trimming. "" is required and "A" is too
    // short, while "AB" passes.
    nameParams.validator = [](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return AppStrings::restaurantNameRequired();
        if (text.size() == 1)
            return AppStrings::restaurantNameTooShort();
        return std::nullopt;
    };
    // submit() also calls setName directly, so the name reaches the cubit even when no save runs.
    nameParams.onSaved = [this](const QString& text) { cubit_.setName(text); };
    name_ = new AppTextField(std::move(nameParams), nameBox);
    name_->setObjectName(QStringLiteral("restaurantNameField"));
    nameColumn->addWidget(name_);
    column_->addWidget(nameBox);
}

// The licence while the restaurant is not approved, then the cover and the logo side by side.
void FormUpdateResturant::buildFiles() {
    licence_ = new QWidget(this);
    licence_->setObjectName(QStringLiteral("licenceSection"));
    QVBoxLayout* licenceColumn = labelledBox(licence_, AppStrings::businessLicenseLabel());
    // The slot starts empty; showFiles swaps its content each time the bound state changes.
    licenceSlot_ = slotIn(licence_);
    licenceColumn->addWidget(licenceSlot_);
    column_->addWidget(licence_);

    auto* images = new QHBoxLayout;
    images->setSpacing(16);
    auto* cover = new QWidget(this);
    QVBoxLayout* coverColumn = labelledBox(cover, AppStrings::restaurantImageLabel());
    coverSlot_ = slotIn(cover);
    coverColumn->addWidget(coverSlot_);
    // The equal stretch of 1 makes the cover and the logo share the row's width evenly.
    images->addWidget(cover, 1);
    auto* logo = new QWidget(this);
    QVBoxLayout* logoColumn = labelledBox(logo, AppStrings::restaurantLogoLabel());
    logoSlot_ = slotIn(logo);
    logoColumn->addWidget(logoSlot_);
    images->addWidget(logo, 1);
    column_->addLayout(images);
}

// The optional numbers two by two, and the reward under them.
void FormUpdateResturant::buildNumbers(const Vendor& vendor) {
    const struct {
        QString hint;
        QString helper;
        std::optional<qint64> value;
        const char* name;
    } numbers[] = {
        {AppStrings::maxFoodDeliveryDistanceHint(), AppStrings::maxFoodDeliveryDistanceHelper(),
         vendor.maxFoodDeliveryDistance, "maxDeliveryDistanceField"},
        {AppStrings::maxFoodCarryForwardDistanceHint(), AppStrings::maxFoodCarryForwardDistanceHelper(),
         vendor.maxFoodCarryForwardDistance, "maxCarryDistanceField"},
        {AppStrings::minimumOrderPriceHint(), AppStrings::minimumOrderPriceHelper(), vendor.minOrderPrice,
         "minOrderPriceField"},
        {AppStrings::deliveryFeePerKmHint(), AppStrings::deliveryFeePerKmHelper(), vendor.deliveryFeeKm,
         "deliveryFeeField"},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(16);
    // The loop count must match the four rows of numbers[], and the order of numbers_ fixes the
    // indexes that submit() uses. Cells go by i/2 and i%2, so i = 3 lands at row 1, column 1.
    for (int i = 0; i < 4; ++i) {
        AppTextField::Params params;
        params.label = numbers[i].hint;
        params.hint = numbers[i].hint;
        params.helperText = numbers[i].helper;
        params.initialValue = numberText(numbers[i].value);
        params.keyboardType = KeyboardType::number;
        auto* field = new AppTextField(std::move(params), this);
        field->setObjectName(QLatin1String(numbers[i].name));
        numbers_ << field;
        // Boxes of one row stand level when one label takes two lines.
        grid->addWidget(field, i / 2, i % 2, Qt::AlignBottom);
    }
    // The update does not carry the reward, so it is shown, not edited: an edit would look saved.
    AppTextField::Params rewardParams;
    rewardParams.label = AppStrings::rewardPercentageHint();
    rewardParams.hint = AppStrings::rewardPercentageHint();
    rewardParams.helperText = AppStrings::rewardPercentageHelper();
    rewardParams.initialValue = Formatting::shortestDecimal(vendor.rewardPercentage);
    rewardParams.keyboardType = KeyboardType::numberDecimal;
    rewardParams.readOnly = true;
    reward_ = new AppTextField(std::move(rewardParams), this);
    reward_->setObjectName(QStringLiteral("rewardPercentageField"));
    // The field's own look is a sheet, whose ink a palette cannot change: the theme's scoped sheet.
    reward_->lineEdit()->setStyleSheet(readOnlyFieldSheet(getLightTheme()));
    reward_->lineEdit()->setFocusPolicy(Qt::NoFocus);
    // Row 2 sits under the two rows of numbers, so the reward fills the first column alone.
    grid->addWidget(reward_, 2, 0);
    // The equal stretches keep both columns the same width whatever their labels hold.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column_->addLayout(grid);
}

void FormUpdateResturant::buildSubmit() {
    submitSlot_ = slotIn(this);
    // The section inside the slot is replaced on each status change. The QPointer to the slot lets
    // every Enter press look up the button shown at that moment instead of a stale one.
    kit::EnterSubmits::install(this, [slot = QPointer<QWidget>(submitSlot_)]() -> QAbstractButton* {
        return SubmitSection::shownButtonIn(slot);
    });
    column_->addWidget(submitSlot_);
}

void FormUpdateResturant::bindState() {
    // Pickers are rebuilt only when a picked file, a stored file URL or the approval state
    // changes. Other state changes leave the pickers alone.
    kit::bindBuilder(
        cubit_, this, [this](const VendorState& next) { showFiles(next); },
        [](const VendorState& previous, const VendorState& next) {
            return previous.vendorLicense != next.vendorLicense || previous.logo != next.logo ||
                   previous.coverPhoto != next.coverPhoto ||
                   previous.vendor.isApproved != next.vendor.isApproved ||
                   previous.vendor.vendorLicense != next.vendor.vendorLicense ||
                   previous.vendor.image != next.vendor.image || previous.vendor.logo != next.vendor.logo;
        });
    kit::bindBuilder(
        cubit_, this, [this](const VendorState& next) { showSubmit(next); },
        [](const VendorState& previous, const VendorState& next) {
            // Only status and error changes rebuild the submit section, so typing in the fields
            // never recreates it.
            return previous.status != next.status || previous.errorMessage != next.errorMessage;
        });
}

// The field is found by object name among all descendants, and the result is null when no such
// child exists.
AppTextField* FormUpdateResturant::field(const char* name) const {
    return findChild<AppTextField*>(QLatin1String(name));
}

void FormUpdateResturant::showFiles(const VendorState& state) {
    const Vendor& vendor = state.vendor;
    // The licence picker is still rebuilt while hidden, so it is current if approval is withdrawn.
    licence_->setVisible(!vendor.isApproved);
    // The box has no tap of its own: a frame around it opens the dialog.
    const auto box = [this](const char* name, std::optional<PickedFile> file, const QString& url,
                            const QString& caption, int height, std::function<void()> onTap) {
        auto* tap = new TapFrame(std::move(onTap), this);
        tap->setObjectName(QLatin1String(name));
        auto* layout = new QVBoxLayout(tap);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new DottedPickerBox({std::move(file), url, caption, height}, tap));
        return tap;
    };
    // The licence box is 150 high and the cover and logo boxes are 120 high.
    replaceIn(licenceSlot_,
              box("licencePicker", state.vendorLicense, vendor.vendorLicense,
                  AppStrings::uploadPublicRegistrationCertificate(), 150, [this] { pickLicence(); }));
    replaceIn(coverSlot_, box("coverPicker", state.coverPhoto, vendor.image,
                              AppStrings::uploadRestaurantImage(), 120, [this] { pickImage(false); }));
    replaceIn(logoSlot_, box("logoPicker", state.logo, vendor.logo, AppStrings::uploadRestaurantLogo(), 120,
                             [this] { pickImage(true); }));
}

void FormUpdateResturant::showSubmit(const VendorState& state) {
    // The button shows the busy state while updating. The error text appears only after a failed
    // update, so an errorMessage left by another request stays hidden here.
    const bool updating = state.status == VendorStatusRequest::updating;
    auto* section = new SubmitSection(
        {[this] { submit(); }, AppStrings::update(), updating,
         state.status == VendorStatusRequest::failedUpdate ? state.errorMessage : QString()},
        submitSlot_);
    section->setObjectName(QStringLiteral("submitSection"));
    section->button()->setObjectName(QStringLiteral("updateButton"));
    replaceIn(submitSlot_, section);
}

void FormUpdateResturant::submit() {
    // These guards keep a second update from starting while one is running, and keep an invalid
    // name from writing anything to the cubit.
    if (cubit_.state().status == VendorStatusRequest::updating)
        return;
    if (!name_->validate())
        return;
    // Read every field first: each save publishes, and nothing typed may be lost meanwhile.
    const QString name = name_->text();
    QList<std::optional<qint64>> values;
    for (AppTextField* field : numbers_)
        values << wholeNumber(field->text());
    // The setters run before updateVendor so the update carries the values just typed. values[0]
    // to values[3] follow the order of numbers_: delivery distance, carry distance, minimum order
    // price and fee per km.
    cubit_.setName(name);
    cubit_.setMaxFoodDeliveryDistance(values[0]);
    cubit_.setMaxFoodCarryForwardDistance(values[1]);
    cubit_.setMinOrderPrice(values[2]);
    cubit_.setDeliveryFeeKm(values[3]);
    // detach runs the update task without awaiting it, and the result arrives through the bound
    // state.
    kit::detach(cubit_.updateVendor());
}

void FormUpdateResturant::pickLicence() {
    // The coroutine keeps only a QPointer, because the form may be destroyed while the picker is
    // open, so self is checked before cubit_ is touched. A thrown error is logged, and a cancel or
    // an empty list changes nothing.
    kit::detach([](QPointer<FormUpdateResturant> self) -> QCoro::Task<> {
        std::optional<QList<PickedFile>> files;
        try {
            // Any file type is accepted here, unlike the image picker.
            files = co_await kit::pickFiles(kit::PickFileType::Any, false, false);
        } catch (const std::exception& e) {
            qInfo().noquote() << QStringLiteral("Licence pick failed: ") + QString::fromUtf8(e.what());
        }
        if (self && files && !files->isEmpty())
            self->cubit_.setVendorLicense(files->first());
    }(QPointer<FormUpdateResturant>(this)));
}

void FormUpdateResturant::pickImage(bool logo) {
    kit::detach([](QPointer<FormUpdateResturant> self, bool asLogo) -> QCoro::Task<> {
        std::optional<QList<PickedFile>> files;
        try {
            // Only images are offered, and a thrown error is treated the same as a cancel.
            files = co_await kit::pickFiles(kit::PickFileType::Image, false, true);
        } catch (const std::exception&) {
            files.reset(); // reported below like a cancel
        }
        if (self && files && !files->isEmpty()) {
            // Only the first picked file is used; any others are ignored.
            const PickedFile& file = files->first();
            qInfo().noquote() << (asLogo ? QStringLiteral("Logo picked: ")
                                         : QStringLiteral("Image picked: ")) +
                                     file.name;
            // The cubit's setter publishes a new state, and the binding on files then redraws the
            // matching picker.
            if (asLogo)
                self->cubit_.setLogo(file);
            else
                self->cubit_.setCoverPhoto(file);
        } else {
            qInfo().noquote() << (asLogo ? QStringLiteral("Logo pick cancelled or failed")
                                         : QStringLiteral("Image pick cancelled or failed"));
        }
    }(QPointer<FormUpdateResturant>(this), logo));
}

} // namespace orvane
