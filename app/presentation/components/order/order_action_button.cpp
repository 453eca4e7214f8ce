#include "presentation/components/order/order_action_button.h"

#include "presentation/components/app_elevated_button.h"

#include <QGraphicsDropShadowEffect>
#include <QStyleOptionButton>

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
                       " padding: 12px 16px; font-size: 14px; font-weight: bold; min-height: 24px; }")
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
    QStyleOptionButton option;
    initStyleOption(&option);
    paintIconBesideLabel(*this, option, foreground_);
}

} // namespace orvane
