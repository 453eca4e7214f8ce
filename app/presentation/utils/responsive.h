#pragma once

class QWidget;

namespace orvane {

// Window-width classes, read from the logical width of the context's window.
class Responsive {
public:
    static bool isMobile(const QWidget* context);       // at most 599
    static bool isMediumScreen(const QWidget* context); // at least 950
    static int windowWidth(const QWidget* context);     // 0 without a context
};

} // namespace orvane
