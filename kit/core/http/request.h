#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kit::http {

// Header fields in the order they were set; names compare without regard to case.
class Headers {
public:
    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    std::optional<QByteArray> value(const QByteArray& name) const;
    bool contains(const QByteArray& name) const { return value(name).has_value(); }
    const QList<std::pair<QByteArray, QByteArray>>& list() const { return fields_; }

private:
    QList<std::pair<QByteArray, QByteArray>> fields_;
};

// A multipart form kept as a description: every send builds the body anew, so a request can be
// repeated whole. A file given by path is read when the request is sent.
class MultipartForm {
public:
    struct Part {
        QString name;
        QByteArray value; // a field's text, or a file's bytes
        bool isFile = false;
        QString fileName; // files only
        QString path;     // files only: read at send time when set
        QByteArray contentType;
        bool operator==(const Part&) const = default;
    };

    void addField(const QString& name, const QString& value);
    void addFile(const QString& name, const QString& fileName, const QByteArray& bytes,
                 const QByteArray& contentType = {});
    // The file name defaults to the last component of the path.
    void addFileFromPath(const QString& name, const QString& path, const QString& fileName = {},
                         const QByteArray& contentType = {});
    const QList<Part>& parts() const { return parts_; }
    bool operator==(const MultipartForm&) const = default;

private:
    QList<Part> parts_;
};

// Nothing, a JSON document (integers and reals stay apart), or a multipart form. A document goes
// out with its members in the order they were written; a sorted `nlohmann::json` keeps its sorting.
using Body = std::variant<std::monostate, nlohmann::ordered_json, MultipartForm>;

// Lets a caller give up on a request; the request then fails as cancelled.
class CancelToken : public QObject {
    Q_OBJECT
public:
    void cancel();
    bool isCancelled() const { return cancelled_; }

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};

// One request as plain data. `target` is a path joined to the client's base URL, or a full
// address used unchanged. `extra` carries flags between interceptors; it is never sent.
struct Request {
    QByteArray method = "GET";
    QString target;
    QList<std::pair<QString, QString>> query; // appended percent-encoded
    Headers headers;
    Body body;
    QVariantMap extra;
    std::shared_ptr<CancelToken> cancelToken;
    // False: a successful answer's body stays in `raw` alone (`data` null), for a caller that
    // reads large answers with its own reader; a failed one is decoded as always.
    bool decodeSuccess = true;

    static Request make(QByteArray method, QString target, Body body = {});
};

// An answer with its status; `data` is the decoded JSON body, the body's text when it is no
// JSON, or null when there is none (or when the request asked to keep a success undecoded).
struct Response {
    int status = 0;
    Headers headers;
    QByteArray raw;
    nlohmann::json data;
    QString url; // where the answer came from, without query
};

} // namespace kit::http
