/*
 * Paints a QProgressBar as two theme surfaces: the whole track, then the filled part. fillRect
 * clamps the value to the range and picks the side to grow from.
 */
#include "presentation/components/meter_bar.h"

#include "presentation/components/surface_box.h"

#include <QPainter>

namespace orvane {

MeterBar::MeterBar(const SurfaceStyle& track, const SurfaceStyle& fill, QWidget* parent)
    : QProgressBar(parent)
    , track_(track)
    , fill_(fill) {
    setTextVisible(false);
}

QRect MeterBar::fillRect() const {
    // 64-bit arithmetic so maximum minus minimum cannot overflow int.
    const qint64 span = qint64(maximum()) - minimum();
    // A zero or reversed range, or a value at or below minimum, gives no fill.
    if (span <= 0 || value() <= minimum())
        return {};
    const qint64 done = qint64(qMin(value(), maximum())) - minimum();
    // For example, a width of 200 with range 0 to 100 and a value of 30 gives 200 * 30 / 100 = 60.
    const int width = int(rect().width() * done / span);
    // Right-to-left layout and inverted appearance each flip the side, so both together grow from
    // the left.
    const bool fromRight = (layoutDirection() == Qt::RightToLeft) != invertedAppearance();
    // QRect::right() is inclusive, so +1 makes the fill end flush with the right edge.
    return QRect(fromRight ? rect().right() + 1 - width : rect().left(), rect().top(), width,
                 rect().height());
}

void MeterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), track_);
    if (const QRect filled = fillRect(); !filled.isEmpty())
        paintSurface(painter, QRectF(filled), fill_);
}

} // namespace orvane
