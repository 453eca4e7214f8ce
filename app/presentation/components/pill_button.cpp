/*
 * Draws a theme-styled button by hand. setLook stores the style, sets the font and icon size, and
 * asks the layout again. sizeHint adds up the label run, the icon, the spacing and the padding,
 * with a floor of the minimum height. paintEvent fills the surface in the colour currentFill picks
 * for the current state, then centres the icon and the label inside the padding. Enter, leave,
 * enabled and direction changes repaint, since the fill and the mirrored layout depend on them.
 */
#include "presentation/components/pill_button.h"

#include "presentation/components/surface_box.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace orvane {

PillButton::PillButton(const ButtonStyle& look, QWidget* parent)
    : PillButton(look, QString(), parent) {}

PillButton::PillButton(const ButtonStyle& look, const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setLook(look);
}

void PillButton::setLook(const ButtonStyle& look) {
    look_ = look;
    setFont(getLightTheme().font(look_.text));
    // A look with iconSize 0 or less keeps the widget's icon size, and sizeHint and paintEvent
    // then leave the icon out.
    if (look_.iconSize > 0)
        setIconSize(QSize(look_.iconSize, look_.iconSize));
    // The size hint depends on the font, padding and icon size, so layouts must measure again.
    updateGeometry();
    update();
}

// E.g. a 50 x 17 label, a 20-pixel icon, spacing 8, minHeight 40, padding 16 left and right and 0
// above and below: the width is 50 + 20 + 8 + 32 = 110, and the height is max(17, 20) = 20, raised
// to 40.
QSize PillButton::sizeHint() const {
    const QSize run = textRun();
    int width = run.width();
    int height = run.height();
    if (!icon().isNull() && look_.iconSize > 0) {
        width += look_.iconSize + (text().isEmpty() ? 0 : look_.spacing);
        height = std::max(height, look_.iconSize);
    }
    height = std::max(height, look_.minHeight);
    const QMargins& pad = look_.padding;
    return {width + pad.left() + pad.right(), height + pad.top() + pad.bottom()};
}

QSize PillButton::textRun() const {
    // The laid-out line's box, rounded up, as a push button measures its label: a width rounded to
    // the nearest pixel can be a fraction short, and the label would be elided in its own button.
    return text().isEmpty() ? QSize(0, 0) : QFontMetrics(font()).size(0, text());
}

QSize PillButton::minimumSizeHint() const {
    // Matching sizeHint, a layout always gives the whole label room; a smaller fixed size still
    // elides in paintEvent.
    return sizeHint();
}

// Disabled wins over pressed, and pressed over hover. A missing pressed colour falls back to the
// hover one, and a missing hover colour to fill.
QColor PillButton::currentFill() const {
    const QColor hover = look_.hoverFill.isValid() ? look_.hoverFill : look_.fill;
    if (!isEnabled())
        return look_.disabledFill.isValid() ? look_.disabledFill : look_.fill;
    if (isDown())
        return look_.pressedFill.isValid() ? look_.pressedFill : hover;
    if (underMouse())
        return hover;
    return look_.fill;
}

QColor PillButton::currentInk() const {
    if (!isEnabled() && look_.disabledInk.isValid())
        return look_.disabledInk;
    return look_.text.color;
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SurfaceStyle surface{currentFill(), look_.border, look_.borderWidth, look_.radius};
    paintSurface(painter, QRectF(rect()), surface);

    const QRect content = rect().marginsRemoved(look_.padding);
    const QFontMetrics metrics(font());
    const bool hasIcon = !icon().isNull() && look_.iconSize > 0;
    const int textWidth = std::min(textRun().width(), content.width());
    const int iconRoom = hasIcon ? look_.iconSize + (text().isEmpty() ? 0 : look_.spacing) : 0;
    const int total = std::min(textWidth + iconRoom, content.width());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QColor ink = currentInk();
    painter.setPen(ink);
    if (!hasIcon) {
        painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(text(), Qt::ElideRight, content.width()));
        return;
    }
    // The run is centred as laid out left to right and mirrored in a right-to-left button, the icon
    // leading it; the label stands against the icon, as a push button draws its run.
    const int before = (content.width() - total) / 2;
    QRect iconRect(0, content.top() + (content.height() - look_.iconSize) / 2, look_.iconSize,
                   look_.iconSize);
    QRect textRect;
    if (rightToLeft) {
        iconRect.moveLeft(content.right() + 1 - before - look_.iconSize);
        textRect = QRect(QPoint(content.left(), content.top()),
                         QPoint(iconRect.left() - look_.spacing, content.bottom()));
    } else {
        iconRect.moveLeft(content.left() + before);
        textRect = QRect(QPoint(iconRect.right() + 1 + look_.spacing, content.top()), content.bottomRight());
    }
    icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!text().isEmpty()) {
        const Qt::Alignment side = rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        // AlignAbsolute keeps AlignRight on the right in a right-to-left button. The label is
        // elided to the smaller of its own run and the room left.
        painter.drawText(textRect, side | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(text(), Qt::ElideRight, std::min(textWidth, textRect.width())));
    }
}

void PillButton::enterEvent(QEnterEvent* event) {
    update();
    QAbstractButton::enterEvent(event);
}

void PillButton::leaveEvent(QEvent* event) {
    update();
    QAbstractButton::leaveEvent(event);
}

void PillButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange)
        update();
    QAbstractButton::changeEvent(event);
}

} // namespace orvane
