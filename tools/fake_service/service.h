#pragma once

#include <QFile>
#include <QHttpServer>
#include <QJsonObject>
#include <QObject>

#include <memory>

namespace fake {

// The stand-in service: an in-memory store seeded from a fixture, answered over HTTP on loopback.
// Every request is written to the log as one JSON line.
class Service : public QObject {
    Q_OBJECT
public:
    bool start(quint16 port, const QString& logPath, const QString& fixturePath, QString* error);
    quint16 restPort() const { return restPort_; }

private:
    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void logRequest(const QHttpServerRequest& request);

    QHttpServer http_;
    quint16 restPort_ = 0;
    std::unique_ptr<QFile> log_;
    QJsonObject store_;
};

} // namespace fake
