/*
 * Draws the two revenue charts on Qt Charts. RevenueChartView owns the chart, two hidden value
 * axes and an invisible anchor series that carries them, so data values map to view points through
 * it. It paints the plot border and the value labels itself and shows a call-out for whatever
 * itemAt finds under the pointer. SalesTrendChart feeds a smoothed line, whose replaced points are
 * copied into an area series over a zero floor, then paints dots and thinned day numbers.
 * TopFoodsChart paints its bars and names by hand from foods_ and colors_, which setFoods fills
 * together, and each setRanges call resets the axes and hides the call-out.
 */
#include "presentation/charts/revenue_charts.h"

#include "presentation/components/surface_label.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <QAreaSeries>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>

#include <cmath>

namespace orvane {

namespace {

// The plot starts kLabelWidth + kLabelGap from the left, leaving the column for the value labels;
// kTopGap and kRightGap pad the top and right (see resizeEvent).
constexpr int kLabelWidth = 50;
constexpr int kLabelGap = 8;
constexpr int kTopGap = 12;
constexpr int kRightGap = 12;
// kSmoothness scales how far each control point reaches along its tangent; kSamplesPerSegment is
// the number of points drawn for each span between two data points.
constexpr qreal kSmoothness = 0.35;
constexpr int kSamplesPerSegment = 16;
constexpr qreal kBarWidth = 24;
constexpr qreal kBarRadius = 8;
// The gap between a call-out and the item it points at.
constexpr int kCalloutMargin = 16;

// Multiplies the alpha the colour already has: a colour at alpha 0.5 given opacity 0.5 ends at
// 0.25.
QColor withAlpha(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QFont axisFont(const AppTheme& theme) {
    return theme.font(theme.styles.axisText);
}

// A cubic curve through the points whose tangents follow the neighbours, bent by smoothness.
QList<QPointF> smoothed(const QList<QPointF>& points) {
    // Fewer than three points are returned as they are.
    if (points.size() < 3)
        return points;
    QList<QPointF> out;
    out.reserve(points.size() * kSamplesPerSegment);
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        // At the ends the missing neighbour is the end point itself, so the first and last
        // tangents are one-sided differences.
        const QPointF p0 = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF p1 = points[i];
        const QPointF p2 = points[i + 1];
        const QPointF p3 = points[std::min<qsizetype>(i + 2, points.size() - 1)];
        // Example: p0 = (0, 0), p2 = (2, 10) gives c1 = p1 + (2, 10) × 0.175 = p1 + (0.35, 1.75).
        const QPointF c1 = p1 + (p2 - p0) * (kSmoothness / 2);
        const QPointF c2 = p2 - (p3 - p1) * (kSmoothness / 2);
        // t runs from 0 up to, not including, 1, so each segment's end is only added once, as the
        // next one's start; the last point is added after the loop, giving (n − 1) × 16 + 1
        // points.
        for (int s = 0; s < kSamplesPerSegment; ++s) {
            const qreal t = qreal(s) / kSamplesPerSegment;
            const qreal u = 1 - t;
            out << u * u * u * p1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p2;
        }
    }
    out << points.last();
    return out;
}

// The name in at most two lines broken between words, each cut with an ellipsis when too long.
QString twoLines(const QString& name, const QFontMetricsF& metrics, qreal width) {
    // Empty parts are skipped, so runs of spaces act as one.
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    while (used < words.size()) {
        const QString next = first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
        // The first word is always taken, however wide; later words join only while the line still
        // fits.
        if (!first.isEmpty() && metrics.horizontalAdvance(next) > width)
            break;
        first = next;
        ++used;
    }
    first = metrics.elidedText(first, Qt::ElideRight, width);
    // When every word fit on the first line there is no second one; an empty name gives an empty
    // string here.
    if (used >= words.size())
        return first;
    // Every word that did not fit goes on the second line, elided as a whole. Example: "Chicken
    // Kabab Plate" where only "Chicken Kabab" fits gives "Chicken Kabab\nPlate".
    return first + QLatin1Char('\n') +
           metrics.elidedText(words.mid(used).join(QLatin1Char(' ')), Qt::ElideRight, width);
}

} // namespace

RevenueChartView::RevenueChartView(int bottomLabelHeight, QWidget* parent)
    : QChartView(parent)
    , axisX_(new QValueAxis)
    , axisY_(new QValueAxis)
    , anchorSeries_(new QLineSeries)
    , bottomLabelHeight_(bottomLabelHeight)
    , callout_(new SurfaceLabel(getLightTheme().styles.callout, this)) {
    // A chart reads left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    // On the card's ground.
    setBackgroundBrush(Qt::NoBrush);
    viewport()->setAutoFillBackground(false);
    const AppTheme& theme = getLightTheme();
    // The axes and series made without a parent are handed to this chart by addAxis and addSeries,
    // and the chart to the view by setChart.
    QChart* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins());
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    // The axis labels are hidden because drawForeground paints its own in a fixed column.
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelsVisible(false);
        axis->setLineVisible(false);
        axis->setMinorGridLineVisible(false);
    }
    axisX_->setGridLineVisible(false);
    // Dynamic ticks anchored at 0 put a grid line at every multiple of gridStep.
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    axisY_->setTickInterval(scale_.gridStep); // never 0: the axis would make ticks without end
    axisY_->setRange(0, scale_.maxY);
    axisY_->setGridLinePen(QPen(theme.styles.gridLine, 1));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    // The anchor series has no pen; its two points, set in setRanges, span the x range at y 0 so
    // that mapToPosition has a series attached to both axes even when there is no data.
    anchorSeries_->setPen(Qt::NoPen);
    chart->addSeries(anchorSeries_);
    anchorSeries_->attachAxis(axisX_);
    anchorSeries_->attachAxis(axisY_);
    setChart(chart);
    callout_->setObjectName(QStringLiteral("chartCallout"));
    callout_->setAlignment(Qt::AlignCenter);
    applyTextStyle(callout_, theme, theme.styles.calloutText);
    // The call-out lets mouse events through, so moving over it still reaches mouseMoveEvent and
    // the item under it.
    callout_->setAttribute(Qt::WA_TransparentForMouseEvents);
    callout_->hide();
}

