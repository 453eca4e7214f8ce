/*
 * Builds the carriers screen and keeps it in step with the shared carrier state holder. The
 * constructor assembles a top bar, two count cards, a notice, a stacked area (loading, error, or a
 * scrolling list with pull-to-refresh, an empty view and a flow of cards) and a floating add
 * button laid over everything. Each state change goes through build(), which picks the visible
 * view, re-creates cards only when the carriers differ and re-sizes them, and then through
 * reactToChange(), which reports a failed confirmed change. Card actions first ask through
 * confirmThen(); returning from the add-carrier page or pulling the list starts refresh().
 */
#include "presentation/screens/carriers/screen_carriers.h"

#include "presentation/components/carrier/carrier_card.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/empty_state.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/pull_to_refresh.h"
#include "presentation/components/surface_label.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/carriers/carrier_count_card.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/map_utils.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/flow_layout.h>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// kMaxWidth caps the centred body; the others are pixel gaps between cards, the list's side
// margins, and the floating button's distance from the screen's edges.
constexpr int kMaxWidth = 950;
constexpr int kCardSpacing = 12;
constexpr int kListMargin = 12;
// Two cards side by side once each can be this wide.
constexpr int kTwoColumnsCard = 380;
constexpr int kFabMargin = 16;

// std::equal with four iterators also compares lengths, so this is true only for equally long
// lists whose cards match, in order, in every field; no cards against no carriers counts as equal.
bool sameCarriers(const QList<CarrierCard*>& shown, const QList<Employee>& wanted) {
    return std::equal(
        shown.cbegin(), shown.cend(), wanted.cbegin(), wanted.cend(),
        [](const CarrierCard* card, const Employee& e) { return card->employee().sameInEveryField(e); });
}

} // namespace

// Only the first mark is replaced, with the name passed through outsideText. "Remove {} from {}?"
// becomes "Remove <name> from {}?"; text without "{}" comes back unchanged.
QString ScreenCarriers::withName(QString text, const QString& name) {
    const qsizetype mark = text.indexOf(QLatin1String("{}"));
    if (mark >= 0)
        text.replace(mark, 2, outsideText(name));
    return text;
}

// For example, 250 gives 300, 450 stays 450 and 800 gives 600.
int ScreenCarriers::emptyHeightFor(int areaHeight) {
    return std::clamp(areaHeight, 300, 600);
}

ScreenCarriers::ScreenCarriers(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<EmployeeCubit>(this)) {
    setObjectName(QStringLiteral("screenCarriers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    // The body: centred, at most kMaxWidth wide.
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("carriersBody"));
    body->setMaximumWidth(kMaxWidth);
    centre->addWidget(body, 1);
    column->addLayout(centre, 1);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 12, 0, 0);
    bodyColumn->setSpacing(12);
    bodyColumn->addLayout(buildCounts(body));
    bodyColumn->addWidget(buildDescription(body));
    bodyColumn->addWidget(buildArea(body), 1);
    buildFab();

    // Each change first redraws and then checks a pending change. The listening starts before the
    // first load, so the load's answers are not missed.
    cubit_.listen(this, [this](const EmployeeState& previous, const EmployeeState& next) {
        build(previous, next);
        reactToChange(next);
    });
    // build() ignores its first argument, so a default state stands in for "previous" on the first
    // drawing. The load is detached: its outcome reaches the screen only through the listening
    // above.
    build(EmployeeState{}, cubit_.state());
    kit::detach(cubit_.loadCarriers());
}

QWidget* ScreenCarriers::buildTopBar() {
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("carriersTopBar"));
    topBar->setProperty(kStyleProperty, QStringLiteral("title-bar"));
    topBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(16, 14, 16, 14);
    auto* title = new QLabel(AppStrings::carriersTitle(), topBar);
    title->setObjectName(QStringLiteral("topBarTitle"));
    title->setAlignment(Qt::AlignCenter);
    bar->addWidget(title, 1);
    return topBar;
}

