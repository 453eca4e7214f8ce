/*
 * Hands out the revenue charts through a constant table of three plain functions. The table is
 * reached through one exported function with C linkage, so a caller that only finds that symbol
 * can make both charts and feed them.
 */
#include "presentation/charts/revenue_charts.h"
#include "presentation/screens/restaurant_revenue/revenue_chart_module.h"

namespace orvane {

namespace {

QWidget* makeSalesTrend(const TrendChartData& data, QWidget* parent) {
    auto* chart = new SalesTrendChart(parent);
    chart->setData(data);
    return chart;
}

QWidget* makeTopFoods(QWidget* parent) {
    return new TopFoodsChart(parent);
}

void setTopFoods(QWidget* chart, const QList<TopSaleFood>& foods,
                 std::function<QColor(const QString&)> colorOf) {
    // A widget that is not a TopFoodsChart is left untouched.
    if (auto* bars = qobject_cast<TopFoodsChart*>(chart))
        bars->setFoods(foods, std::move(colorOf));
}

// A constant with static storage, so the pointer returned below stays valid for the program's
// whole run.
constexpr RevenueChartModule kModule{makeSalesTrend, makeTopFoods, setTopFoods};

} // namespace

} // namespace orvane

extern "C" Q_DECL_EXPORT const orvane::RevenueChartModule* orvane_revenue_chart_module() {
    return &orvane::kModule;
}
