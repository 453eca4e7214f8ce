/*
 * Drives restaurant registration: a stacked body switches between a loading view, a retryable
 * error and the step pages according to the vendor cubit's status. The step pages slide between
 * basic information, location and important information. The current step follows their animated
 * position, and that step sets which of Next and Register is shown. Each button handler checks and
 * saves its step before moving on, and the last one starts the cubit's vendor creation. build()
 * watches status changes to tell this page's own registration ending, showing a retry on failure
 * and, on success, a welcome dialog that leads to "/".
 */
#include "presentation/screens/register_restaurant/screen_register_restaurant.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/register_restaurant/register_steps.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/step_indicator.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The body never grows wider than this many pixels.
constexpr int kMaxWidth = 599;
constexpr int kButtonWidth = 180;
QLabel* dialogText(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The body's layers are added as loading, error and steps. The buttons' state is set only once
// buildSteps has created them.
ScreenRegisterRestaurant::ScreenRegisterRestaurant(QWidget* parent)
    : QWidget(parent)
    , vendor_(kit::lookup<VendorCubit>(this))
    , map_(kit::lookup<MapCubit>(this)) {
    setObjectName(QStringLiteral("ScreenRegisterRestaurant"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new TitleBar({.title = AppStrings::registerRestaurantTitle()}, this));
    auto* centre = new QHBoxLayout;
    auto* bodyHolder = new QWidget(this);
    bodyHolder->setMaximumWidth(kMaxWidth);
    centre->addWidget(bodyHolder);
    page->addLayout(centre, 1);
    body_ = new QStackedLayout(bodyHolder);

    loading_ = new LoadingState(bodyHolder);
    loading_->setObjectName(QStringLiteral("registerLoading"));
    body_->addWidget(loading_);
    errorHolder_ = new QWidget(bodyHolder);
    new QVBoxLayout(errorHolder_);
    body_->addWidget(errorHolder_);
    buildSteps(bodyHolder);

    _buildActionsButtons();
    // The listener gets the previous state too, which build needs to see a load end.
    vendor_.listen(this,
                   [this](const VendorState& previous, const VendorState& next) { build(previous, next); });
    kit::bindListener(map_, this, [this](const MapState& state) { followPlace(state); });
    // With the same state on both sides nothing counts as ended, so this only picks the layer to
    // show.
    build(vendor_.state(), vendor_.state());
}

void ScreenRegisterRestaurant::buildSteps(QWidget* holder) {
    steps_ = new QWidget(holder);
    steps_->setObjectName(QStringLiteral("registerSteps"));
    auto* column = new QVBoxLayout(steps_);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(12);
    column->addWidget(buildIndicator());

    pages_ = new StepPages(steps_);
    pages_->setObjectName(QStringLiteral("registerPages"));
    basic_ = new StepBasicInfo(pages_);
    pages_->addPage(basic_);
    pages_->addPage(new StepLocation(pages_));
    important_ = new StepImportantInfo(pages_);
    pages_->addPage(important_);
    // Every animation frame reports its position, and followPosition turns it into the current
    // step.
    connect(pages_, &StepPages::positionChanged, this, [this](qreal position) { followPosition(position); });
    column->addWidget(pages_, 1);

    buildActions();
    column->addLayout(actions_);
    body_->addWidget(steps_);
    // Enter takes the step's own button: "next" on the first two, "register" on the last.
    kit::EnterSubmits::install(steps_, [this]() -> QAbstractButton* {
        return register_->isVisible() ? static_cast<QAbstractButton*>(register_) : next_;
    });
}

// Three entries: basic info, location and important info. The location entry gets an empty second
// icon while the others get a check.
kit::StepIndicator* ScreenRegisterRestaurant::buildIndicator() {
    const AppTheme& theme = getLightTheme();
    const QColor onPrimary = theme.colorScheme.onPrimary;
    indicator_ = new kit::StepIndicator(
        {
            {AppStrings::basicInfo(), kit::glyphIcon(kit::Glyph::Info, onPrimary),
             kit::glyphIcon(kit::Glyph::Check, onPrimary)},
            {AppStrings::locationStepTitle(), kit::glyphIcon(kit::Glyph::LocationSearching, onPrimary),
             QIcon()},
            {AppStrings::importantInfo(), kit::glyphIcon(kit::Glyph::Restaurant, onPrimary),
             kit::glyphIcon(kit::Glyph::Check, onPrimary)},
        },
        steps_);
    indicator_->setObjectName(QStringLiteral("registerStepIndicator"));
    kit::StepIndicatorStyle indicatorStyle;
    indicatorStyle.active = theme.colorScheme.primary;
    indicatorStyle.onActive = onPrimary;
    indicatorStyle.inactive = theme.styles.stepIdle;
    indicatorStyle.text = theme.colorScheme.onSurface;
    indicator_->setStyle(indicatorStyle);
    // Tapping an entry can only go back or stay. On step 1, tapping 0 moves back and tapping 2 is
    // ignored, so going forward always passes through a step handler's checks.
    connect(indicator_, &kit::StepIndicator::stepTapped, this, [this](int step) {
        if (step <= currentStep_)
            moveTo(step);
    });
    return indicator_;
}

void ScreenRegisterRestaurant::buildActions() {
    const AppTheme& theme = getLightTheme();
    actions_ = new QHBoxLayout;
    actions_->setContentsMargins(16, 0, 16, 0);
    actions_->addStretch(1);
    // Next is shown only on steps 0 and 1, so the else branch runs on step 1.
    next_ = new AppElevatedButton(
        [this] {
            if (currentStep_ == 0)
                step1Handler();
            else
                step2Handler();
        },
        AppStrings::nextButton(), false, steps_);
    next_->setObjectName(QStringLiteral("registerNext"));
    // The arrow points the way the text reads and follows the label.
    next_->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, true, layoutDirection(), 18,
                                                  theme.styles.raisedPill.text.color)));
    // Reversing the button's direction relative to the page puts the icon after the text in both
    // directions.
    next_->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    next_->setFixedWidth(kButtonWidth);
    actions_->addWidget(next_);
    register_ =
        new AppElevatedButton([this] { step3Handler(); }, AppStrings::registerButton(), false, steps_);
    register_->setObjectName(QStringLiteral("registerSubmit"));
    register_->setIcon(kit::glyphIcon(kit::Glyph::Check, theme.styles.raisedPill.text.color));
    register_->setFixedWidth(kButtonWidth);
    actions_->addWidget(register_);
}