QLayout* ScreenCarriers::buildCounts(QWidget* body) {
    const NamedStyles& styles = getLightTheme().styles;
    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(kListMargin, 0, kListMargin, 0);
    counts->setSpacing(12);
    // Both count cards take stretch 1, so they share the row's width equally.
    freeCount_ = new CarrierCountCard(QStringLiteral("freeCount"), AppStrings::carriersStatusFree(),
                                      styles.signalGreen, kit::Glyph::CheckCircle, body);
    counts->addWidget(freeCount_, 1);
    busyCount_ = new CarrierCountCard(QStringLiteral("busyCount"), AppStrings::carriersStatusBusy(),
                                      styles.signalOrange, kit::Glyph::Schedule, body);
    counts->addWidget(busyCount_, 1);
    freeCount_->setFigureInk(styles.freeFigure);
    busyCount_->setFigureInk(styles.busyFigure);
    return counts;
}

QWidget* ScreenCarriers::buildDescription(QWidget* body) {
    const AppTheme& theme = getLightTheme();
    auto* description = new SurfaceLabel(SurfaceStyle{theme.styles.noticeFill, {}, 0, 0},
                                         AppStrings::carriersDescription(), body);
    description->setObjectName(QStringLiteral("carriersDescription"));
    description->setWordWrap(true);
    applyTextStyle(description, theme, theme.styles.noticeText);
    description->setPadding(QMargins(kListMargin + 4, 12, kListMargin + 4, 12));
    return description;
}

