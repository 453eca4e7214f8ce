/*
 * Paints a field-like button entirely from a ButtonStyle: the surface first, then an icon at the
 * reading-direction start, then the text elided into what remains. The size hints use the same
 * padding, icon size and spacing as paintEvent, so the size a layout gives matches the drawing.
 */
#include "presentation/components/field_button.h"

#include "presentation/components/surface_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace orvane {

FieldButton::FieldButton(const ButtonStyle& look, QWidget* parent)
    : QAbstractButton(parent)
    , look_(look) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(getLightTheme().font(look_.text));
    if (look_.iconSize > 0)
        setIconSize(QSize(look_.iconSize, look_.iconSize));
}

// The width counts the full, unelided text plus the icon and its gap; e.g. 80 px of text, a 20 px
// icon, spacing 8 and padding 12 on each side give 80 + 28 + 24 = 132.
QSize FieldButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    int height = std::max(metrics.height(), look_.minHeight);
    if (!icon().isNull() && look_.iconSize > 0) {
        width += look_.iconSize + look_.spacing;
        height = std::max(height, look_.iconSize);
    }
    const QMargins& pad = look_.padding;
    return {width + pad.left() + pad.right(), height + pad.top() + pad.bottom()};
}

// The button may shrink to its padding and icon size alone, with paintEvent then eliding the text
// to nothing.
QSize FieldButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return {look_.padding.left() + look_.padding.right() + look_.iconSize, hint.height()};
}

void FieldButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = !isEnabled() && look_.disabledFill.isValid() ? look_.disabledFill : look_.fill;
    paintSurface(painter, QRectF(rect()), SurfaceStyle{fill, look_.border, look_.borderWidth, look_.radius});

    QRect content = rect().marginsRemoved(look_.padding);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (!icon().isNull() && look_.iconSize > 0) {
        const int top = content.top() + (content.height() - look_.iconSize) / 2;
        const int left = rightToLeft ? content.right() + 1 - look_.iconSize : content.left();
        icon().paint(&painter, QRect(left, top, look_.iconSize, look_.iconSize), Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // Right to left, a push button ends its text one pixel nearer the icon: so does this.
        const int room = look_.iconSize + look_.spacing;
        // Left to right, the content loses the icon's room on its left; right to left, its right
        // edge moves in by that room minus one.
        content.adjust(rightToLeft ? 0 : room, 0, rightToLeft ? 1 - room : 0, 0);
    }
    // Painting also stops when the icon has taken all the width.
    if (text().isEmpty() || content.width() <= 0)
        return;
    const QColor ink = !isEnabled() && look_.disabledInk.isValid() ? look_.disabledInk : look_.text.color;
    painter.setPen(ink);
    const QFontMetrics metrics(font());
    // Leading in the reading direction, as a field's text is.
    painter.drawText(content,
                     Qt::AlignVCenter | Qt::AlignAbsolute | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                     metrics.elidedText(text(), Qt::ElideRight, content.width()));
}

void FieldButton::changeEvent(QEvent* event) {
    // Enabled state and layout direction change the fill, the ink and the side paintEvent uses, so
    // both force a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace orvane