void RevenueChartView::setRanges(ChartScale scale, double xMin, double xMax) {
    scale_ = scale;
    // One tick while the range changes, so no step makes thousands of them on the way.
    axisY_->setTickInterval(std::max(scale.maxY, axisY_->max()));
    axisY_->setRange(0, scale.maxY);
    axisY_->setTickInterval(scale.gridStep);
    if (xMin == xMax) { // one item: keep it in the middle of the plot
        xMin -= 0.5;
        xMax += 0.5;
    }
    axisX_->setRange(xMin, xMax);
    // Keeps the anchor series spanning the full new x range at y 0.
    anchorSeries_->replace(QList<QPointF>{{xMin, 0}, {xMax, 0}});
    // Item positions have moved, so any call-out shown would point at the wrong place.
    hideCallout();
    viewport()->update();
}

QRectF RevenueChartView::plotRect() const {
    return chart()->plotArea();
}

QPointF RevenueChartView::toView(QPointF value) const {
    // Maps a data value through the anchor series into scene coordinates, then into the view's
    // own, the coordinates hit tests and the call-out use.
    return mapFromScene(chart()->mapToPosition(value, anchorSeries_));
}

void RevenueChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    const QSizeF size = chart()->size();
    // The plot area is fixed by pixel gaps, not by the chart's layout; the height reserves
    // bottomLabelHeight_ for each subclass's labels. Example: a view 400 wide gets a plot 400 − 50
    // − 8 − 12 = 330 wide; the max with 1 keeps the size positive on a tiny view.
    chart()->setPlotArea(QRectF(kLabelWidth + kLabelGap, kTopGap,
                                std::max<qreal>(size.width() - kLabelWidth - kLabelGap - kRightGap, 1),
                                std::max<qreal>(size.height() - kTopGap - bottomLabelHeight_, 1)));
}

