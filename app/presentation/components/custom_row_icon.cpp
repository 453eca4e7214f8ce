/*
 * Paints a toggle pill by hand, with the label held as the button's text and the icon and selected
 * flag in members. sizeHint and paintEvent measure with the same label font, so the drawn text
 * fits the width the hint asked for.
 */
#include "presentation/components/custom_row_icon.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {
constexpr int kIcon = 20;
constexpr int kPadH = 14;
constexpr int kGap = 8;
constexpr int kHeight = 40;
} // namespace

CustomRowIcon::CustomRowIcon(const QString& label, kit::Glyph icon, bool isSelected,
                             std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent)
    , icon_(icon)
    , selected_(isSelected) {
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [run = std::move(onTap)] { run(); });
}

void CustomRowIcon::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QFont CustomRowIcon::labelFont() const {
    const AppTheme& theme = getLightTheme();
    return theme.font(theme.styles.toggleLabel);
}

QSize CustomRowIcon::sizeHint() const {
    // Padding on both sides, icon, gap and text, plus one pixel: a 200-pixel label gives
    // 28+20+8+200+1 = 257.
    const int natural = kPadH * 2 + kIcon + kGap + QFontMetrics(labelFont()).horizontalAdvance(text()) + 1;
    const QWidget* w = window();
    // Only a separate window with a width gives a cap; when the widget is its own window, or its
    // window has no width yet, the natural width stands.
    const int cap = w && w != this && w->width() > 0 ? int(w->width() * 0.45) : natural;
    // In a 400-wide window the cap is 180, so 257 becomes 180; in an 80-wide window the cap of 36
    // is raised to 48, room for the icon alone.
    return {qMin(natural, qMax(cap, kPadH * 2 + kIcon)), kHeight};
}

QSize CustomRowIcon::minimumSizeHint() const {
    return {kPadH * 2 + kIcon, kHeight};
}

void CustomRowIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = getLightTheme();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    painter.fillPath(pill, selected_ ? theme.colorScheme.primary : theme.styles.toggleIdle);
    const QColor ink = selected_ ? theme.colorScheme.onPrimary : theme.colorScheme.onSurface;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconX = rtl ? width() - kPadH - kIcon : kPadH;
    painter.drawPixmap(iconX, (height() - kIcon) / 2, kit::glyphPixmap(icon_, kIcon, ink));
    const int textWidth = width() - 2 * kPadH - kIcon - kGap;
    // At the 48-pixel minimum the text width is 48-56 = -8, so only the icon is drawn.
    if (textWidth <= 0)
        return;
    painter.setFont(labelFont());
    painter.setPen(ink);
    const QString shown = QFontMetrics(labelFont()).elidedText(text(), Qt::ElideRight, textWidth);
    const QRect textRect(rtl ? kPadH : kPadH + kIcon + kGap, 0, textWidth, height());
    painter.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}

} // namespace orvane
