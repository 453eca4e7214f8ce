#pragma once

#include <QString>

class QWidget;

namespace orvane {

enum class AlertType { error, success, info };

// Toast messages at the top of the window.
class AlertHelper {
public:
    // Shows message (already translated) and returns at once; a toast still showing is replaced.
    static void show(QWidget* context, const QString& message, AlertType type = AlertType::info);
};

} // namespace orvane