// The loading, error and list views, one at a time.
QWidget* ScreenCarriers::buildArea(QWidget* body) {
    auto* area = new QWidget(body);
    area->setObjectName(QStringLiteral("carriersArea"));
    // The stack holds, in order, the loading view, the error holder and the list; build() switches
    // between them by widget, not by index.
    body_ = new QStackedLayout(area);
    loading_ = new LoadingState(area);
    loading_->setObjectName(QStringLiteral("carriersLoading"));
    body_->addWidget(loading_);
    errorHolder_ = new QWidget(area);
    // The layout is created here so build() can drop a fresh error view into
    // errorHolder_->layout().
    new QVBoxLayout(errorHolder_);
    body_->addWidget(errorHolder_);

    scroll_ = new QScrollArea(area);
    scroll_->setObjectName(QStringLiteral("carrierList"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(buildListContent());
    // Viewport resizes reach eventFilter(), which re-sizes the cards to the new width.
    scroll_->viewport()->installEventFilter(this);
    // The pull is handed a callback that reports refreshing_; its action shows the spinner row
    // before starting refresh(), which hides the row again when it ends.
    new PullToRefresh(
        scroll_, [this] { return refreshing_; },
        [this] {
            refreshRow_->show();
            kit::detach(refresh());
        });
    body_->addWidget(scroll_);
    return area;
}

// The refresh row, the empty view and the cards, with room under them for the floating button.
QWidget* ScreenCarriers::buildListContent() {
    auto* content = new QWidget(scroll_);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(kListMargin, 0, kListMargin, 0);
    contentColumn->setSpacing(kCardSpacing);
    refreshRow_ = new LoadingState(content, 28);
    refreshRow_->setObjectName(QStringLiteral("refreshSpinner"));
    refreshRow_->setFixedHeight(48);
    // The row stays hidden until a pull shows it.
    refreshRow_->hide();
    contentColumn->addWidget(refreshRow_);
    EmptyState::Params emptyParams;
    emptyParams.icon = kit::Glyph::Groups;
    emptyParams.description = AppStrings::carriersEmptyStateMessage();
    // The empty view's action opens the add-carrier page instead of reloading.
    emptyParams.onRefresh = [this] { openAddCarrier(); };
    emptyParams.actionIcon = kit::Glyph::Add;
    emptyParams.actionLabel = AppStrings::addCarrier();
    empty_ = new EmptyState(std::move(emptyParams), content);
    empty_->setObjectName(QStringLiteral("carriersEmpty"));
    contentColumn->addWidget(empty_);
    cardHolder_ = new QWidget(content);
    cardHolder_->setObjectName(QStringLiteral("carrierCards"));
    new kit::FlowLayout(cardHolder_, kCardSpacing, kCardSpacing);
    cardHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    contentColumn->addWidget(cardHolder_);
    // A 90-pixel spacer under the cards so the floating button does not cover the last one;
    // build() shows it only while there are carriers.
    fabRoom_ = new QWidget(content);
    fabRoom_->setFixedHeight(90);
    contentColumn->addWidget(fabRoom_);
    contentColumn->addStretch(1);
    return content;
}

// The button is a child of the screen outside every layout; placeFab() positions it by hand on
// each resize and showing.
void ScreenCarriers::buildFab() {
    fab_ = new QPushButton(kit::glyphIcon(kit::Glyph::Add, getLightTheme().floatingActionButton.foreground),
                           AppStrings::addCarrier(), this);
    fab_->setObjectName(QStringLiteral("addCarrierButton"));
    fab_->setProperty(kStyleProperty, QStringLiteral("fab"));
    fab_->setCursor(Qt::PointingHandCursor);
    fab_->setIconSize(QSize(20, 20));
    connect(fab_, &QPushButton::clicked, this, &ScreenCarriers::openAddCarrier);
}

// The loading and error views replace the list only while no carriers are known; with carriers, a
// load keeps the list and lays an overlay on it, and an error leaves the list in place.
void ScreenCarriers::build(const EmployeeState&, const EmployeeState& state) {
    freeCount_->setCount(state.employeeStatus.freeCarriers);
    busyCount_->setCount(state.employeeStatus.busyCarriers);
    const bool listed = !state.employees.isEmpty();
    if (state.request == EmployeeRequest::loading && !listed) {
        body_->setCurrentWidget(loading_);
    } else if (state.request == EmployeeRequest::error && !listed) {
        // The error view is re-created only when the message differs from the one shown.
        // shownError_ starts empty, so the first error is always drawn, even with an empty
        // message.
        if (shownError_ != state.errorMessage) {
            kit::clearChildren(errorHolder_);
            auto* error =
                new ErrorState({state.errorMessage, [this] { kit::detach(refresh()); }}, errorHolder_);
            error->setObjectName(QStringLiteral("carriersError"));
            errorHolder_->layout()->addWidget(error);
            shownError_ = state.errorMessage;
        }
        body_->setCurrentWidget(errorHolder_);
    } else {
        body_->setCurrentWidget(scroll_);
    }
    // Cards are synced in every branch, so the list is current by the time it is shown again.
    syncCards(state.employees);
    empty_->setVisible(!listed);
    cardHolder_->setVisible(listed);
    fabRoom_->setVisible(listed);
    // One overlay at most: created when a load starts with carriers listed, deleted once it is no
    // longer covering.
    const bool covered = state.request == EmployeeRequest::loading && listed;
    if (covered && !overlay_) {
        overlay_ = new LoadingOverlay(scroll_);
        overlay_->setObjectName(QStringLiteral("carriersOverlay"));
        overlay_->show();
    } else if (!covered && overlay_) {
        overlay_->hide();
        overlay_->deleteLater();
        overlay_ = nullptr;
    }
    // Called on each state, because cards just created have no fixed size yet.
    placeCards();
}

void ScreenCarriers::syncCards(const QList<Employee>& carriers) {
    // Matching cards are kept as they are; any difference replaces every card.
    if (sameCarriers(cards_, carriers))
        return;
    for (CarrierCard* gone : std::as_const(cards_)) {
        cardHolder_->layout()->removeWidget(gone);
        gone->hide();
        gone->deleteLater(); // its own tap may be running
    }
    cards_.clear();
    for (const Employee& carrier : carriers) {
        CarrierCard::Params params;
        params.employee = carrier;
        // Each card's callbacks hold a copy of its carrier as it was when the card was built; the
        // map action needs only the last location.
        params.onToggleStatus = [this, carrier] { toggleEmployeeStatus(carrier); };
        params.onToggleLiveTracking = [this, carrier] { toggleEmployeeOnline(carrier); };
        params.onViewMap = [this, location = carrier.lastLocation] {
            kit::detach(MapUtils::openLocationInMap(location, this));
        };
        params.onDelete = [this, carrier] { deleteCarrier(carrier); };
        auto* card = new CarrierCard(std::move(params), cardHolder_);
        cardHolder_->layout()->addWidget(card);
        cards_.append(card);
    }
}

// Two columns once the space inside the margins fits two minimum-width cards and a gap (772). A
// 900-pixel viewport leaves 876, so two cards of (876 - 12) / 2 = 432; a 600-pixel one leaves 576,
// one card 576 wide. Nothing is sized before the viewport has a width.
void ScreenCarriers::placeCards() {
    const int available = scroll_->viewport()->width() - 2 * kListMargin;
    if (available <= 0)
        return;
    const bool two = available >= 2 * kTwoColumnsCard + kCardSpacing;
    const int width = two ? (available - kCardSpacing) / 2 : available;
    for (CarrierCard* card : std::as_const(cards_)) {
        card->setFixedWidth(width);
        // The wrap takes a card's preferred height, which does not know that its chips may need a
        // second row at this width.
        card->setFixedHeight(card->hasHeightForWidth() ? card->heightForWidth(width)
                                                       : card->sizeHint().height());
    }
    empty_->setFixedHeight(emptyHeightFor(scroll_->viewport()->height()));
    // The scroll area asks its content's height for the width only on a layout request of its own.
    QCoreApplication::postEvent(scroll_, new QEvent(QEvent::LayoutRequest));
}

// Anchored bottom right, or bottom left for right-to-left layouts. In a 400-wide screen, a
// 150-wide button sits at x = 400 - 150 - 16 = 234. raise() keeps it above the body, which is
// added after it.
void ScreenCarriers::placeFab() {
    fab_->adjustSize();
    const QSize size = fab_->sizeHint();
    const int x = layoutDirection() == Qt::RightToLeft ? kFabMargin : width() - size.width() - kFabMargin;
    fab_->setGeometry(x, height() - size.height() - kFabMargin, size.width(), size.height());
    fab_->raise();
}

// States that come while nothing is pending, such as plain loads or refreshes, are ignored here. A
// "loading" state leaves the change pending.
void ScreenCarriers::reactToChange(const EmployeeState& state) {
    // A failed switch or removal says so; the list stays as it was.
    if (!changePending_)
        return;
    if (state.request == EmployeeRequest::error) {
        changePending_ = false;
        SnackBarHelper::showError(this, state.errorMessage);
    } else if (state.request == EmployeeRequest::loaded) {
        changePending_ = false;
    }
}

// The flag makes the next non-spontaneous showing reload the list.
void ScreenCarriers::openAddCarrier() {
    kit::Navigator::of(this).push(QStringLiteral("/add-carrier"));
    awaitingReturn_ = true;
}

// The guard lets the task notice if the screen is destroyed during the wait.
QCoro::Task<> ScreenCarriers::refresh() {
    QPointer<ScreenCarriers> self(this);
    if (!isVisible()) {
        // Nobody would see the list: nothing to load. A pull's spinner row goes unless another
        // refresh still runs.
        if (!refreshing_)
            refreshRow_->hide();
        co_return;
    }
    // refreshing_ stays true from here until the wait ends, including the time spent waiting.
    refreshing_ = true;
    // The first answer that is not "loading" ends the wait, or the limit does. The timer lives in
    // this task, so the listening ends with it even when the screen goes first.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(refreshLimit_);
    // The timer is the listening's context. Restarting it at zero ends the wait on the next
    // event-loop turn. Because the listening starts before the load, an answer emitted during
    // loadCarriers() itself still counts.
    cubit_.listen(&wait, [&wait](const EmployeeState&, const EmployeeState& next) {
        if (next.request != EmployeeRequest::loading)
            wait.start(0);
    });
    kit::detach(cubit_.loadCarriers());
    QTimer* limit = &wait;
    // Resumes when the timer fires, either from the limit or from the zero restart above.
    co_await limit;
    if (!self)
        co_return;
    refreshing_ = false;
    refreshRow_->hide();
}

QCoro::Task<> ScreenCarriers::confirmThen(QString title, QString message, ConfirmationOptions options,
                                          std::function<void()> change) {
    // The guard stops the change when the screen is destroyed during the dialog. Only an explicit
    // confirmation (true) proceeds; a dismissal (no value) or false does nothing.
    QPointer<ScreenCarriers> self(this);
    // The texts are locals of this task: no temporaries inside the awaited call (g++ 12).
    const std::optional<bool> confirmed = co_await showConfirmationDialog(this, title, message, options);
    if (!self || confirmed != true)
        co_return;
    // The flag is set before the change runs, so a state emitted during the call still reaches
    // reactToChange() as pending.
    changePending_ = true;
    change();
}

void ScreenCarriers::toggleEmployeeStatus(const Employee& carrier) {
    // The question's button and message follow the carrier's current status: deactivate if active,
    // otherwise activate.
    const bool active = CarrierCard::isActive(carrier);
    ConfirmationOptions options;
    options.confirmLabel = active ? AppStrings::carriersStatusToggleDeactivateConfirm()
                                  : AppStrings::carriersStatusToggleActivateConfirm();
    const QString message = withName(active ? AppStrings::carriersStatusToggleDeactivateMessage()
                                            : AppStrings::carriersStatusToggleActivateMessage(),
                                     carrier.name);
    // Only the id is kept for the change, copied before the dialog opens, so the change does not
    // reach back to the card, which a new list may replace while the question is open.
    const qint64 id = carrier.id;
    kit::detach(confirmThen(AppStrings::carriersStatusToggleTitle(), message, options,
                            [this, id] { kit::detach(cubit_.toggleEmployeeStatus(id)); }));
}

void ScreenCarriers::toggleEmployeeOnline(const Employee& carrier) {
    ConfirmationOptions options;
    // Same pattern for live tracking, with texts chosen by isOnline; both toggles share one title.
    options.confirmLabel = carrier.isOnline ? AppStrings::carriersOnlineToggleDeactivateConfirm()
                                            : AppStrings::carriersOnlineToggleActivateConfirm();
    const QString message =
        withName(carrier.isOnline ? AppStrings::carriersOnlineToggleDeactivateMessage()
                                  : AppStrings::carriersOnlineStatusToggleActivateMessage(),
                 carrier.name);
    const qint64 id = carrier.id;
    kit::detach(confirmThen(AppStrings::carriersStatusToggleTitle(), message, options,
                            [this, id] { kit::detach(cubit_.toggleEmployeeOnline(id)); }));
}

// Removal is marked destructive; the message function gets the name already wrapped by
// outsideText.
void ScreenCarriers::deleteCarrier(const Employee& carrier) {
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::carriersDeleteConfirm();
    options.isDestructive = true;
    const qint64 id = carrier.id;
    kit::detach(confirmThen(AppStrings::carriersDeleteTitle(),
                            AppStrings::carriersDeleteMessage(outsideText(carrier.name)), options,
                            [this, id] { kit::detach(cubit_.deleteCarrier(id)); }));
}

bool ScreenCarriers::eventFilter(QObject* watched, QEvent* event) {
    // Only the list viewport's resizes matter; every event still goes on to the base filter
    // unconsumed.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void ScreenCarriers::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The floating button follows the screen's new size.
    placeFab();
}

void ScreenCarriers::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeFab();
    // The button is placed on every showing. Spontaneous showings, which come from the window
    // system, and showings with no add-carrier page opened do not reload.
    if (event->spontaneous() || !awaitingReturn_)
        return;
    // Back from the add-carrier page. The reload starts on the next turn, after that page has been
    // taken down and has reset the carrier state, so that the reset cannot wipe the new list. Hidden
    // again before that turn, the screen still owes the reload to its next showing.
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared only when the reload actually starts.
        if (!awaitingReturn_ || !isVisible())
            return;
        awaitingReturn_ = false;
        kit::detach(refresh());
    });
}

} // namespace orvane
