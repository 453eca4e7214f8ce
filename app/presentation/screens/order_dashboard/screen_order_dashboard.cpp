/*
 * Shows the daily dashboard figures that the order state holder publishes. A binding calls build
 * only when the dashboard status, the stats or the error message change. build either refreshes
 * the cards already in place, when a figures body exists and figures still apply, or removes the
 * current body and creates an error page with retry, a loading page or a new figures page.
 * revenue_, counters_ and quickStats_ point into the figures page and are reset whenever that page
 * is removed, so showFigures only runs while they are valid.
 */
#include "presentation/screens/order_dashboard/screen_order_dashboard.h"

#include "presentation/components/dashboard/dashboard_counter_cards.h"
#include "presentation/components/dashboard/dashboard_figures.h"
#include "presentation/components/dashboard/dashboard_quick_stats_card.h"
#include "presentation/components/dashboard/dashboard_revenue_card.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

ScreenOrderDashboard::ScreenOrderDashboard(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<OrderCubit>(this)) {
    setObjectName(QStringLiteral("screenOrderDashboard"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppTheme& theme = getLightTheme();
    auto* title = new QLabel(AppStrings::dashboardTitle(), this);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(56);
    applyTextStyle(title, theme, theme.textTheme.headlineSmall);
    applySurface(title, theme.scaffoldBackground);
    column->addWidget(title);
    kit::bindBuilder(
        cubit_, this, [this](const OrderState& state) { build(state); },
        [](const OrderState& previous, const OrderState& next) {
            return previous.dashboardReqStatus != next.dashboardReqStatus ||
                   previous.dashboardStats != next.dashboardStats ||
                   previous.errorMessage != next.errorMessage;
        });
}

void ScreenOrderDashboard::build(const OrderState& state) {
    // Any status other than error, loading and initial counts as having figures to show.
    const bool figures = state.dashboardReqStatus != OrderStatusRequest::error &&
                         state.dashboardReqStatus != OrderStatusRequest::loading &&
                         state.dashboardReqStatus != OrderStatusRequest::initial;
    // revenue_ is non-null only while a figures body stands. This test therefore checks both that
    // figures are wanted and that there are cards to update in place.
    if (figures && revenue_) {
        showFigures(state.dashboardStats);
        return;
    }
    // Cleared before the old body goes, so no pointer to its cards outlives it.
    revenue_ = nullptr;
    counters_.clear();
    quickStats_ = nullptr;
    if (body_) {
        // Gone later: a rebuild may run inside a tap on the body's own cards.
        body_->hide();
        // The name is cleared so that, until the deferred delete, only the new body carries the
        // name dashboardBody.
        body_->setObjectName(QString());
        layout()->removeWidget(body_);
        body_->deleteLater();
    }
    switch (state.dashboardReqStatus) {
    case OrderStatusRequest::error:
        // Retry asks the holder for the daily report again; the outcome comes back through the
        // binding.
        body_ = new ErrorState({state.errorMessage, [this] { kit::detach(cubit_.fetchOrderDailyReport()); }},
                               this);
        break;
    case OrderStatusRequest::loading:
    // Initial is shown as loading too, since no figures have arrived yet.
    case OrderStatusRequest::initial:
        body_ = new LoadingState(this);
        break;
    default:
        body_ = buildFigures(state.dashboardStats);
        break;
    }
    body_->setObjectName(QStringLiteral("dashboardBody"));
    layout()->addWidget(body_);
}

QWidget* ScreenOrderDashboard::buildFigures(const OrderDashboardStats& stats) {
    const AppTheme& theme = getLightTheme();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    // In place before it is filled: moving a filled widget restyles every child under the sheet.
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    auto* heading = new QLabel(AppStrings::dashboardTodaysOverview(), content);
    applyTextStyle(heading, theme, theme.textTheme.displaySmall);
    column->addWidget(heading);
    auto* subheading = new QLabel(AppStrings::dashboardTrackDailyPerformance(), content);
    subheading->setWordWrap(true);
    applyTextStyle(subheading, theme, theme.styles.pageNote);
    column->addWidget(subheading);
    // Kept in revenue_ so showFigures can set a new amount without rebuilding the page.
    revenue_ = new DashboardRevenueCard(stats.totalSale, content);
    column->addWidget(revenue_);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    // One card for each entry returned, each in its own equally stretched column of a single grid
    // row.
    counters_ = makeCounterCards(cubit_, stats, std::nullopt, content);
    for (int i = 0; i < counters_.size(); ++i) {
        grid->addWidget(counters_[i], 0, i);
        grid->setColumnStretch(i, 1);
    }
    column->addLayout(grid);
    quickStats_ =
        new DashboardQuickStatsCard(completionRateText(stats), averageOrderValueText(stats), content);
    column->addWidget(quickStats_);
    column->addStretch(1);
    return scroll;
}

void ScreenOrderDashboard::showFigures(const OrderDashboardStats& stats) {
    revenue_->setAmount(stats.totalSale);
    updateCounterCards(counters_, stats, std::nullopt);
    quickStats_->setFigures(completionRateText(stats), averageOrderValueText(stats));
}

} // namespace orvane
