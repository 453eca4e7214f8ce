/*
 * Helpers that turn the overview's amounts into chart scales, axis labels, sorted trend data, food
 * colours and currency text, plus the request throttle. The throttle is driven from two sides:
 * request() when the screen asks for an overview, and syncStatus() each time the vendor's loading
 * flag is seen, which is where a held-back request is released.
 */
#include "presentation/screens/restaurant_revenue/revenue_figures.h"

#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// Worked: a largest amount of 1000 gives maxY 1200, grid lines every 200 and labels every 250; for
// 3 the floors give steps of 1 instead of 0.6 and 0.75.
ChartScale chartScale(qint64 largestAmount) {
    if (largestAmount <= 0)
        return {};
    const double max = double(largestAmount);
    return {max * 1.2, std::max(max / 5, 1.0), std::max(max / 4, 1.0)};
}

QString axisLabel(double value) {
    // Values that are not finite or reach 9e15 in size get an empty label; others are truncated
    // towards zero, so 1249.9 reads 1249 and -2.7 reads -2.
    if (!std::isfinite(value) || std::abs(value) >= 9e15)
        return QString();
    return QString::number(qint64(std::trunc(value)));
}

TrendChartData trendChartData(QList<DailySale> days) {
    std::stable_sort(days.begin(), days.end(),
                     [](const DailySale& a, const DailySale& b) { return a.day < b.day; });
    TrendChartData data;
    qint64 largest = 0;
    for (const DailySale& day : days)
        largest = std::max(largest, day.totalSale);
    // First and last day come from the sorted list; with no days both stay 0 and the scale keeps
    // its defaults.
    if (!days.isEmpty()) {
        data.firstDay = days.first().day;
        data.lastDay = days.last().day;
    }
    data.days = std::move(days);
    data.scale = chartScale(largest);
    return data;
}

qint64 largestSale(const QList<TopSaleFood>& foods) {
    qint64 largest = 0;
    for (const TopSaleFood& food : foods)
        largest = std::max(largest, food.totalSale);
    return largest;
}

quint32 foodNameHash(const QString& name) {
    quint32 h = 0;
    for (const QChar unit : name) {
        h += unit.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    // Masking to 30 bits and mapping 0 to 1 keeps every result in 1..0x3fffffff.
    h &= 0x3fffffffu;
    return h == 0 ? 1 : h;
}

int foodColorIndex(const QString& name) {
    return int(foodNameHash(name) % quint32(getLightTheme().styles.seriesPalette.size()));
}

QColor foodPaletteColor(int index) {
    const QList<QColor>& palette = getLightTheme().styles.seriesPalette;
    return palette[std::clamp<qsizetype>(index, 0, palette.size() - 1)];
}

QString formatCurrency(qint64 amount) {
    return Formatting::toAfghaniString(double(amount), 0);
}

OverviewRequestThrottle::OverviewRequestThrottle(Clock clock)
    : clock_(std::move(clock)) {}

void OverviewRequestThrottle::start(const QDateTime& now) {
    inFlight_ = true;
    ownRequest_ = true;
    last_ = now;
}

bool OverviewRequestThrottle::request(bool force) {
    const QDateTime now = clock_();
    // Nothing starts while a loading is under way; only when that loading is not ours is the ask
    // remembered for syncStatus.
    if (inFlight_) {
        // Our own request answers this one; another operation's loading does not.
        if (!ownRequest_)
            deferred_ = true;
        return false;
    }
    // An unforced ask within 1000 ms of the last start is dropped, not deferred; force skips only
    // this check.
    const bool recent = last_ && last_->msecsTo(now) < 1000;
    if (!force && recent)
        return false;
    start(now);
    return true;
}

bool OverviewRequestThrottle::syncStatus(bool loading) {
    if (loading) {
        inFlight_ = true;
        return false;
    }
    // Any non-loading status ends the flight and our ownership; a deferred ask then starts at once
    // and counts as our own request.
    inFlight_ = false;
    ownRequest_ = false;
    if (!deferred_)
        return false;
    deferred_ = false;
    start(clock_());
    return true;
}

} // namespace orvane