// A press on empty space takes focus from the focused field before normal handling.
void ScreenRegisterRestaurant::mousePressEvent(QMouseEvent* event) {
    dropFocus();
    QWidget::mousePressEvent(event);
}

void ScreenRegisterRestaurant::dropFocus() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// The target is clamped to the pages: moveTo(5) with three pages goes to 2 and moveTo(-1) goes to
// 0.
void ScreenRegisterRestaurant::moveTo(int step) {
    pages_->animateTo(qBound(0, step, pages_->count() - 1));
}

// qRound switches the step at the halfway point. Moving from 0 to 1, positions below 0.5 stay step
// 0 and 0.5 onward is step 1, so the indicator and buttons change mid-slide.
void ScreenRegisterRestaurant::followPosition(qreal position) {
    const int step = qRound(position);
    if (step == currentStep_)
        return;
    currentStep_ = step;
    indicator_->setCurrent(step);
    _buildActionsButtons();
}

// Next on steps 0 and 1, Register on step 2. On step 1, Next stays disabled until the map cubit
// holds a place.
void ScreenRegisterRestaurant::_buildActionsButtons() {
    next_->setVisible(currentStep_ < 2);
    register_->setVisible(currentStep_ == 2);
    next_->setEnabled(currentStep_ != 1 || map_.state().place.has_value());
}

// Every map state re-checks the buttons, so picking a place enables Next on the location step.
void ScreenRegisterRestaurant::followPlace(const MapState&) {
    _buildActionsButtons();
}

// The licence is checked first with its own warning, then the name field. Saving before moving
// puts the name into the vendor cubit.
void ScreenRegisterRestaurant::step1Handler() {
    dropFocus();
    if (!vendor_.state().vendorLicense) {
        SnackBarHelper::showWarning(this, AppStrings::businessLicenseRequired());
        return;
    }
    if (!basic_->validate())
        return;
    basic_->save();
    moveTo(1);
}

// Next is disabled without a place, so the early return only covers a place dropped in between.
// The place is copied into the vendor cubit before moving on.
void ScreenRegisterRestaurant::step2Handler() {
    dropFocus();
    const std::optional<PlaceInfo> place = map_.state().place;
    if (!place)
        return;
    vendor_.setLocation(*place);
    moveTo(2);
}

