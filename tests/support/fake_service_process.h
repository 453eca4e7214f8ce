#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

// The stand-in service as a child process on a free loopback port, with its request log.
class FakeServiceProcess {
public:
    ~FakeServiceProcess();
    // Where the demo fixture's dates lie: as written (around its "fixture_now"), so that a test can
    // name them, or laid around the moment the service starts, as a run of the app sees them.
    enum class DemoDay { asWritten, today };
    // Starts $ORVANE_TOOLS_DIR/fake_service with the demo fixture; false with a reason on failure.
    bool start(QString* error, DemoDay day = DemoDay::asWritten);
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    quint16 port() const { return port_; }
    // The realtime channel's address for an access token.
    QString realtimeUrl(const QString& token) const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/vendor/?token=%2").arg(realtimePort_).arg(token);
    }

    // POST /__control/<name>; throws std::runtime_error when the call fails.
    QJsonObject control(const QString& name, const QJsonObject& body = {});

    // The typed control calls. The next count requests (to path; any when empty) fail with status
    // and body (the service's "detail" text when no body is given).
    struct Failure {
        QString path{};
        int status = 500;
        int count = 1;
        std::optional<QJsonObject> body{};
    };
    void failNext(const Failure& failure);
    // The next count requests (to path; any when empty) are answered only after ms milliseconds.
    struct Delay {
        QString path{};
        int ms = 0;
        int count = 1;
    };
    void delayNext(const Delay& delay);
    // The access token stops working; the refresh token still renews it.
    void expireToken() { control(QStringLiteral("expire-token")); }
    // Both tokens stop working: the next refresh is refused and the session is over.
    void expireSession() { control(QStringLiteral("expire-session")); }
    // Every request logged since the last markLog().
    QList<QJsonObject> requests() const;
    // Those of them to this path.
    QList<QJsonObject> requestsTo(const QString& path) const;
    void markLog();
    // The address of a service that was started and stopped again: nothing listens there.
    // Empty when the service could not be started.
    static QString stoppedServiceUrl();

private:
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    quint16 realtimePort_ = 0;
    qint64 logOffset_ = 0;
};

// A logged request's JSON body (empty when it had none).
QJsonObject loggedBody(const QJsonObject& line);
// The parts of a logged form, by name: a value, or "file <name> <size>" for a file.
QMap<QString, QString> loggedForm(const QJsonObject& line);

} // namespace testsupport
