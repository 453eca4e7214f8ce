#include "presentation/screens/home/screen_home.h"

#include "presentation/components/dashboard/dashboard_counter_cards.h"
#include "presentation/components/dashboard/dashboard_revenue_card.h"
#include "presentation/components/empty_state.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/order/order_list_model.h"
#include "presentation/components/pull_to_refresh.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/home/order_list_view.h"
#include "presentation/sections/order_header_section.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"

#include <kit/core/engine/app_lifecycle.h>
#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

// Within this distance of the end, the next page is asked for.
constexpr int kPagingReach = 200;

// The pending counter's red badge: the new orders since the list was last looked at.
std::optional<qint64> pendingBadge(const OrderState& state) {
    return state.newOrderCount >= 1 ? std::optional<qint64>(state.newOrderCount) : std::nullopt;
}

} // namespace

ScreenHome::ScreenHome(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<OrderCubit>(this)) {
    setObjectName(QStringLiteral("screenHome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new OrderHeaderSection(cubit_, this);
    column->addWidget(header_);

    auto* bodyHolder = new QWidget(this);
    body_ = new QStackedLayout(bodyHolder);
    column->addWidget(bodyHolder, 1);
    loading_ = new LoadingState(bodyHolder);
    loading_->setObjectName(QStringLiteral("listLoading"));
    body_->addWidget(loading_);
    errorHolder_ = new QWidget(bodyHolder);
    new QVBoxLayout(errorHolder_);
    body_->addWidget(errorHolder_);

    buildList(bodyHolder);

    cubit_.listen(this,
                  [this](const OrderState& previous, const OrderState& next) { build(previous, next); });
    build(OrderState{}, cubit_.state());
    // Back in the foreground, the list is fetched again in the background: it stays shown, so a
    // click that activated the window lands on the card it was aimed at. The window's first
    // activation after the screen was built is no return: the screen's own load covers it.
    auto& lifecycle = kit::AppLifecycle::instance();
    activeSinceBuilt_ = lifecycle.state() == Qt::ApplicationActive;
    connect(&lifecycle, &kit::AppLifecycle::resumed, this, [this] {
        if (!std::exchange(activeSinceBuilt_, true))
            return;
        kit::detach(cubit_.refetchOnReturn());
    });
    // The start may have asked for the list before this screen was built.
    kit::detach(cubit_.fetchOrdersUnlessLoading());
}

// The scrolling list: refresh spinner, mini dashboard and empty view above the cards, the paging
// row under them.
void ScreenHome::buildList(QWidget* bodyHolder) {
    list_ = new OrderListView(bodyHolder);
    list_->setObjectName(QStringLiteral("orderCards"));
    orders_ = new OrderListModel(list_);
    list_->setOrders(orders_);
    auto* header = new QWidget(list_);
    header->setObjectName(QStringLiteral("listHeader"));
    headerColumn_ = new QVBoxLayout(header);
    headerColumn_->setContentsMargins(0, 0, 0, 0);
    headerColumn_->setSpacing(12);
    refreshRow_ = new LoadingState(header, 28);
    refreshRow_->setObjectName(QStringLiteral("refreshSpinner"));
    refreshRow_->setFixedHeight(48);
    refreshRow_->hide();
    headerColumn_->addWidget(refreshRow_);
    miniDashboard_ = new QWidget(header);
    miniDashboard_->setObjectName(QStringLiteral("miniDashboard"));
    new QVBoxLayout(miniDashboard_);
    miniDashboard_->layout()->setContentsMargins(0, 0, 0, 0);
    headerColumn_->addWidget(miniDashboard_);
    EmptyState::Params emptyParams;
    emptyParams.icon = kit::Glyph::ListAlt;
    emptyParams.onRefresh = [this] { kit::detach(cubit_.fetchOrders()); };
    empty_ = new EmptyState(std::move(emptyParams), header);
    empty_->setObjectName(QStringLiteral("emptyOrders"));
    // On a wide window the empty list's view takes the height the list leaves.
    headerColumn_->addWidget(empty_, 1);
    list_->setHeader(header);
    footer_ = new QWidget(list_);
    footer_->setObjectName(QStringLiteral("listFooter"));
    new QVBoxLayout(footer_);
    footer_->layout()->setContentsMargins(0, 0, 0, 0);
    list_->setFooter(footer_);
    new PullToRefresh(
        list_, [this] { return refreshing_; }, [this] { kit::detach(refresh()); });
    body_->addWidget(list_);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScreenHome::onScrolled);
    // A list too short to scroll is at its end already.
    connect(list_, &OrderListView::notFilled, this, [this] {
        if (cubit_.state().orders.next)
            onScrolled(list_->verticalScrollBar()->value());
    });
    connect(list_, &OrderListView::opened, this, &ScreenHome::onOrderTap);
    connect(list_, &OrderListView::decided, this,
            [this](qint64 id, bool accepted) { kit::detach(cubit_.updateOrderStatus(id, accepted)); });
}

void ScreenHome::build(const OrderState& previous, const OrderState& state) {
    if (state.needToRegister) {
        header_->hide();
        body_->parentWidget()->hide();
        if (!registerScheduled_) {
            registerScheduled_ = true;
            // After the current frame: the location must not change while this state is delivered.
            QTimer::singleShot(0, this, [this] {
                registerScheduled_ = false;
                if (cubit_.state().needToRegister)
                    kit::Navigator::of(this).go(QStringLiteral("/register-restaurant"));
            });
        }
        return;
    }
    header_->show();
    body_->parentWidget()->show();
    const bool first = state.status != previous.status || errorHolder_->layout()->count() == 0;
    if (state.status == OrderStatusRequest::loading) {
        body_->setCurrentWidget(loading_);
    } else if (state.status == OrderStatusRequest::error) {
        if (first || state.errorMessage != previous.errorMessage) {
            kit::clearChildren(errorHolder_);
            auto* error = new ErrorState({state.errorMessage, [this] { kit::detach(cubit_.fetchOrders()); }},
                                         errorHolder_);
            error->setObjectName(QStringLiteral("listError"));
            errorHolder_->layout()->addWidget(error);
        }
        body_->setCurrentWidget(errorHolder_);
    } else {
        body_->setCurrentWidget(list_);
    }
    orders_->sync(state.orders.results, state.decisionsInFlight);
    const bool empty = state.orders.results.isEmpty();
    empty_->setVisible(empty);
    if (miniDashboard_->layout()->count() == 0) {
        buildMiniDashboard(state);
    } else if (state.dashboardStats != previous.dashboardStats ||
               state.newOrderCount != previous.newOrderCount) {
        // New figures on the cards that stand: building them again would restyle them all.
        revenue_->setAmount(state.dashboardStats.totalSale.value_or(0));
        updateCounterCards(counters_, state.dashboardStats, pendingBadge(state));
    }
    if (state.status != previous.status || state.errorMessage != previous.errorMessage)
        buildFooter(state);
    followWindowWidth();
    // A page that brought no new card leaves the view where it was, near the end: the next one
    // is asked for without waiting for a scroll.
    if (previous.status == OrderStatusRequest::loadingMore && state.status == OrderStatusRequest::loaded &&
        state.orders.next) {
        QTimer::singleShot(0, this, [this] { onScrolled(list_->verticalScrollBar()->value()); });
    }
}

void ScreenHome::buildMiniDashboard(const OrderState& state) {
    kit::clearChildren(miniDashboard_);
    auto* column = static_cast<QVBoxLayout*>(miniDashboard_->layout());
    column->setSpacing(12);
    const AppTheme& theme = getLightTheme();
    auto* title = new QLabel(AppStrings::dashboardTitle(), miniDashboard_);
    applyTextStyle(title, theme, theme.textTheme.headlineSmall);
    column->addWidget(title);
    revenue_ = new DashboardRevenueCard(state.dashboardStats.totalSale.value_or(0), miniDashboard_);
    column->addWidget(revenue_);
    revenue_->show();
    auto* strip = new QScrollArea(miniDashboard_);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto* row = new QWidget(strip);
    strip->setWidget(row); // in place before it is filled, as the list's content
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 4);
    rowLayout->setSpacing(12);
    counters_ = makeCounterCards(cubit_, state.dashboardStats, pendingBadge(state), row);
    for (DashboardOrderStatusCard* card : std::as_const(counters_)) {
        card->setFixedWidth(180);
        rowLayout->addWidget(card);
    }
    rowLayout->addStretch(1);
    strip->setFixedHeight(row->sizeHint().height() + strip->horizontalScrollBar()->sizeHint().height());
    column->addWidget(strip);
    for (QWidget* part : {static_cast<QWidget*>(title), static_cast<QWidget*>(strip)})
        part->show(); // counted by the next layout pass
}