// Cover, logo and vendor type are checked in that order, stopping at the first missing one. Saving
// comes before creation so the cubit holds the type and numbers when the request starts.
void ScreenRegisterRestaurant::step3Handler() {
    dropFocus();
    if (!vendor_.state().coverPhoto) {
        SnackBarHelper::showWarning(this, AppStrings::restaurantImageRequired());
        return;
    }
    if (!vendor_.state().logo) {
        SnackBarHelper::showWarning(this, AppStrings::logoRequired());
        return;
    }
    if (!important_->validate())
        return;
    important_->save();
    startRegistration();
}

// The flags are set before the request so build sees the coming loading-to-result change as this
// page's own. Clearing ownFailure_ lets a retry leave the error view.
void ScreenRegisterRestaurant::startRegistration() {
    ownRegistration_ = true;
    ownFailure_ = false;
    kit::detach(vendor_.createVendor()); // runs on by itself and publishes its outcome
}

// Only a change from loading to something else counts as ended. For this page's registration,
// loaded asks for the welcome dialog and error marks the failure. Example: Register gives loading,
// shown as the loading view. Then error shows ErrorState, whose retry calls startRegistration
// again. A later loaded opens the welcome dialog. Any status other than error clears a remembered
// failure.
void ScreenRegisterRestaurant::build(const VendorState& previous, const VendorState& state) {
    const bool ended =
        previous.status == VendorStatusRequest::loading && state.status != VendorStatusRequest::loading;
    bool welcome = false;
    if (ownRegistration_ && ended) {
        welcome = state.status == VendorStatusRequest::loaded;
        ownFailure_ = state.status == VendorStatusRequest::error;
        ownRegistration_ = false;
    } else if (state.status != VendorStatusRequest::error) {
        ownFailure_ = false;
    }
    if (state.status == VendorStatusRequest::loading) {
        body_->setCurrentWidget(loading_);
    } else if (state.status == VendorStatusRequest::error && ownFailure_) {
        // Only this page's own failed registration is offered again; a failure of another
        // operation on the restaurant (its load) leaves the steps as they are.
        kit::clearChildren(errorHolder_);
        auto* error = new ErrorState(
            {state.errorMessage, [this] { startRegistration(); }, kit::Glyph::Restaurant}, errorHolder_);
        error->setObjectName(QStringLiteral("registerError"));
        errorHolder_->layout()->addWidget(error);
        error->show();
        body_->setCurrentWidget(errorHolder_);
    } else {
        body_->setCurrentWidget(steps_);
    }
    // The dialog opens after the next frame, and only if the page still exists then.
    if (welcome) {
        QPointer<ScreenRegisterRestaurant> self(this);
        kit::afterNextFrame([self] {
            if (self)
                kit::detach(self->_showWelcomeDialog());
        });
    }
}

// The card starts without a parent; OK finds the overlay as its parent and closes it with true.
// The dialog cannot be dismissed, so OK is its only way out. The width is min(420, window - 48):
// 352 for a 400-pixel window and 420 for a 1000-pixel one. A valid result while the page still
// exists goes to "/".
QCoro::Task<> ScreenRegisterRestaurant::_showWelcomeDialog() {
    QPointer<ScreenRegisterRestaurant> self(this);
    const AppTheme& theme = getLightTheme();
    auto* card = new QFrame;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(dialogText(AppStrings::vendorWelcomeMessage(), body, "welcomeMessage"));
    QLabel* underReview = dialogText(AppStrings::vendorWelcomeUnderReview(), body, "welcomeUnderReview");
    applyTextStyle(underReview, theme, theme.styles.mutedLine);
    QFont slanted = underReview->font();
    slanted.setItalic(true);
    underReview->setFont(slanted);
    column->addWidget(underReview);
    QLabel* going = dialogText(AppStrings::vendorWelcomeContinueUsing(), body, "welcomeContinue");
    applyTextStyle(going, theme, theme.styles.positiveLine);
    column->addWidget(going);
    QHBoxLayout* actions = buildDialogCard(card, AppStrings::vendorWelcomeTitle(), body);
    auto* ok = dialogTextButton(AppStrings::ok(), theme.colorScheme.primary, card);
    ok->setObjectName(QStringLiteral("welcomeOk"));
    actions->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, card, [card] {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(card->parentWidget()))
            layer->close(true);
    });
    kit::ModalOptions options;
    options.dismissible = false;
    options.contentWidth = [](int windowWidth) { return qMin(420, windowWidth - 48); };
    const QVariant closed = co_await kit::showModal(this, card, options);
    if (self && closed.isValid())
        kit::Navigator::of(self).go(QStringLiteral("/"));
}

} // namespace orvane
