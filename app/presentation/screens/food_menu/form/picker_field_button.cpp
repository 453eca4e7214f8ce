/*
 * Draws a button entirely by hand from the theme's picker-field style: a rounded surface, an
 * optional icon at the leading edge and the text elided to fit. sizeHint and paintEvent read the
 * same style, so the measured size and the painted layout use the same padding, icon size and
 * spacing.
 */
#include "presentation/screens/food_menu/form/picker_field_button.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>

#include <algorithm>

namespace orvane {

PickerFieldButton::PickerFieldButton(QWidget* parent)
    : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const AppTheme& theme = getLightTheme();
    const ButtonStyle& look = theme.styles.pickerField;
    setFont(theme.font(look.text));
    setIconSize(QSize(look.iconSize, look.iconSize));
}

QSize PickerFieldButton::sizeHint() const {
    const ButtonStyle& look = getLightTheme().styles.pickerField;
    const QFontMetrics metrics(font());
    // Icon room counts only when an icon is set; a 20-pixel icon with 8 spacing adds 28.
    const int iconRoom = icon().isNull() ? 0 : look.iconSize + look.spacing;
    // The height is the tallest of the text, the icon and the style's minimum, before padding is
    // added.
    const int height = std::max({metrics.height(), look.iconSize, look.minHeight});
    return {metrics.horizontalAdvance(text()) + iconRoom + look.padding.left() + look.padding.right(),
            height + look.padding.top() + look.padding.bottom()};
}

void PickerFieldButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ButtonStyle& look = getLightTheme().styles.pickerField;
    paintSurface(painter, QRectF(rect()),
                 SurfaceStyle{look.fill, look.border, look.borderWidth, look.radius});
    QRect content = rect().marginsRemoved(look.padding);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    if (!icon().isNull()) {
        QRect iconRect(0, content.top() + (content.height() - look.iconSize) / 2, look.iconSize,
                       look.iconSize);
        // In right to left the icon sits at the right edge; the + 1 is needed because
        // QRect::right() is one less than left + width.
        iconRect.moveLeft(rightToLeft ? content.right() - look.iconSize + 1 : content.left());
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        const int room = look.iconSize + look.spacing;
        // The text area gives up the icon's room on the icon's side only.
        content.adjust(rightToLeft ? 0 : room, 0, rightToLeft ? -room : 0, 0);
    }
    painter.setPen(look.text.color);
    // Text wider than the remaining room is cut with an ellipsis at its end.
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, content.width());
    // The painter takes the widget's direction: the leading side is mirrored in right to left.
    painter.drawText(content, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace orvane
