#pragma once

#include <QByteArray>
#include <QHttpServerRequest>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <utility>

namespace fake {

// One answer, written once the request is handled.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;

    static Reply json(const QJsonValue& value, int status = 200);
    // {"detail": text}, the service's shape for a failure.
    static Reply detail(const QString& text, int status);
};

// A received request as plain data, so that its handling can wait (the control call "delay").
struct Incoming {
    QByteArray method;
    QString path;    // decoded
    QString rawPath; // as sent, percent-encoding kept
    QUrlQuery query;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static Incoming from(const QHttpServerRequest& request);
    QByteArray header(const QByteArray& name) const; // empty when absent
};

struct Call {
    const Incoming& request;
    QStringList args; // the path segments matched by "<...>" in the pattern, in order, decoded
};

// Method and path patterns ("/api/vendor/vendor-orders/<id>/") to handlers. Paths keep their
// trailing slash, as the service's do.
class Router {
public:
    using Handler = std::function<Reply(const Call&)>;
    void add(const QByteArray& method, const QString& pattern, Handler handler);
    // 404 when no pattern matches the path, 405 when only other methods do.
    Reply dispatch(const Incoming& request) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    static bool match(const QStringList& pattern, const QStringList& path, QStringList* args);
    QList<Route> routes_;
};

QByteArray methodName(QHttpServerRequest::Method method);

} // namespace fake
