#include "service.h"

#include <QHostAddress>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QUrlQuery>

namespace fake {

QString methodName(QHttpServerRequest::Method method) {
    using M = QHttpServerRequest::Method;
    switch (method) {
    case M::Get:
        return QStringLiteral("GET");
    case M::Put:
        return QStringLiteral("PUT");
    case M::Delete:
        return QStringLiteral("DELETE");
    case M::Post:
        return QStringLiteral("POST");
    case M::Head:
        return QStringLiteral("HEAD");
    case M::Options:
        return QStringLiteral("OPTIONS");
    case M::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

bool Service::start(quint16 port, const QString& logPath, const QString& fixturePath, QString* error) {
    if (!fixturePath.isEmpty()) {
        QFile f(fixturePath);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("fixture not readable: ") + fixturePath;
            return false;
        }
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (!doc.isObject()) {
            *error = QStringLiteral("fixture is not a JSON object: ") + fixturePath;
            return false;
        }
        store_ = doc.object();
    }
    if (!logPath.isEmpty()) {
        log_ = std::make_unique<QFile>(logPath);
        if (!log_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            *error = QStringLiteral("log not writable: ") + logPath;
            return false;
        }
    }
    http_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        handle(request, std::move(responder));
    });
    restPort_ = http_.listen(QHostAddress::LocalHost, port);
    if (restPort_ == 0) {
        *error = QStringLiteral("could not listen on port %1").arg(port);
        return false;
    }
    return true;
}

void Service::log(const QJsonObject& line) {
    if (!log_)
        return;
    log_->write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    log_->flush();
}

void Service::addControlHandler(const QString& name, ControlHandler handler) {
    controlHandlers_.insert(name, std::move(handler));
}

void Service::logRequest(const QHttpServerRequest& request) {
    if (!log_)
        return;
    QJsonObject headers;
    for (const auto& [name, value] : request.headers())
        headers.insert(QString::fromUtf8(name).toLower(), QString::fromUtf8(value));
    QJsonObject line{{QStringLiteral("method"), methodName(request.method())},
                     {QStringLiteral("path"), request.url().path()},
                     {QStringLiteral("query"), request.query().toString(QUrl::FullyEncoded)},
                     {QStringLiteral("headers"), headers},
                     {QStringLiteral("body"), QString::fromUtf8(request.body())}};
    log(line);
}

void Service::handle(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    logRequest(request);
    static const QString kControl = QStringLiteral("/__control/");
    const QString path = request.url().path();
    if (path.startsWith(kControl) && request.method() == QHttpServerRequest::Method::Post) {
        const auto handler = controlHandlers_.constFind(path.mid(kControl.size()));
        if (handler != controlHandlers_.constEnd()) {
            responder.write(QJsonDocument((*handler)(QJsonDocument::fromJson(request.body()).object())),
                            QHttpServerResponder::StatusCode::Ok);
            return;
        }
    }
    responder.write(QJsonDocument(QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}}),
                    QHttpServerResponder::StatusCode::NotFound);
}

} // namespace fake