void ScreenHome::buildFooter(const OrderState& state) {
    kit::clearChildren(footer_);
    QWidget* row = nullptr;
    switch (state.status) {
    case OrderStatusRequest::loadingMore:
        row = new LoadingState(footer_, 28);
        row->setObjectName(QStringLiteral("loadingMore"));
        row->setFixedHeight(56);
        break;
    case OrderStatusRequest::noMoreData: {
        auto* label = new QLabel(AppStrings::noMoreOrders(), footer_);
        label->setObjectName(QStringLiteral("noMoreOrders"));
        label->setAlignment(Qt::AlignCenter);
        const AppTheme& theme = getLightTheme();
        applyTextStyle(label, theme, theme.styles.listEndNote);
        label->setContentsMargins(12, 12, 12, 12);
        row = label;
        break;
    }
    case OrderStatusRequest::errorLoadMore:
        row = new ErrorState({state.errorMessage, [this] { kit::detach(cubit_.loadNextPage()); }}, footer_);
        row->setObjectName(QStringLiteral("loadMoreError"));
        break;
    default:
        break;
    }
    footer_->setVisible(row != nullptr);
    if (row) {
        footer_->layout()->addWidget(row);
        row->show(); // counted by the next layout pass
    }
}

void ScreenHome::followWindowWidth() {
    const bool medium = Responsive::isMediumScreen(this);
    miniDashboard_->setVisible(!medium);
    // On a wide window the empty list's view sits in the middle of the remaining height.
    list_->setHeaderFills(medium);
    list_->setNarrow(Responsive::isMobile(this));
}

void ScreenHome::onScrolled(int value) {
    const QScrollBar* bar = list_->verticalScrollBar();
    if (value < bar->maximum() - kPagingReach)
        return;
    if (cubit_.state().status == OrderStatusRequest::loading)
        return; // the first page is on its way
    kit::detach(cubit_.loadNextPage());
}

void ScreenHome::onOrderTap(qint64 orderId) {
    const QString location = QStringLiteral("/order/") + QString::number(orderId);
    kit::Navigator& navigator = kit::Navigator::of(this);
    // From 800 up the details replace the list's place; narrower they open on top of it.
    if (Responsive::windowWidth(this) >= 800)
        navigator.go(location);
    else
        navigator.push(location);
}

QCoro::Task<> ScreenHome::refresh() {
    QPointer<ScreenHome> alive(this);
    refreshing_ = true;
    refreshRow_->show();
    co_await cubit_.fetchOrders();
    if (!alive)
        co_return;
    refreshing_ = false;
    refreshRow_->hide();
}

bool ScreenHome::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        followWindowWidth();
    return QWidget::eventFilter(watched, event);
}

void ScreenHome::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    kit::followWindowOf(this, watchedWindow_);
    followWindowWidth();
}

} // namespace orvane
