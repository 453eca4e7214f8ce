#pragma once

#include <presentation/themes/app_theme.h>

#include <QColor>
#include <QImage>
#include <QWidget>

namespace testsupport {

// The WCAG contrast of a widget's text as it is drawn: its background (the colour at backdrop, a
// point clear of any text) against the pixel that differs from it most. Antialiasing lightens thin
// strokes, so this is what a reader sees, not what the style sheet names.
struct DrawnContrast {
    QColor ink;
    QColor background;
    double ratio = 1.0;
};

inline DrawnContrast drawnContrast(const QImage& image, QPoint backdrop) {
    DrawnContrast drawn;
    drawn.background = image.pixelColor(backdrop);
    drawn.ink = drawn.background;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double ratio = orvane::contrastRatio(image.pixelColor(x, y), drawn.background);
            if (ratio > drawn.ratio) {
                drawn.ratio = ratio;
                drawn.ink = image.pixelColor(x, y);
            }
        }
    }
    return drawn;
}

// The same for a widget as its window draws it, backdrop in the widget's coordinates: a label without
// a background of its own is grabbed over what lies under it.
inline DrawnContrast drawnContrast(QWidget* widget, QPoint backdrop) {
    QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return drawnContrast(window->grab(area).toImage(), backdrop);
}

// The share of a widget's pixels, as its window draws it, within a contrast of 1.1 of color: near
// 1 for a button filled with it, near 0 for a text button writing its label in it.
inline double fillShare(QWidget* widget, const QColor& color) {
    QWidget* window = widget->window();
    const QImage image = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
    int filled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            filled += orvane::contrastRatio(image.pixelColor(x, y), color) < 1.1 ? 1 : 0;
    return image.isNull() ? 0.0 : double(filled) / (image.width() * image.height());
}

// Whether yes is drawn filled with color beside no, a text button in it; why tells the shares.
inline bool filledBesideText(QWidget* yes, QWidget* no, const QColor& color, QString* why) {
    const double filled = fillShare(yes, color);
    const double text = fillShare(no, color);
    *why = QStringLiteral("yes %1 filled, no %2").arg(filled).arg(text);
    return filled > 0.6 && text < 0.2;
}

} // namespace testsupport
