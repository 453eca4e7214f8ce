#pragma once

#include "domain/vendor/top_sale_food.h"
#include "presentation/screens/restaurant_revenue/revenue_figures.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace orvane {

// The revenue charts are drawn with the chart library, which costs every start its loading while
// only this screen draws with it. They live in libapp_charts.so beside app.so, loaded the first
// time a chart is made, and reached through this table alone.
struct RevenueChartModule {
    // The month's sales per day, drawn at once.
    QWidget* (*makeSalesTrend)(const TrendChartData& data, QWidget* parent);
    // The best-selling foods' bars, empty until given its foods.
    QWidget* (*makeTopFoods)(QWidget* parent);
    // Gives a chart made by makeTopFoods the foods to draw and the colour of each.
    void (*setTopFoods)(QWidget* chart, const QList<TopSaleFood>& foods,
                        std::function<QColor(const QString&)> colorOf);
};

// The name of the table the module exports.
inline constexpr char kRevenueChartModuleSymbol[] = "orvane_revenue_chart_module";

// The module's table, loading it on the first call; null when it cannot be loaded (the failure is
// logged once), and the screen then shows its cards without charts.
const RevenueChartModule* revenueChartModule();

} // namespace orvane
