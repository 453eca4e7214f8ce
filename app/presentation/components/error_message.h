#pragma once

#include <QWidget>

namespace orvane {

// An inline error line: a filled error icon and the message in the error colour. An empty message
// shows nothing and takes no room; the line fades in over 300 ms when first shown.
class ErrorMessage : public QWidget {
    Q_OBJECT
public:
    explicit ErrorMessage(const QString& message, QWidget* parent = nullptr);
    static constexpr int kFadeMs = 300;
};

} // namespace orvane
