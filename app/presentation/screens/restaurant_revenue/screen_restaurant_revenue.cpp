/*
 * Builds the restaurant revenue screen from VendorCubit state: a loading, error or no-data body,
 * or a report with the hero, the charts and a day-by-day list. Each state change in status,
 * overview or error rebuilds the whole body, and a resize that crosses either width threshold
 * rebuilds it too when an overview exists. Overview requests go through OverviewRequestThrottle,
 * which build() keeps in step with the loading status. The top-foods chart and legend share
 * visibleFoods_, which toggles, select-all and a deferred merge against knownFoods_ keep in line
 * with the overview's foods.
 */
#include "presentation/screens/restaurant_revenue/screen_restaurant_revenue.h"

#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/underline_tab_bar.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_revenue/card_fade.h"
#include "presentation/screens/restaurant_revenue/food_legend.h"
#include "presentation/screens/restaurant_revenue/revenue_chart_module.h"
#include "presentation/screens/restaurant_revenue/revenue_hero.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/food_visibility.h"
#include "presentation/utils/responsive.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A full-width rounded card with its title in bold over the content.
QWidget* sectionContainer(const QString& title, QWidget* content, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* card = new SurfaceBox(theme.styles.sectionCard, parent);
    card->setObjectName(QStringLiteral("revenueSection"));
    card->setContentsMargins(QMargins(1, 1, 1, 1) * theme.styles.sectionCard.borderWidth); // inside the line
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    applyTextStyle(heading, theme, theme.textTheme.titleLarge);
    column->addWidget(heading);
    // The content is reparented to the card, so the card owns it and deletes it with itself.
    content->setParent(card);
    column->addWidget(content);
    return card;
}

