/*
 * Draws a round button from one ButtonStyle kept by value: the constructor sizes the icon from it,
 * sizeHint turns icon size plus padding into the widget's size, and paintEvent paints ring, fill
 * and icon from it.
 */
#include "presentation/components/carrier/status_mark.h"

#include <QPainter>

namespace orvane {

StatusMark::StatusMark(const ButtonStyle& look, QWidget* parent)
    : QAbstractButton(parent)
    , look_(look) {
    setCursor(Qt::PointingHandCursor);
    if (look_.iconSize > 0)
        setIconSize(QSize(look_.iconSize, look_.iconSize));
}

QSize StatusMark::sizeHint() const {
    const QMargins& pad = look_.padding;
    return {look_.iconSize + pad.left() + pad.right(), look_.iconSize + pad.top() + pad.bottom()};
}

void StatusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF whole(rect());
    if (look_.border.isValid() && look_.borderWidth > 0) {
        painter.setBrush(look_.border);
        painter.drawEllipse(whole);
    }
    // With no valid ring colour the inset is zero and the fill covers the whole widget; a ring of
    // width 3 insets the fill by 3 on every side.
    const qreal ring = look_.border.isValid() ? look_.borderWidth : 0;
    painter.setBrush(look_.fill);
    painter.drawEllipse(whole.adjusted(ring, ring, -ring, -ring));
    if (icon().isNull() || look_.iconSize <= 0)
        return;
    const QRect glyph(QPoint(0, 0), QSize(look_.iconSize, look_.iconSize));
    icon().paint(&painter, glyph.translated(rect().center() - glyph.center()), Qt::AlignCenter);
}

} // namespace orvane
