/*
 * Matches requests against routes in the order they were added. A pattern is split on "/", where a
 * segment in angle brackets captures any non-empty path segment and every other segment must be
 * equal. Incoming::from copies a Qt request into plain fields, and dispatch splits its encoded
 * path, decodes each segment and calls the first route whose segments and method both match. A
 * path that matches only under other methods gets 405, and any other path gets 404, both built
 * with the Reply helpers.
 */
#include "router.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fake {

Reply Reply::json(const QJsonValue& value, int status) {
    Reply reply;
    reply.status = status;
    // An array is serialized as an array. Any other value goes through toObject, so a scalar
    // becomes "{}".
    reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::detail(const QString& text, int status) {
    return json(QJsonObject{{QStringLiteral("detail"), text}}, status);
}

QByteArray methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get:
        return "GET";
    case M::Put:
        return "PUT";
    case M::Delete:
        return "DELETE";
    case M::Post:
        return "POST";
    case M::Head:
        return "HEAD";
    case M::Options:
        return "OPTIONS";
    case M::Patch:
        return "PATCH";
    default:
        // Methods outside the seven listed map to "OTHER", which only a route added under that
        // name could match.
        return "OTHER";
    }
}

void Router::add(const QByteArray& method, const QString& pattern, Handler handler) {
    // A pattern such as "/orders/<id>" splits into "", "orders" and "<id>". The leading empty
    // segment meets the path's own leading empty segment.
    routes_.append(Route{method, pattern.split(QLatin1Char('/')), std::move(handler)});
}

bool Router::match(const QStringList& pattern, const QStringList& path, QStringList* args) {
    // Segment counts must agree, so "/orders/17/" with its trailing empty segment does not match
    // "/orders/<id>".
    if (pattern.size() != path.size())
        return false;
    QStringList found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& want = pattern[i];
        if (want.startsWith(QLatin1Char('<')) && want.endsWith(QLatin1Char('>'))) {
            if (path[i].isEmpty())
                return false;
            found.append(path[i]);
        } else if (want != path[i]) {
            return false;
        }
    }
    *args = found;
    return true;
}

Incoming Incoming::from(const QHttpServerRequest& request) {
    Incoming in;
    in.method = methodName(request.method());
    in.path = request.url().path();
    in.rawPath = request.url().path(QUrl::FullyEncoded);
    in.query = request.query();
    for (const auto& [name, value] : request.headers())
        in.headers.append({name, value});
    in.body = request.body();
    return in;
}

QByteArray Incoming::header(const QByteArray& name) const {
    // The first header of that name, compared without case, is returned; an absent one gives an
    // empty array.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Reply Router::dispatch(const Incoming& request) const {
    // Split as sent, then decoded: an encoded "/" stays inside its segment.
    QStringList segments = request.rawPath.split(QLatin1Char('/'));
    // For example, "/files/a%2Fb" gives "", "files" and "a/b", so the decoded slash cannot add a
    // segment.
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    bool otherMethod = false;
    for (const auto& route : routes_) {
        QStringList args;
        if (!match(route.segments, segments, &args))
            continue;
        // A mismatched method is remembered and the search goes on, because a later route may take
        // the same path under this method.
        if (route.method != request.method) {
            otherMethod = true;
            continue;
        }
        return route.handler(Call{request, args});
    }
    return otherMethod ? Reply::detail(QStringLiteral("Method not allowed."), 405)
                       : Reply::detail(QStringLiteral("Not found."), 404);
}

} // namespace fake