// A rounded box with a faded analytics icon over a centred text.
QWidget* emptyPlaceholder(const QString& text, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* box = new SurfaceBox(theme.styles.emptyPanel, parent);
    box->setObjectName(QStringLiteral("revenueEmpty"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(8);
    // Equal stretches above and below centre the icon and text vertically in the box.
    column->addStretch(1);
    auto* icon = new QLabel(box);
    QColor faded = theme.colorScheme.primary;
    faded.setAlphaF(float(theme.styles.emptyIconOpacity));
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Analytics, 40, faded));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("revenueEmptyText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    applyTextStyle(label, theme, theme.styles.secondaryText);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

// One day's line of the breakdown: the day and its sales.
QWidget* dayRow(const DailySale& sale, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("dayRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    auto* day = new QLabel(
        AppStrings::restaurantRevenueDayLabel() + QLatin1Char(' ') + QString::number(sale.day), row);
    day->setObjectName(QStringLiteral("dayLabel"));
    applyTextStyle(day, theme, theme.styles.rowLabel);
    line->addWidget(day);
    line->addStretch(1);
    auto* amount = new QLabel(formatCurrency(sale.totalSale), row);
    amount->setObjectName(QStringLiteral("dayAmount"));
    applyTextStyle(amount, theme, theme.styles.rowFigure);
    line->addWidget(amount);
    return row;
}

} // namespace

// A null clock falls back to the system time, so callers may pass an empty function.
ScreenRestaurantRevenue::ScreenRestaurantRevenue(QWidget* parent, OverviewRequestThrottle::Clock clock)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this))
    , throttle_(clock ? std::move(clock) : OverviewRequestThrottle::Clock(&QDateTime::currentDateTime)) {
    setObjectName(QStringLiteral("screenRestaurantRevenue"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    // wide_ follows this widget's width while heroWide_ follows the window's, so the charts and
    // the hero can switch at different widths.
    wide_ = wideFor(width());
    heroWide_ = Responsive::windowWidth(this) >= kWideWidth;
    // The predicate limits rebuilds to states that differ in status, overview or error message;
    // other changes leave the body alone.
    kit::bindBuilder(
        cubit_, this, [this](const VendorState& state) { build(state); },
        [](const VendorState& previous, const VendorState& next) {
            return previous.status != next.status || previous.vendorOverview != next.vendorOverview ||
                   previous.errorMessage != next.errorMessage;
        });
    // The first request once the screen is on show, like any later one through the throttle.
    QTimer::singleShot(0, this, [this] { requestOverview(false); });
}

bool ScreenRestaurantRevenue::requestOverview(bool force) {
    if (!throttle_.request(force))
        return false;
    // The throttle already counts this as in flight and ours, so the loading status that follows
    // does not mark it deferred.
    kit::detach(cubit_.loadOverview());
    return true;
}

void ScreenRestaurantRevenue::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = wideFor(width());
    const bool heroWide = Responsive::windowWidth(this) >= kWideWidth;
    // Only a change of either flag rebuilds; without an overview the loading or error body does
    // not depend on width.
    if (wide == wide_ && heroWide == heroWide_)
        return;
    wide_ = wide;
    heroWide_ = heroWide;
    if (cubit_.state().vendorOverview)
        build(cubit_.state());
}

void ScreenRestaurantRevenue::replaceBody(QWidget* body) {
    if (body_) {
        // Gone later: a rebuild may run inside a tap on the old body's own buttons.
        body_->hide();
        // Clearing the name keeps a search for revenueBody from finding the old body before
        // deleteLater runs.
        body_->setObjectName(QString());
        layout()->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = body;
    layout()->addWidget(body_);
}

void ScreenRestaurantRevenue::build(const VendorState& state) {
    const bool loading = state.status == VendorStatusRequest::loading;
    // syncStatus sees every rebuild's loading flag; when it releases a held-back request the load
    // starts here, and deferredStarted_ keeps the loading body up even though this state is not
    // loading.
    if (throttle_.syncStatus(loading)) {
        deferredStarted_ = true;
        kit::detach(cubit_.loadOverview());
    } else if (loading) {
        // Once a loading status is seen, that status covers the deferred start and the flag is
        // dropped.
        deferredStarted_ = false;
    }
    // Runs on every rebuild, with no names when there is no overview, so the known and visible
    // lists are checked against the current foods.
    ensureFoodVisibilitySynced(state.vendorOverview ? state.vendorOverview->topSaleFoods
                                                    : QList<TopSaleFood>{});
    // Retry forces a request past the one-second gate.
    const auto retry = [this] { requestOverview(true); };
    QWidget* body = nullptr;
    // The order matters: loading wins over error, a given error text over the generic no-data
    // message, and with an overview the report shows even while a reload is loading.
    if (!state.vendorOverview && (loading || deferredStarted_)) {
        body = new LoadingState(this);
    } else if (!state.vendorOverview && state.status == VendorStatusRequest::error) {
        body = new ErrorState({state.errorMessage, retry, kit::Glyph::ErrorOutline}, this);
    } else if (!state.vendorOverview) {
        body = new ErrorState({AppStrings::restaurantRevenueNoData(), retry, kit::Glyph::ErrorOutline}, this);
    } else {
        body = buildReport(*state.vendorOverview);
    }
    body->setObjectName(QStringLiteral("revenueBody"));
    replaceBody(body);
}

QWidget* ScreenRestaurantRevenue::buildReport(const VendorOverview& overview) {
    auto* report = new QWidget(this);
    auto* column = new QVBoxLayout(report);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    column->addWidget(new RevenueHero(overview, heroWide_, report));
    column->addWidget(buildChartsArea(overview));
    column->addWidget(buildDailyBreakdown(overview.monthSalesPerDay));
    column->addSpacing(0);
    // The final stretch takes spare height so the sections stay packed at the top.
    column->addStretch(1);
    return report;
}

QWidget* ScreenRestaurantRevenue::buildChartsArea(const VendorOverview& overview) {
    // foods_ is the list refreshFoods and selectAllFoods read; each report build replaces it.
    foods_ = overview.topSaleFoods;
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("revenueCharts"));
    // Narrow layouts put the two charts behind tabs at 280 tall; wide ones put them side by side
    // at 420.
    if (!wide_)
        return buildChartTabs(overview, area);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(buildSalesTrendCard(overview.monthSalesPerDay, 420), 1, Qt::AlignTop);
    row->addWidget(buildTopFoodsCard(overview.topSaleFoods, 420), 1, Qt::AlignTop);
    return area;
}

QWidget* ScreenRestaurantRevenue::buildChartTabs(const VendorOverview& overview, QWidget* area) {
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* tabs = new UnderlineTabBar(area);
    tabs->setObjectName(QStringLiteral("chartTabs"));
    tabs->addTab(AppStrings::restaurantRevenueTabTrend());
    tabs->addTab(AppStrings::restaurantRevenueTabFoods());
    tabs->setExpanding(true);
    tabs->setDrawBase(false);
    column->addWidget(tabs);
    auto* cards = new QStackedWidget(area);
    cards->setObjectName(QStringLiteral("chartCards"));
    cards->addWidget(buildSalesTrendCard(overview.monthSalesPerDay, 280));
    cards->addWidget(buildTopFoodsCard(overview.topSaleFoods, 280));
    // chartTab_ survives rebuilds, so a resize or reload reopens the tab last chosen.
    tabs->setCurrentIndex(chartTab_);
    cards->setCurrentIndex(chartTab_ == 0 ? 0 : 1);
    // The stack is as tall as the card on show.
    const auto fit = [cards] {
        // Ignored for the hidden pages drops their size hints, so the stack's height follows the
        // current page alone; adjustSize then applies it.
        for (int i = 0; i < cards->count(); ++i)
            cards->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == cards->currentIndex()
                                                                        ? QSizePolicy::Preferred
                                                                        : QSizePolicy::Ignored);
        cards->adjustSize();
    };
    fit();
    connect(tabs, &QTabBar::currentChanged, this, [this, cards, fit](int index) {
        chartTab_ = index;
        // fit is handed on so the size policies follow the page being switched to.
        CardFade::switchTo(cards, index == 0 ? 0 : 1, fit);
    });
    column->addWidget(cards);
    return area;
}

