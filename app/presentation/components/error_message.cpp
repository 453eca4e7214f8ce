/*
 * Builds a one-row inline error, an icon and wrapped text, that fades in once through an opacity
 * effect animated from 0 to 1; the animation starts in the constructor.
 */
#include "presentation/components/error_message.h"

#include "presentation/components/plain_label.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>

namespace orvane {

ErrorMessage::ErrorMessage(const QString& message, QWidget* parent)
    : QWidget(parent) {
    // An empty message returns before any layout or child is made, leaving a fixed 0×0 widget that
    // a layout gives no room.
    if (message.isEmpty()) {
        setFixedSize(0, 0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    const AppTheme& theme = getLightTheme();
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::ErrorFilled, 20, theme.colorScheme.error));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new PlainLabel(message, this);
    text->setObjectName(QStringLiteral("errorMessageText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    applyTextStyle(text, theme, theme.styles.errorLine);
    row->addWidget(text, 1);
    auto* effect = new QGraphicsOpacityEffect(this);
    // Opacity is 0 before the effect is attached, so the line does not show at full strength
    // before the animation's first frame.
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setObjectName(QStringLiteral("errorMessageFade"));
    fade->setDuration(kFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutCubic);
    fade->start();
}

} // namespace orvane
