#pragma once

#include "domain/vendor/vendor_overview.h"
#include "presentation/screens/restaurant_revenue/revenue_figures.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;
class QTabBar;

namespace orvane {

class FoodLegend;
class VendorCubit;
struct VendorState;

// The restaurant's monthly revenue: the figures, the sales trend and the best-selling foods with
// their legend, and the sales of each day. The month's overview lives in the vendor state holder;
// this screen asks for it when it opens and on retry, throttled.
class ScreenRestaurantRevenue : public QWidget {
    Q_OBJECT
public:
    explicit ScreenRestaurantRevenue(QWidget* parent = nullptr, OverviewRequestThrottle::Clock clock = {});

    // Starts loading the overview unless throttled; true when it started.
    bool requestOverview(bool force = false);
    const QStringList& visibleFoods() const { return visibleFoods_; }
    const QStringList& knownFoods() const { return knownFoods_; }
    QColor foodColor(const QString& name);
    void toggleFood(const QString& name);
    void selectAllFoods();
    bool isWideLayout() const { return wide_; }
    static constexpr int kWideWidth = 960;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const VendorState& state);
    QWidget* buildReport(const VendorOverview& overview);
    QWidget* buildChartsArea(const VendorOverview& overview);
    // The narrow layout: one chart at a time under two tabs.
    QWidget* buildChartTabs(const VendorOverview& overview, QWidget* area);
    QWidget* buildSalesTrendCard(const QList<DailySale>& days, int chartHeight);
    QWidget* buildTopFoodsCard(const QList<TopSaleFood>& foods, int chartHeight);
    QWidget* buildDailyBreakdown(const QList<DailySale>& days);
    // The chart and the legend follow the visible set without a rebuild of the report.
    void refreshFoods();
    void ensureFoodVisibilitySynced(const QList<TopSaleFood>& foods);
    void applyPendingVisibility();
    void replaceBody(QWidget* body);
    bool wideFor(int width) const { return width - 16 >= kWideWidth; }

    VendorCubit& cubit_;
    OverviewRequestThrottle throttle_;
    QStringList visibleFoods_;
    QStringList knownFoods_;
    QHash<QString, QColor> foodColors_;
    bool visibilitySyncScheduled_ = false;
    std::optional<QStringList> pendingFoodNames_;
    int chartTab_ = 0;
    bool wide_ = false;
    bool heroWide_ = false;
    bool deferredStarted_ = false; // a held-back request has just been started
    QList<TopSaleFood> foods_;     // of the report on screen
    QWidget* body_ = nullptr;
    QPointer<QWidget> foodsChart_; // made by the chart module
    QPointer<FoodLegend> legend_;
    QPointer<QStackedWidget> foodsBody_;
};

} // namespace orvane
