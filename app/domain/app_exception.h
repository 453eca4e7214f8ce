#pragma once

#include <QString>

#include <stdexcept>

namespace orvane {

// A failure whose message is a translated text, ready to be shown: what repositories raise, so
// that a state holder can store it or compare it with an AppStrings member.
class AppException : public std::runtime_error {
public:
    explicit AppException(QString message)
        : std::runtime_error(message.toStdString())
        , message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace orvane
