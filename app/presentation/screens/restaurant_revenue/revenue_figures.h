#pragma once

#include "domain/vendor/daily_sale.h"
#include "domain/vendor/top_sale_food.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvane {

// The value axis of both revenue charts, from the largest plotted amount (never below 0).
struct ChartScale {
    double maxY = 100;    // upper bound of the value axis
    double gridStep = 1;  // between horizontal grid lines
    double labelStep = 1; // between value labels
    bool operator==(const ChartScale&) const = default;
};
ChartScale chartScale(qint64 largestAmount);
// The value label at an axis value: its whole part in plain digits.
QString axisLabel(double value);

// The trend chart's data: the days sorted by day number, and the span of the day axis.
struct TrendChartData {
    QList<DailySale> days; // ascending by day
    qint64 firstDay = 0;
    qint64 lastDay = 0;
    ChartScale scale;
};
TrendChartData trendChartData(QList<DailySale> days);
// The largest amount of the foods, 0 when none is positive.
qint64 largestSale(const QList<TopSaleFood>& foods);

// A food's colour: the one-at-a-time hash of its name picks one of the theme's 18 series colours.
quint32 foodNameHash(const QString& name);
int foodColorIndex(const QString& name);
QColor foodPaletteColor(int index);

// An amount in whole Afghani, as every figure of the report shows it.
QString formatCurrency(qint64 amount);

// When the report may ask for the month's overview: one request at a time, at most one unforced
// request a second. A request asked for while another operation of the vendor holder is loading
// is remembered and made when that loading ends, so the vendor is not left with a stale "no data".
class OverviewRequestThrottle {
public:
    using Clock = std::function<QDateTime()>;
    explicit OverviewRequestThrottle(Clock clock = &QDateTime::currentDateTime);

    // True when a request is to start now; the throttle then counts it as in flight.
    bool request(bool force);
    // Follows the holder's status. True when a request held back during another operation's
    // loading is to start now (the throttle counts it as started).
    bool syncStatus(bool loading);
    bool inFlight() const { return inFlight_; }
    bool deferred() const { return deferred_; }

private:
    void start(const QDateTime& now);

    Clock clock_;
    bool inFlight_ = false;
    bool ownRequest_ = false; // the loading in progress is a request of ours
    bool deferred_ = false;
    std::optional<QDateTime> last_;
};

} // namespace orvane
