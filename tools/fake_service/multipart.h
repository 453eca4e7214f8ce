#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace fake {

struct FormPart {
    QString name;
    std::optional<QString> fileName; // set for a file part
    QByteArray contentType;
    QByteArray data;
};

// The parts of a multipart/form-data body; none when the content type is another one or the
// body is malformed.
std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace fake