void RevenueChartView::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const AppTheme& theme = getLightTheme();
    const QRectF plot = plotRect();
    painter->save();
    painter->setPen(QPen(theme.styles.plotFrame, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(plot);
    painter->setFont(axisFont(theme));
    painter->setPen(theme.styles.axisText.color);
    const QFontMetricsF metrics(painter->font());
    // The 1e-9 lets a quotient that rounding left just under a whole number still count that top
    // label.
    const int count = int(std::floor(scale_.maxY / scale_.labelStep + 1e-9));
    // At most 1001 labels are painted, whatever the scale.
    for (int i = 0; i <= count && i <= 1000; ++i) {
        const double value = i * scale_.labelStep;
        // Values map linearly up from the plot's bottom: maxY lands on the plot's top edge.
        const qreal y = plot.bottom() - plot.height() * value / scale_.maxY;
        // Each label is right-aligned in the 50-wide column that ends kLabelGap left of the plot
        // and is centred vertically on its value.
        const QRectF box(plot.left() - kLabelGap - kLabelWidth, y - metrics.height() / 2, kLabelWidth,
                         metrics.height());
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, axisLabel(value));
    }
    painter->restore();
}

QString RevenueChartView::calloutText() const {
    return callout_->isVisible() ? callout_->text() : QString();
}

void RevenueChartView::showCallout(QPointF anchor, const QString& text, int horizontalPadding) {
    // The padding inside the line.
    const int edge = callout_->surface().borderWidth;
    // Every side gets the border's width on top of the padding, so the text never sits on the
    // frame.
    callout_->setContentsMargins(horizontalPadding + edge, 8 + edge, horizontalPadding + edge, 8 + edge);
    // Wrapped only when a line is wider than the call-out's 120.
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetricsF(callout_->font()).horizontalAdvance(line));
    callout_->setWordWrap(widest > 120);
    // The 2 extra pixels on top of the 120 and both paddings leave room for the line a wrapped
    // text needs.
    callout_->setMaximumWidth(120 + 2 * horizontalPadding + 2);
    callout_->setText(text);
    callout_->adjustSize();
    const QSize size = callout_->size();
    // Centred over the anchor, with its bottom kCalloutMargin above it.
    QPoint top(qRound(anchor.x() - size.width() / 2.0), qRound(anchor.y() - size.height() - kCalloutMargin));
    // Clamped to stay inside the view horizontally; the max with 0 keeps the range valid when the
    // call-out is wider than the view. Only the top edge is clamped vertically.
    top.setX(std::clamp(top.x(), 0, std::max(width() - size.width(), 0)));
    top.setY(std::max(top.y(), 0));
    callout_->move(top);
    // Raised so it is painted over the chart's viewport.
    callout_->raise();
    callout_->show();
}

void RevenueChartView::hideCallout() {
    callout_->hide();
}

bool RevenueChartView::hoverAt(QPointF point) {
    const auto [text, anchor] = itemAt(point);
    // Empty text means no item is near the point.
    if (text.isEmpty()) {
        hideCallout();
        return false;
    }
    showCallout(anchor, text, calloutPadding());
    return true;
}

void RevenueChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    // The base class handles the event first; then the call-out follows the pointer.
    hoverAt(event->position());
}

void RevenueChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    hideCallout();
}

