#pragma once

#include <QString>

#include <chrono>

class QWidget;

namespace orvane {

enum class SnackBarType { success, error, warning, info };

// Short messages in a floating bar at the bottom of the context's window, styled by kind from the
// theme. A bar that is showing stays; a new one waits for it to close.
class SnackBarHelper {
public:
    static void show(QWidget* context, const QString& message, SnackBarType type,
                     std::chrono::milliseconds duration = std::chrono::seconds(3));
    static void showError(QWidget* context, const QString& message);   // 4 s
    static void showSuccess(QWidget* context, const QString& message); // 3 s
    static void showInfo(QWidget* context, const QString& message);    // 3 s
    static void showWarning(QWidget* context, const QString& message); // 3 s

    // 500 in a window wider than 600, else 90 % of the window's width.
    static int barWidth(int windowWidth);
};

} // namespace orvane
