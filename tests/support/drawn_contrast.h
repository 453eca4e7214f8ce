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

} // namespace testsupport
