/*
 * Cross-fades a QStackedWidget's page change. It grabs a picture of the old page, switches the
 * stack at once, then paints that picture over it with falling opacity in a short-lived overlay.
 * switchTo is the only way to create one. The overlay sits in the stack's parent, lets mouse
 * events pass through, and hides and deletes itself when its animation finishes.
 */
#include "presentation/screens/restaurant_revenue/card_fade.h"

#include <QEasingCurve>
#include <QPainter>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace orvane {

CardFade::CardFade(QStackedWidget* stack, QPixmap leaving)
    : QWidget(stack->parentWidget())
    , leaving_(std::move(leaving))
    , animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("cardFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The overlay sits at the stack's top-left and takes the picture's device-independent size, so
    // a high-DPI grab does not come out larger.
    setGeometry(QRect(stack->geometry().topLeft(), leaving_.deviceIndependentSize().toSize()));
    animation_->setObjectName(QStringLiteral("cardFadeAnimation"));
    animation_->setDuration(kFadeMs);
    // The old card's share: 1 - out(t) is in(1 - t), and the new card shows through as out(t).
    animation_->setStartValue(1.0);
    animation_->setEndValue(0.0);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toReal();
        update();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
}

void CardFade::switchTo(QStackedWidget* stack, int index, const std::function<void()>& fit) {
    QWidget* host = stack->parentWidget();
    for (CardFade* running : host->findChildren<CardFade*>(Qt::FindDirectChildrenOnly))
        running->animation_->setCurrentTime(kFadeMs);
    // An unchanged index or a hidden stack gets no fade, but the switch and fit still run.
    const bool changes = index != stack->currentIndex() && stack->isVisible();
    // The grab must come before setCurrentIndex so that the picture shows the old page.
    const QPixmap leaving = changes ? stack->grab() : QPixmap();
    stack->setCurrentIndex(index);
    if (fit)
        fit();
    if (!changes)
        return;
    // The overlay is created after fit so that it reads the stack's geometry as it is once fit has
    // run.
    auto* fade = new CardFade(stack, leaving);
    fade->show();
    fade->raise();
    fade->animation_->start();
}

void CardFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.drawPixmap(0, 0, leaving_);
}

} // namespace orvane