// 32 pixels are kept under the plot for the day numbers.
SalesTrendChart::SalesTrendChart(QWidget* parent)
    : RevenueChartView(32, parent)
    , line_(new QLineSeries)
    , base_(new QLineSeries(this)) {
    setObjectName(QStringLiteral("salesTrendChart"));
    const AppTheme& theme = getLightTheme();
    const QColor primary = theme.colorScheme.primary;
    auto* upper = new QLineSeries(this);
    // The area spans between upper and base_, both of which are filled from line_ in the handler
    // below.
    auto* area = new QAreaSeries(upper, base_);
    area->setObjectName(QStringLiteral("trendArea"));
    QLinearGradient fill(0, 0, 0, 1);
    // With ObjectBoundingMode the 0-to-1 gradient runs from the area's top to its bottom, whatever
    // its size.
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, withAlpha(primary, theme.styles.areaTopOpacity));
    fill.setColorAt(1, withAlpha(primary, theme.styles.areaBottomOpacity));
    area->setBrush(fill);
    area->setPen(Qt::NoPen);
    chart()->addSeries(area);
    area->attachAxis(axisX_);
    area->attachAxis(axisY_);
    QPen pen(primary, 4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    line_->setPen(pen);
    // Added after the area, so the line is drawn over the fill.
    chart()->addSeries(line_);
    line_->attachAxis(axisX_);
    line_->attachAxis(axisY_);
    // Each replace on line_ copies the curve into the area's upper edge and builds a floor at y 0
    // with the same x values, so the fill always reaches down to the axis under the curve.
    connect(line_, &QLineSeries::pointsReplaced, this, [this, upper] {
        upper->replace(line_->points());
        QList<QPointF> floor;
        for (const QPointF& p : line_->points())
            floor << QPointF(p.x(), 0);
        base_->replace(floor);
    });
}

void SalesTrendChart::setData(const TrendChartData& data) {
    data_ = data;
    // The x range comes from firstDay and lastDay, not from the days that have data.
    setRanges(data.scale, double(data.firstDay), double(data.lastDay));
    QList<QPointF> points;
    for (const DailySale& day : data.days)
        points << QPointF(double(day.day), double(day.totalSale));
    // Only the drawn line is smoothed; the dots and the hit test use the raw day totals.
    QList<QPointF> curve = smoothed(points);
    for (QPointF& p : curve) // a bend never dips under the axis
        p.setY(std::max<qreal>(p.y(), 0));
    line_->replace(curve);
}

QList<qint64> SalesTrendChart::labelledDays() const {
    QList<qint64> days;
    if (data_.days.isEmpty())
        return days;
    // Every day that has data, thinned to every n-th when the numbers would run into each other.
    const QFontMetricsF metrics(axisFont(getLightTheme()));
    // A span of at least one day keeps a single-day month from dividing by zero.
    const qreal span = std::max<qreal>(double(data_.lastDay - data_.firstDay), 1);
    const qreal perDay = plotRect().width() / span;
    // The space a label needs is two digits plus 6 pixels.
    const qreal needed = metrics.horizontalAdvance(QStringLiteral("00")) + 6;
    // Example: a 330-pixel plot over a 29-day span gives about 11.4 pixels a day; if a label needs
    // 20, every = ceil(20 / 11.4) = 2. The 0.01 floor keeps a zero-width plot from dividing by
    // zero.
    const qint64 every = perDay >= needed ? 1 : qint64(std::ceil(needed / std::max<qreal>(perDay, 0.01)));
    for (const DailySale& day : data_.days)
        if ((day.day - data_.firstDay) % every == 0 && (days.isEmpty() || days.last() != day.day))
            days << day.day;
    return days;
}

