#pragma once

#include "router.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServer>
#include <QJsonObject>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace fake {

// The stand-in service: an in-memory store seeded from a fixture, answered over HTTP on loopback.
// Every request is written to the log as one JSON line.
class Service : public QObject {
    Q_OBJECT
public:
    bool start(quint16 port, const QString& logPath, const QString& fixturePath, QString* error);
    quint16 restPort() const { return restPort_; }

    // Shared with the realtime channel (realtime.h), which runs beside the REST server.
    QJsonObject& store() { return store_; }
    // The access token the service accepts right now; empty when none was issued or it expired.
    QString currentAccessToken() const { return accessToken_; }
    // The demo account's id (the first user of the store; 0 when there is none).
    qint64 accountId() const;
    // Writes one line to the request log.
    void log(const QJsonObject& line);
    // A control call under /__control/<name> (POST, JSON body); answers with a JSON object.
    using ControlHandler = std::function<QJsonObject(const QJsonObject& body)>;
    void addControlHandler(const QString& name, ControlHandler handler);
    // Runs a control call from inside the service (a demo timer); empty when there is no such call.
    QJsonObject callControl(const QString& name, const QJsonObject& body);
    // Where each group of endpoints (orders_api.cpp, carriers_api.cpp, ...) adds its routes.
    Router& router() { return router_; }
    // The service's own address, for the media addresses it hands out.
    // A path under /api/ that answers without a bearer token (the sign-in steps).
    void addPublicPath(const QString& path) { publicPaths_.insert(path); }
    // A new token pair for the account; the previous pair stops working.
    QJsonObject issueTokensFor(qint64 userId);
    // The tokens stop working, as after the account was deleted.
    void endSession();
    // The account the current tokens belong to; -1 when none were issued.
    qint64 signedInUserId() const { return userId_; }
    // The one-time code every sign-in step accepts: the fixture's "otp_code", or --otp.
    QString otpCode() const { return otpCode_; }
    void setOtpCode(const QString& code) { otpCode_ = code; }
    // Orders per page of the order list (10 unless set).
    void setPageSize(int size) { pageSize_ = size; }
    // The moment demo data is laid around (demo_clock.h); the start's when not set.
    void setDemoNow(const QDateTime& now) { demoNow_ = now; }
    QString baseUrl() const;
    // From now on one request in every (the control calls aside) is answered 500; 0 stops it.
    void failEvery(int every);
    // How many requests failEvery has failed so far.
    int periodicFailures() const { return periodicFailures_; }

signals:
    // After /__control/reset put the store back to the fixture.
    void resetDone();
    // An order-list answer was made; what it lists is cut (realtime.h applies late decisions).
    void orderListAnswered();

private:
    // A canned answer for the next matching requests (the control call "fail").
    struct Injected {
        int remaining = 0;
        QString path; // empty: any path
        int status = 500;
        QJsonValue body;
        std::optional<QByteArray> raw;
    };
    // Held answers for the next matching requests (the control call "delay").
    struct Delay {
        int remaining = 0;
        QString path;
        int ms = 0;
    };

    // A request held by a delay, until its time is up or a release.
    struct HeldAnswer {
        QString path;
        std::function<void()> send;
    };

    void handle(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void sendHeld(const std::shared_ptr<HeldAnswer>& pending);
    void logRequest(const Incoming& request);
    Reply answer(const Incoming& request, std::optional<Injected> injected);
    Reply control(const Incoming& request);
    std::optional<Reply> checkBearer(const Incoming& request) const;
    void addBuiltInControls();
    void addRoutes();

    // The REST edges (rest_edges.cpp): answers that stall or trickle after their headers, and a
    // cookie set on every answer.
    struct Stall {
        int remaining = 0;
        QString path;
        int tailBytes = 0; // the body's last bytes, held back
        int trickleMs = 0; // 0: the tail never comes; else one byte of it per pause
    };
    void addEdgeControls();
    void resetEdges();
    // Writes the reply on the socket as a stall rule says; false when no rule matched.
    bool stallReply(const Incoming& request, QHttpServerResponder& responder, const Reply& reply);
    void addCookie(Reply& reply) const;
    QList<Stall> stalls_;
    QByteArray cookie_;
    QJsonObject issueTokens();

    Reply refreshToken(const Call& call);
    Reply orders(const Call& call);
    Reply order(const Call& call);

    QHttpServer http_;
    quint16 restPort_ = 0;
    std::unique_ptr<QFile> log_;
    QJsonObject fixture_;
    QDateTime demoNow_;
    QJsonObject store_;
    QString accessToken_;
    QString refreshToken_;
    qint64 userId_ = -1;
    QString otpCode_;
    int pageSize_ = 10;
    QSet<QString> publicPaths_;
    QHash<QString, ControlHandler> controlHandlers_;
    Router router_;
    QList<Injected> injected_;
    QList<Delay> delays_;
    QList<std::shared_ptr<HeldAnswer>> held_;
    int failEvery_ = 0;
    int sinceFailure_ = 0;
    int periodicFailures_ = 0;
};

} // namespace fake
