/*
 * Draws a check box as a fixed-size, pill-shaped switch. It paints the track and the knob itself,
 * and knobRect gives the painter the knob's place while also exposing it.
 */
#include "presentation/components/app_switch.h"

#include "presentation/themes/app_theme.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kWidth = 44;
constexpr int kHeight = 24;
constexpr int kKnobInset = 3;

} // namespace

AppSwitch::AppSwitch(QWidget* parent)
    : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kWidth, kHeight);
}

QSize AppSwitch::sizeHint() const {
    return {kWidth, kHeight};
}

QRectF AppSwitch::knobRect() const {
    // For the 44 by 24 switch the knob is 24 − 6 = 18 pixels. Checked in a left-to-right layout, x
    // is 44 − 3 − 18 = 23; unchecked, x is 3. Right-to-left swaps the two positions.
    const qreal size = height() - 2 * kKnobInset;
    // On is towards the end of the reading direction.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atRight ? width() - kKnobInset - size : kKnobInset;
    return {x, qreal(kKnobInset), size, size};
}

void AppSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppTheme& theme = getLightTheme();
    QColor track = isChecked() ? theme.colorScheme.primary : theme.styles.switchTrackOff;
    if (!isEnabled())
        track.setAlphaF(0.4);
    painter.setBrush(track);
    // A corner radius of half the height rounds both ends fully, into a pill.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setBrush(theme.styles.switchKnob);
    painter.drawEllipse(knobRect());
}

} // namespace orvane