void SalesTrendChart::drawForeground(QPainter* painter, const QRectF& rect) {
    RevenueChartView::drawForeground(painter, rect);
    const AppTheme& theme = getLightTheme();
    const QRectF plot = plotRect();
    painter->save();
    painter->setPen(QPen(theme.colorScheme.primary, 2));
    painter->setBrush(theme.styles.chartDot);
    for (const DailySale& day : data_.days) {
        // A dot of radius 4 on every day's raw total, mapped through line_.
        const QPointF at = chart()->mapToPosition(QPointF(double(day.day), double(day.totalSale)), line_);
        painter->drawEllipse(at, 4, 4);
    }
    painter->setFont(axisFont(theme));
    painter->setPen(theme.styles.axisText.color);
    for (qint64 day : labelledDays()) {
        const QPointF at = chart()->mapToPosition(QPointF(double(day), 0), line_);
        // Each number is centred in a 40-wide box 4 pixels below the plot.
        painter->drawText(QRectF(at.x() - 20, plot.bottom() + 4, 40, bottomLabelHeight_ - 4),
                          Qt::AlignHCenter | Qt::AlignTop, QString::number(day));
    }
    painter->restore();
}

std::pair<QString, QPointF> SalesTrendChart::itemAt(QPointF point) const {
    // Only horizontal distance counts, within 24 pixels; the nearest day wins, and on a tie the
    // earlier one stays.
    qreal best = 24;
    std::pair<QString, QPointF> found;
    for (const DailySale& day : data_.days) {
        const QPointF at = toView(QPointF(double(day.day), double(day.totalSale)));
        const qreal distance = std::abs(at.x() - point.x());
        if (distance < best) {
            best = distance;
            found = {AppStrings::restaurantRevenueDayLabel() + QLatin1Char(' ') + QString::number(day.day) +
                         QLatin1Char('\n') + formatCurrency(day.totalSale),
                     at};
        }
    }
    return found;
}

TopFoodsChart::TopFoodsChart(QWidget* parent)
    : RevenueChartView(64 + 8, parent) {
    setObjectName(QStringLiteral("topFoodsChart"));
}

void TopFoodsChart::setFoods(const QList<TopSaleFood>& visibleFoods,
                             std::function<QColor(const QString&)> colorOf) {
    foods_ = visibleFoods;
    colors_.clear();
    // One colour is looked up for each food, in order, so colors_[i] always belongs to foods_[i].
    for (const TopSaleFood& food : foods_)
        colors_ << colorOf(food.food);
    // Each slot i sits at the centre of a one-unit cell: three foods give −0.5 to 2.5, and an
    // empty list gives −0.5 to 0.5.
    setRanges(chartScale(largestSale(foods_)), -0.5, std::max<double>(double(foods_.size()) - 0.5, 0.5));
}

double TopFoodsChart::slotOf(int index) const {
    // The chart itself reads left to right; the legend takes the app's direction.
    return QGuiApplication::isRightToLeft() ? double(foods_.size() - 1 - index) : double(index);
}

QRectF TopFoodsChart::barRect(int index) const {
    // An index outside the list gives an empty rectangle.
    if (index < 0 || index >= foods_.size())
        return {};
    // The bar's top is clamped between 0 and maxY, so a sale above the scale ends at the plot's
    // top.
    const double top = std::min(double(foods_[index].totalSale), scale().maxY);
    const QPointF from = toView(QPointF(slotOf(index), 0));
    const QPointF to = toView(QPointF(slotOf(index), std::max(top, 0.0)));
    return QRectF(from.x() - kBarWidth / 2, to.y(), kBarWidth, from.y() - to.y());
}

