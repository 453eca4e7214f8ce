/*
 * Small parts of the request model: case-insensitive header lookups over an ordered list, form
 * parts kept as descriptions, a cancel token that fires once, and a request builder.
 */
#include "kit/core/http/request.h"

#include <QFileInfo>

namespace kit::http {

// The first field whose name matches, ignoring case, keeps its place and its spelling and takes
// the new value. Example: setting "Accept: a" and then "accept: b" leaves one field, "Accept: b".
void Headers::set(const QByteArray& name, const QByteArray& value) {
    for (auto& field : fields_) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = value;
            return;
        }
    }
    fields_.append({name, value});
}

void Headers::remove(const QByteArray& name) {
    // Every field with a matching name is dropped, not just the first.
    fields_.removeIf([&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Returns the first match; set keeps at most one field per name anyway.
std::optional<QByteArray> Headers::value(const QByteArray& name) const {
    for (const auto& field : fields_) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return std::nullopt;
}

void MultipartForm::addField(const QString& name, const QString& value) {
    // A text field: not a file, with no file name, path or content type.
    parts_.append(Part{name, value.toUtf8(), false, {}, {}, {}});
}

void MultipartForm::addFile(const QString& name, const QString& fileName, const QByteArray& bytes,
                            const QByteArray& contentType) {
    parts_.append(Part{name, bytes, true, fileName, {}, contentType});
}

void MultipartForm::addFileFromPath(const QString& name, const QString& path, const QString& fileName,
                                    const QByteArray& contentType) {
    // A path part holds no bytes until send time; with no file name given, "/tmp/a/photo.jpg" is
    // named "photo.jpg".
    parts_.append(
        Part{name, {}, true, fileName.isEmpty() ? QFileInfo(path).fileName() : fileName, path, contentType});
}

void CancelToken::cancel() {
    // A second cancel returns here, so the cancelled signal is emitted at most once per token.
    if (cancelled_)
        return;
    cancelled_ = true;
    emit cancelled();
}

Request Request::make(QByteArray method, QString target, Body body) {
    Request request;
    request.method = std::move(method);
    request.target = std::move(target);
    request.body = std::move(body);
    return request;
}

} // namespace kit::http
