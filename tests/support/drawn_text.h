#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSet>
#include <QWidget>

#include <optional>

namespace testsupport {

// One run of text as the painter drew it: its characters in logical order, the left end of its
// baseline in the drawn widget's coordinates, its width and whether its glyphs run right to left.
// The layout hands the painter one run per bidi level and script, in the order they stand.
struct DrawnRun {
    QString text;
    QFont font;
    QPointF baseline;
    qreal width = 0;
    bool rightToLeft = false;
};

// A paint device that keeps the runs of text drawn on it and nothing else.
class RunRecorder : public QPaintDevice {
public:
    explicit RunRecorder(QSize size)
        : size_(size) {}
    ~RunRecorder() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<DrawnRun>& runs() const { return engine_.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        static const QImage like(1, 1, QImage::Format_ARGB32);
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / like.logicalDpiX());
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / like.logicalDpiY());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return like.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return like.logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine : QPaintEngine {
        Engine()
            : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& changed) override {
            if (changed.state() & QPaintEngine::DirtyTransform)
                transform = changed.transform();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            runs.append({item.text(), item.font(), transform.map(at), item.width(),
                         item.renderFlags().testFlag(QTextItem::RightToLeft)});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }

        QList<DrawnRun> runs;
        QTransform transform;
    };
    QSize size_;
    mutable Engine engine_;
};

// The runs of text widget draws, its children's too.
inline QList<DrawnRun> drawnRuns(QWidget* widget) {
    RunRecorder device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.runs();
}

// Where a drawn word stands: the left and right edges of its glyphs and its baseline.
struct DrawnWord {
    qreal left = 0;
    qreal right = 0;
    qreal baseline = 0;
};

// The first drawn occurrence of word, found from the run that holds it.
inline std::optional<DrawnWord> drawnWord(const QList<DrawnRun>& runs, const QString& word) {
    for (const DrawnRun& run : runs) {
        const qsizetype at = run.text.indexOf(word);
        if (at < 0)
            continue;
        const QFontMetricsF metrics(run.font);
        const qreal before = metrics.horizontalAdvance(run.text.left(at));
        const qreal own = metrics.horizontalAdvance(word);
        const qreal left =
            run.rightToLeft ? run.baseline.x() + run.width - before - own : run.baseline.x() + before;
        return DrawnWord{left, left + own, run.baseline.y()};
    }
    return std::nullopt;
}

inline std::optional<qreal> drawnLeftOf(const QList<DrawnRun>& runs, const QString& word) {
    const std::optional<DrawnWord> found = drawnWord(runs, word);
    return found ? std::optional<qreal>(found->left) : std::nullopt;
}

// Whether a reader of direction meets a before b: on an earlier line, or earlier on the same one.
inline bool readBefore(const DrawnWord& a, const DrawnWord& b, Qt::LayoutDirection direction) {
    if (qAbs(a.baseline - b.baseline) > 1)
        return a.baseline < b.baseline;
    return direction == Qt::RightToLeft ? a.left > b.right - 1 : a.right < b.left + 1;
}

// How many lines the runs stand on.
inline int drawnLines(const QList<DrawnRun>& runs) {
    QSet<int> baselines;
    for (const DrawnRun& run : runs)
        if (!run.text.trimmed().isEmpty())
            baselines.insert(qRound(run.baseline.y()));
    return int(baselines.size());
}

// "word at x" for each run, for a failure's message.
inline QString describeRuns(const QList<DrawnRun>& runs) {
    QStringList parts;
    for (const DrawnRun& run : runs)
        parts << QStringLiteral("[%1 at %2,%3 w%4%5]")
                     .arg(run.text)
                     .arg(run.baseline.x())
                     .arg(run.baseline.y())
                     .arg(run.width)
                     .arg(run.rightToLeft ? QStringLiteral(" rtl") : QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace testsupport