QWidget* ScreenRestaurantRevenue::buildSalesTrendCard(const QList<DailySale>& days, int chartHeight) {
    QWidget* content = nullptr;
    if (days.isEmpty()) {
        content = emptyPlaceholder(AppStrings::restaurantRevenueNoData(), this);
    } else {
        const RevenueChartModule* charts = revenueChartModule();
        // Without the chart module an empty widget holds the chart's height, so the card keeps its
        // size.
        content = charts ? charts->makeSalesTrend(trendChartData(days), this) : new QWidget(this);
        content->setFixedHeight(chartHeight);
    }
    QWidget* card = sectionContainer(AppStrings::restaurantRevenueSalesTrend(), content, this);
    card->setProperty("card", QStringLiteral("trend"));
    return card;
}

QWidget* ScreenRestaurantRevenue::buildTopFoodsCard(const QList<TopSaleFood>& foods, int chartHeight) {
    // The card is wide exactly when built at 420; the chart and a 156-high legend then share that
    // height, giving a 264-high chart with no gap, while narrow cards put the legend under a
    // full-height chart at 20 spacing.
    const bool wide = chartHeight == 420;
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(wide ? 0 : 20);
    if (foods.isEmpty()) {
        QWidget* empty = emptyPlaceholder(AppStrings::restaurantRevenueNoFoodData(), content);
        empty->setFixedHeight(chartHeight);
        column->addWidget(empty);
        // The pointers are cleared so refreshFoods does nothing while the card has no chart.
        foodsChart_ = nullptr;
        legend_ = nullptr;
        foodsBody_ = nullptr;
    } else {
        auto* body = new QStackedWidget(content);
        body->setObjectName(QStringLiteral("topFoodsBody"));
        body->setFixedHeight(wide ? chartHeight - 156 : chartHeight);
        const RevenueChartModule* charts = revenueChartModule();
        QWidget* chart = charts ? charts->makeTopFoods(body) : new QWidget(body);
        // Page 0 is the chart and page 1 the hint to select a food; refreshFoods switches between
        // them.
        body->addWidget(chart);
        body->addWidget(emptyPlaceholder(AppStrings::restaurantRevenueSelectFoodHint(), body));
        column->addWidget(body);
        auto* legend =
            new FoodLegend({foods, wide, [this](const QString& name) { return foodColor(name); },
                            [this](const QString& name) { toggleFood(name); }, [this] { selectAllFoods(); }},
                           content);
        if (wide)
            legend->setFixedHeight(156);
        column->addWidget(legend);
        foodsChart_ = chart;
        legend_ = legend;
        foodsBody_ = body;
        // Called only after all three members are set, since refreshFoods needs each of them to
        // fill the chart and check the legend's items.
        refreshFoods();
    }
    QWidget* card = sectionContainer(AppStrings::restaurantRevenueTopFoods(), content, this);
    card->setProperty("card", QStringLiteral("foods"));
    return card;
}

QWidget* ScreenRestaurantRevenue::buildDailyBreakdown(const QList<DailySale>& unsorted) {
    // Sorted by day with equal days kept in received order, as trendChartData does for the chart.
    QList<DailySale> days = unsorted;
    std::stable_sort(days.begin(), days.end(),
                     [](const DailySale& a, const DailySale& b) { return a.day < b.day; });
    QWidget* content = nullptr;
    if (days.isEmpty()) {
        content = emptyPlaceholder(AppStrings::restaurantRevenueNoData(), this);
    } else {
        const QColor divider = getLightTheme().styles.rowDivider;
        content = new QWidget(this);
        content->setObjectName(QStringLiteral("dailyBreakdown"));
        auto* list = new QVBoxLayout(content);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        for (qsizetype i = 0; i < days.size(); ++i) {
            list->addWidget(dayRow(days[i], content));
            // A 1 px divider goes between rows only, so n days give n-1 lines.
            if (i + 1 < days.size()) {
                auto* line = new QWidget(content);
                line->setFixedHeight(1);
                applySurface(line, divider);
                list->addWidget(line);
            }
        }
    }
    return sectionContainer(AppStrings::restaurantRevenueDailyBreakdown(), content, this);
}

