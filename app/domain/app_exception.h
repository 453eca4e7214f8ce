#pragma once

#include <QString>

#include <stdexcept>

namespace orvane {

// What kind of failure a repository met, for the state holders that act on it. Decide by the
// kind, never by comparing texts: a text changes with the language and two keys may share one.
enum class AppErrorKind {
    generic,
    invalidUserType, // the service refused the account's role (403)
    notFound,
    alreadyAdded,
};

// A failure whose message is a translated text, ready to be shown: what repositories raise, so
// that a state holder can publish it.
class AppException : public std::runtime_error {
public:
    explicit AppException(QString message, AppErrorKind kind = AppErrorKind::generic)
        : std::runtime_error(message.toStdString())
        , message_(std::move(message))
        , kind_(kind) {}
    const QString& message() const { return message_; }
    AppErrorKind kind() const { return kind_; }

private:
    QString message_;
    AppErrorKind kind_;
};

} // namespace orvane
