/*
 * Draws a raised button with its icon before its label, in fixed background and foreground
 * colours. The constructor sets a bold 14-pixel font, a soft drop shadow and the optional click
 * callback. sizeHint measures the icon and label plus padding. paintEvent hands a button option
 * and a rounded surface to paintIconBesideLabel.
 */
#include "presentation/components/order/order_action_button.h"

#include "presentation/components/app_elevated_button.h"

#include <QGraphicsDropShadowEffect>
#include <QStyleOptionButton>

#include <algorithm>

namespace orvane {

OrderActionButton::OrderActionButton(Params params, QWidget* parent)
    : QAbstractButton(parent)
    , background_(params.backgroundColor)
    , foreground_(params.foregroundColor) {
    setObjectName(QStringLiteral("orderActionButton"));
    setIcon(kit::glyphIcon(params.icon, params.foregroundColor));
    setText(params.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setIconSize(QSize(20, 20));
    QFont font; // the size and weight alone: the family follows the app's
    font.setPixelSize(14);
    font.setBold(true);
    setFont(font);
    auto* shadow = new QGraphicsDropShadowEffect(this); // elevation 2
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    if (params.onPressed)
        connect(this, &QAbstractButton::clicked, this, [run = std::move(params.onPressed)] { run(); });
}

QSize OrderActionButton::sizeHint() const {
    // Polishing first makes fontMetrics reflect the final font.
    ensurePolished();
    const QSize label = fontMetrics().size(Qt::TextShowMnemonic, text());
    const QSize icon = iconSize();
    const int width = icon.width() + 4 + label.width();
    const int height = std::max({24, icon.height(), label.height()});
    // With a 20 icon, the 4 gap and an 80 label, the width is 104 + 32 = 136. The height is
    // max(24, 20, label height) + 24.
    return QSize(width + 2 * 16, height + 2 * 12);
}

void OrderActionButton::paintEvent(QPaintEvent*) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();
    // The stored background fills a surface with corners of 8, and the foreground colours the
    // label.
    paintIconBesideLabel(*this, option, SurfaceStyle{background_, {}, 0, 8}, foreground_);
}

} // namespace orvane