void TopFoodsChart::drawForeground(QPainter* painter, const QRectF& rect) {
    RevenueChartView::drawForeground(painter, rect);
    const AppTheme& theme = getLightTheme();
    const QRectF plot = plotRect();
    painter->save();
    painter->setPen(Qt::NoPen);
    const QFont font = axisFont(theme);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const qreal width = nameWidth();
    const QStringList names = barNames();
    for (int i = 0; i < foods_.size(); ++i) {
        const double slot = slotOf(i);
        const QPointF base = chart()->mapToPosition(QPointF(slot, 0), anchorSeries_);
        const QPointF full = chart()->mapToPosition(QPointF(slot, scale().maxY), anchorSeries_);
        const QPointF top = chart()->mapToPosition(
            QPointF(slot, std::clamp(double(foods_[i].totalSale), 0.0, scale().maxY)), anchorSeries_);
        auto roundedTop = [&](qreal y) {
            QPainterPath path;
            const QRectF bar(base.x() - kBarWidth / 2, y, kBarWidth, base.y() - y);
            // The corner radius never exceeds the bar's height, so a short bar's corners cannot
            // overshoot its base.
            const qreal r = std::min<qreal>(kBarRadius, bar.height());
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            // Each corner is a quadratic curve using the sharp corner as its control point.
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            return path;
        };
        // The pale ground bar is painted at full height first; the coloured bar goes over it.
        painter->setBrush(withAlpha(colors_[i], theme.styles.barGroundOpacity));
        painter->drawPath(roundedTop(full.y()));
        // The coloured bar is painted only when it is more than half a pixel tall, so a zero sale
        // shows the ground bar alone.
        if (base.y() - top.y() > 0.5) {
            painter->setBrush(colors_[i]);
            painter->drawPath(roundedTop(top.y()));
        }
        const QString text = names[i];
        painter->setPen(theme.styles.barLabel);
        // The name's box is nameWidth wide, two lines plus 2 pixels tall, and 8 pixels below the
        // plot.
        QRectF box(base.x() - width / 2, plot.bottom() + 8, width, metrics.height() * 2 + 2);
        // Shifted to stay within the width of the painted rectangle, so the names at either end
        // are not cut off.
        box.moveLeft(std::clamp<qreal>(box.left(), 0, std::max<qreal>(rect.width() - box.width(), 0)));
        // Each name in its own direction: the ellipsis ends a Latin name on its right even in a
        // right-to-left app, and a Dari one on its left.
        painter->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
        // The pen is cleared again so the next bar's shapes get no outline.
        painter->setPen(Qt::NoPen);
    }
    painter->restore();
}

// Each bar's own slot less a gap, so that neighbouring names never touch.
qreal TopFoodsChart::nameWidth() const {
    // With no foods the whole plot width counts as one slot.
    const qreal slot = foods_.isEmpty() ? plotRect().width() : plotRect().width() / foods_.size();
    // Six pixels less than the slot, but never under half of it: a 100-pixel slot gives 94, an
    // 8-pixel slot gives 4.
    return std::max(slot - 6, slot / 2);
}

// Every bar is named: in two lines broken between words, a line too long cut with an ellipsis, and
// at least the ellipsis where not even a letter fits.
QStringList TopFoodsChart::barNames() const {
    const QFontMetricsF metrics(axisFont(getLightTheme()));
    const qreal width = nameWidth();
    QStringList names;
    for (const TopSaleFood& food : foods_) {
        QStringList lines = twoLines(outsideText(food.food), metrics, width).split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.isEmpty())
                line = QString(QChar(0x2026));
        names << lines.join(QLatin1Char('\n'));
    }
    return names;
}

std::pair<QString, QPointF> TopFoodsChart::itemAt(QPointF point) const {
    for (int i = 0; i < foods_.size(); ++i) {
        const QPointF base = toView(QPointF(slotOf(i), 0));
        const QPointF full = toView(QPointF(slotOf(i), scale().maxY));
        // The hit area is the full-height bar, pale ground included, widened by 4 pixels on every
        // side; the first food in list order that matches wins.
        if (std::abs(point.x() - base.x()) <= kBarWidth / 2 + 4 && point.y() >= full.y() - 4 &&
            point.y() <= base.y() + 4) {
            const QRectF bar = barRect(i);
            return {outsideText(foods_[i].food) + QLatin1Char('\n') + formatCurrency(foods_[i].totalSale),
                    QPointF(bar.center().x(), bar.top())};
        }
    }
    return {};
}

} // namespace orvane
