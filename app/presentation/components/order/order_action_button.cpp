#include "presentation/components/order/order_action_button.h"

#include <QGraphicsDropShadowEffect>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace orvane {

OrderActionButton::OrderActionButton(Params params, QWidget* parent)
    : QPushButton(kit::glyphIcon(params.icon, params.foregroundColor), params.label, parent)
    , foreground_(params.foregroundColor) {
    setObjectName(QStringLiteral("orderActionButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setIconSize(QSize(20, 20));
    setStyleSheet(
        QStringLiteral("#orderActionButton { background: %1; color: %2; border: none; border-radius: 8px;"
                       " padding: 12px 16px; font-size: 14px; font-weight: bold; }")
            .arg(params.backgroundColor.name(QColor::HexArgb), params.foregroundColor.name(QColor::HexArgb)));
    auto* shadow = new QGraphicsDropShadowEffect(this); // elevation 2
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    if (params.onPressed)
        connect(this, &QPushButton::clicked, this, [run = std::move(params.onPressed)] { run(); });
}

void OrderActionButton::paintEvent(QPaintEvent*) {
    // Under its shadow effect the style sheet's own label drawing parts the icon from the label in
    // a right-to-left layout: the style draws the raised shape, the pair is drawn here, centred
    // together, the icon first in the reading direction.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    constexpr int kGap = 8;
    const QSize glyph = iconSize();
    const QFontMetrics metrics(font());
    const int textWidth =
        std::min(metrics.horizontalAdvance(text()), std::max(0, width() - glyph.width() - kGap - 8));
    const int start = (width() - (glyph.width() + kGap + textWidth)) / 2;
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const QRect iconRect(rightToLeft ? start + textWidth + kGap : start, (height() - glyph.height()) / 2,
                         glyph.width(), glyph.height());
    const QRect textRect(rightToLeft ? start : start + glyph.width() + kGap, 0, textWidth, height());
    icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(foreground_);
    painter.drawText(textRect, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, textWidth));
}

} // namespace orvane