QColor ScreenRestaurantRevenue::foodColor(const QString& name) {
    // Colours are cached per name, so the chart and the legend get one colour for a food across
    // rebuilds.
    auto it = foodColors_.find(name);
    if (it == foodColors_.end())
        it = foodColors_.insert(name, foodPaletteColor(foodColorIndex(name)));
    return *it;
}

void ScreenRestaurantRevenue::refreshFoods() {
    if (!foodsChart_ || !legend_ || !foodsBody_)
        return;
    QList<TopSaleFood> shown;
    // Shown foods keep the order of foods_, not the order names were toggled on.
    for (const TopSaleFood& food : foods_)
        if (visibleFoods_.contains(food.food))
            shown << food;
    if (const RevenueChartModule* charts = revenueChartModule())
        charts->setTopFoods(foodsChart_, shown, [this](const QString& name) { return foodColor(name); });
    // When no food is visible the body shows the select-food hint instead of an empty chart.
    foodsBody_->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    legend_->setVisibleFoods(visibleFoods_, int(visibleFoods_.size()));
}

void ScreenRestaurantRevenue::toggleFood(const QString& name) {
    // A tap flips the name's membership; removeAll also drops any duplicates of it.
    if (visibleFoods_.contains(name))
        visibleFoods_.removeAll(name);
    else
        visibleFoods_.append(name);
    refreshFoods();
    // Then checks the lists against the overview's names through mergeFoodVisibility; any change
    // is applied on a later event-loop turn.
    ensureFoodVisibilitySynced(foods_);
}

void ScreenRestaurantRevenue::selectAllFoods() {
    QStringList all;
    for (const TopSaleFood& food : foods_)
        if (!all.contains(food.food))
            all << food.food;
    // When every distinct food is already visible, whatever the order or duplicates, nothing is
    // refreshed.
    if (QSet<QString>(all.cbegin(), all.cend()) ==
        QSet<QString>(visibleFoods_.cbegin(), visibleFoods_.cend()))
        return;
    visibleFoods_ = all;
    refreshFoods();
}

namespace {

bool sameSet(const QStringList& a, const QStringList& b) {
    return QSet<QString>(a.cbegin(), a.cend()) == QSet<QString>(b.cbegin(), b.cend());
}

QStringList namesOf(const QList<TopSaleFood>& foods) {
    QStringList names;
    for (const TopSaleFood& food : foods)
        names << food.food;
    return names;
}

} // namespace

void ScreenRestaurantRevenue::ensureFoodVisibilitySynced(const QList<TopSaleFood>& foods) {
    const QStringList names = namesOf(foods);
    const FoodVisibilityUpdate merged = mergeFoodVisibility(knownFoods_, visibleFoods_, names);
    // Sets are compared, so order or duplicates alone never schedule a merge.
    if (sameSet(merged.visibleFoods, visibleFoods_) && sameSet(merged.knownFoods, knownFoods_))
        return;
    // Only the newest names are kept; several calls before the timer fires collapse into one merge
    // with the last list.
    pendingFoodNames_ = names;
    if (visibilitySyncScheduled_)
        return;
    visibilitySyncScheduled_ = true;
    QTimer::singleShot(0, this, [this] { applyPendingVisibility(); });
}

void ScreenRestaurantRevenue::applyPendingVisibility() {
    // The merge is computed again from the current lists, since toggles may have changed them
    // after scheduling.
    const FoodVisibilityUpdate merged =
        mergeFoodVisibility(knownFoods_, visibleFoods_, pendingFoodNames_.value_or(QStringList()));
    // The flags are cleared before any refresh so a later call to ensureFoodVisibilitySynced can
    // schedule a new merge.
    visibilitySyncScheduled_ = false;
    pendingFoodNames_.reset();
    if (sameSet(merged.visibleFoods, visibleFoods_) && sameSet(merged.knownFoods, knownFoods_))
        return;
    knownFoods_ = merged.knownFoods;
    visibleFoods_ = merged.visibleFoods;
    refreshFoods();
}

} // namespace orvane
