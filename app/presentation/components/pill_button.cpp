#include "presentation/components/pill_button.h"

#include "presentation/components/surface_box.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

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
    if (look_.iconSize > 0)
        setIconSize(QSize(look_.iconSize, look_.iconSize));
    updateGeometry();
    update();
}

QSize PillButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Rounded up, as a style measures a label.
    int width = text().isEmpty() ? 0 : int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    int height = text().isEmpty() ? 0 : metrics.height();
    if (!icon().isNull() && look_.iconSize > 0) {
        width += look_.iconSize + (text().isEmpty() ? 0 : look_.spacing);
        height = std::max(height, look_.iconSize);
    }
    height = std::max(height, look_.minHeight);
    const QMargins& pad = look_.padding;
    return {width + pad.left() + pad.right(), height + pad.top() + pad.bottom()};
}

QSize PillButton::minimumSizeHint() const {
    return sizeHint();
}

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
    // Whole pixels, rounded up: a label measured a fraction short would lose its last letters.
    const int advance = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    const int textWidth = text().isEmpty() ? 0 : std::min(advance, content.width());
    const int iconRoom = hasIcon ? look_.iconSize + (text().isEmpty() ? 0 : look_.spacing) : 0;
    const int total = std::min(textWidth + iconRoom, content.width());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // The run is centred; the icon leads it in the reading direction.
    int x = content.left() + (content.width() - total) / 2;
    QRect iconRect;
    QRect textRect;
    if (rightToLeft) {
        textRect = QRect(x, content.top(), total - iconRoom, content.height());
        iconRect = QRect(x + total - look_.iconSize, 0, look_.iconSize, look_.iconSize);
    } else {
        iconRect = QRect(x, 0, look_.iconSize, look_.iconSize);
        textRect = QRect(x + iconRoom, content.top(), total - iconRoom, content.height());
    }
    const QColor ink = currentInk();
    if (hasIcon) {
        iconRect.moveTop(content.top() + (content.height() - look_.iconSize) / 2);
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (!text().isEmpty()) {
        painter.setPen(ink);
        // A label alone is centred on the whole content, as a style centres it.
        const QRect labelRect = hasIcon ? textRect : content;
        painter.drawText(labelRect, Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(text(), Qt::ElideRight, labelRect.width()));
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
