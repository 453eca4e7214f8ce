#pragma once

#include "kit/gui/widgets/glyph.h"

#include <QColor>
#include <QString>

class QWidget;

namespace kit {

struct ToastStyle {
    QColor background;
    QColor foreground{Qt::white};
    QColor border{Qt::transparent}; // a hairline round a toast as light as the page
    Glyph icon = Glyph::Info;
    int durationMs = 2000;
    bool atBottom = false; // at the bottom of the window rather than the top
};

// A short message at the top (or the bottom) of the window; it lets taps through and goes by itself. A new
// toast replaces the one showing in the same window. Without a window nothing is shown.
class Toast {
public:
    static void show(QWidget* context, const QString& message, const ToastStyle& style);
    // The toast showing in context's window, or null.
    static QWidget* current(QWidget* context);
};

} // namespace kit
