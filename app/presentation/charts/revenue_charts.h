#pragma once

#include "presentation/screens/restaurant_revenue/revenue_figures.h"

#include <QChartView>

#include <functional>

class QLineSeries;
class QValueAxis;

namespace orvane {

class SurfaceLabel;

// The frame both revenue charts share: a value axis from 0 with its own labels on the left,
// horizontal grid lines, a thin border and a call-out over the item under the pointer.
class RevenueChartView : public QChartView {
    Q_OBJECT
public:
    ChartScale scale() const { return scale_; }
    // The call-out's text while one shows, else empty.
    QString calloutText() const;
    // Shows the call-out of the item nearest to a point of the view; false when none is near.
    bool hoverAt(QPointF point);

protected:
    RevenueChartView(int bottomLabelHeight, QWidget* parent);
    void setRanges(ChartScale scale, double xMin, double xMax);
    QPointF toView(QPointF value) const;
    void showCallout(QPointF anchor, const QString& text, int horizontalPadding);
    void hideCallout();
    // The text and the view position of the item near point; empty text when none.
    virtual std::pair<QString, QPointF> itemAt(QPointF point) const = 0;
    virtual int calloutPadding() const = 0;

    void resizeEvent(QResizeEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    QRectF plotRect() const;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    QLineSeries* anchorSeries_; // holds the axes; draws nothing
    int bottomLabelHeight_;

private:
    ChartScale scale_;
    SurfaceLabel* callout_;
};

// The month's sales per day: a smoothed line with a dot on each day over a faded area.
class SalesTrendChart : public RevenueChartView {
    Q_OBJECT
public:
    explicit SalesTrendChart(QWidget* parent = nullptr);
    void setData(const TrendChartData& data);
    const TrendChartData& data() const { return data_; }
    // The day numbers that get a label under the axis, at the current width.
    QList<qint64> labelledDays() const;

protected:
    std::pair<QString, QPointF> itemAt(QPointF point) const override;
    int calloutPadding() const override { return 14; }
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    TrendChartData data_;
    QLineSeries* line_;
    QLineSeries* base_;
};

// The best-selling foods, one rounded bar each in the food's colour over a pale full-height bar.
class TopFoodsChart : public RevenueChartView {
    Q_OBJECT
public:
    explicit TopFoodsChart(QWidget* parent = nullptr);
    void setFoods(const QList<TopSaleFood>& visibleFoods, std::function<QColor(const QString&)> colorOf);
    const QList<TopSaleFood>& foods() const { return foods_; }
    // The bar of the food at a position in the list, in view coordinates.
    QRectF barRect(int index) const;
    // The names as drawn under the bars, one for every bar, lines split by '\n'.
    QStringList barNames() const;

protected:
    std::pair<QString, QPointF> itemAt(QPointF point) const override;
    int calloutPadding() const override { return 12; }
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    qreal nameWidth() const;
    // Where the food at a position in the list stands on the axis: in the legend's order, which
    // runs from the right in a right-to-left language.
    double slotOf(int index) const;

    QList<TopSaleFood> foods_;
    QList<QColor> colors_;
};

} // namespace orvane
