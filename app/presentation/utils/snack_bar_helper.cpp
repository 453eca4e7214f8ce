/*
 * Shows themed floating message bars through the messenger found for a context widget. Each kind
 * takes a background and foreground pair from the light colour scheme. It also gets an icon drawn
 * at run time in the foreground colour, and the bar's width follows the window through barWidth.
 * Errors stay four seconds; the other kinds use show's default duration.
 */
#include "presentation/utils/snack_bar_helper.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/snack_bar.h>

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace orvane {

namespace {

// Outlined glyphs, one per kind, drawn in the bar's foreground colour.
QPixmap iconFor(SnackBarType type, const QColor& color) {
    // The pixmap is 48 pixels square at device ratio 2, so painting happens in a 24-unit logical
    // grid, which all coordinates below use.
    constexpr int kSize = 24;
    constexpr qreal kScale = 2; // sharp on high-density screens too
    QPixmap pixmap(int(kSize * kScale), int(kSize * kScale));
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The circle leaves a margin of 3 in the 24 grid and is centred on (12, 12), where each mark
    // below is aligned.
    const QRectF circle(3, 3, 18, 18);
    switch (type) {
    case SnackBarType::success:
        p.drawEllipse(circle);
        p.drawPolyline(QPolygonF{QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16.5, 9)});
        break;
    case SnackBarType::error:
        p.drawEllipse(circle);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        break;
    case SnackBarType::warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 3.5);
        triangle.lineTo(21.5, 20);
        triangle.lineTo(2.5, 20);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    }
    case SnackBarType::info:
        p.drawEllipse(circle);
        p.drawPoint(QPointF(12, 7.5));
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        break;
    }
    return pixmap;
}

} // namespace

// Over 600 the bar is 500 wide; otherwise it is nine tenths of the window, rounded down. So 400
// gives 360 and 599 gives 539.
int SnackBarHelper::barWidth(int windowWidth) {
    return windowWidth > 600 ? 500 : windowWidth * 9 / 10;
}

void SnackBarHelper::show(QWidget* context, const QString& message, SnackBarType type,
                          std::chrono::milliseconds duration) {
    kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(context);
    if (!messenger)
        return;
    const AppTheme& theme = getLightTheme();
    const ColorScheme& s = theme.colorScheme;
    // Background and foreground roles of the colour scheme, in the order of SnackBarType.
    static constexpr std::pair<QColor ColorScheme::*, QColor ColorScheme::*> kLooks[] = {
        {&ColorScheme::primaryContainer, &ColorScheme::onPrimaryContainer},
        {&ColorScheme::errorContainer, &ColorScheme::onErrorContainer},
        {&ColorScheme::secondaryContainer, &ColorScheme::onSecondaryContainer},
        {&ColorScheme::surfaceContainerHighest, &ColorScheme::onSurface}};
    const auto& [background, foreground] = kLooks[int(type)];
    kit::SnackBar::Style style;
    // The roles are read through member pointers, so one table serves every kind.
    style.background = s.*background;
    style.foreground = s.*foreground;
    // The icon takes the foreground colour so it matches the message text on the same ground.
    style.icon = iconFor(type, style.foreground);
    TextStyle text = theme.textTheme.bodyMedium;
    // text is a copy of the theme's body style, so raising its weight leaves the theme untouched.
    text.weight = QFont::Medium;
    style.font = text.font(theme.fontFamily);
    messenger->showSnackBar(new kit::SnackBar(message, style, duration, &SnackBarHelper::barWidth));
}

void SnackBarHelper::showError(QWidget* context, const QString& message) {
    show(context, message, SnackBarType::error, std::chrono::seconds(4));
}

void SnackBarHelper::showSuccess(QWidget* context, const QString& message) {
    show(context, message, SnackBarType::success);
}

void SnackBarHelper::showInfo(QWidget* context, const QString& message) {
    show(context, message, SnackBarType::info);
}

void SnackBarHelper::showWarning(QWidget* context, const QString& message) {
    show(context, message, SnackBarType::warning);
}

} // namespace orvane
