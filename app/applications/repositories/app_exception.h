#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace orvane {

// A repository's failure: the translated text the user is shown.
class AppException : public std::exception {
public:
    explicit AppException(QString message)
        : message_(std::move(message))
        , what_(message_.toUtf8()) {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QByteArray what_;
};

} // namespace orvane
