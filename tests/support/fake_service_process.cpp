/*
 * Runs the tools' fake_service program as a child process and talks to it. start() launches it
 * with the demo fixture and reads back the two ports it prints. control() and its typed wrappers
 * post rules to the service's control endpoint. requests() reads the JSON-lines log the service
 * writes into this object's temporary directory, starting at the offset markLog() sets.
 */
#include "support/fake_service_process.h"

#include "support/test_env.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <stdexcept>

namespace testsupport {

FakeServiceProcess::~FakeServiceProcess() {
    // A still-running service is killed and given up to five seconds to exit, so no child outlives
    // the object.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool FakeServiceProcess::start(QString* error, DemoDay day) {
    const QString program = QDir(toolsDir()).filePath(QStringLiteral("fake_service"));
    const QString fixture = qEnvironmentVariable("ORVANE_FAKE_FIXTURE");
    // Port 0 leaves the choice of port to the service, which is why both ports are read from its
    // output below.
    QStringList arguments{QStringLiteral("--port"),    QStringLiteral("0"),
                          QStringLiteral("--log"),     dir_.filePath(QStringLiteral("requests.log")),
                          QStringLiteral("--fixture"), fixture};
    if (day == DemoDay::asWritten) {
        QFile file(fixture);
        // An unreadable fixture, or one without a fixture_now string, gives an empty text, and
        // then no --now is passed; DemoDay::today never passes it.
        const QString written = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll())
                                                                     .object()
                                                                     .value(QStringLiteral("fixture_now"))
                                                                     .toString()
                                                               : QString();
        if (!written.isEmpty())
            arguments << QStringLiteral("--now") << written;
    }
    process_.start(program, arguments);
    if (!process_.waitForStarted(10000)) {
        *error = QStringLiteral("could not start ") + program;
        return false;
    }
    // One line per port: the REST server's, then the realtime channel's.
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until it holds two line ends; each wait gives
    // up after ten seconds and reports the service's error output.
    while (out.count('\n') < 2) {
        if (!process_.waitForReadyRead(10000)) {
            *error = QStringLiteral("no ports from the stand-in service: ") +
                     QString::fromUtf8(process_.readAllStandardError());
            return false;
        }
        out += process_.readAllStandardOutput();
    }
    for (const QByteArray& line : out.split('\n')) {
        // The prefix is 11 characters, so "REST port: 40123" yields 40123; the WebSocket prefix
        // below is 16.
        if (line.startsWith("REST port: "))
            port_ = line.mid(11).trimmed().toUShort();
        else if (line.startsWith("WebSocket port: "))
            realtimePort_ = line.mid(16).trimmed().toUShort();
    }
    // toUShort gives 0 for text that is not a port, and a missing line leaves the port at 0, so
    // both cases are caught here.
    if (port_ == 0 || realtimePort_ == 0) {
        *error = QStringLiteral("unexpected output: ") + QString::fromUtf8(out);
        return false;
    }
    return true;
}

QJsonObject FakeServiceProcess::control(const QString& name, const QJsonObject& body) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/__control/") + name));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop ends on the reply or after ten seconds, whichever comes first; a reply still
    // unfinished then counts as a failure.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    delete reply;
    if (!ok)
        throw std::runtime_error("control call failed: " + name.toStdString());
    return QJsonDocument::fromJson(answer).object();
}

QList<QJsonObject> FakeServiceProcess::requests() const {
    QFile log(dir_.filePath(QStringLiteral("requests.log")));
    QList<QJsonObject> lines;
    if (!log.open(QIODevice::ReadOnly))
        return lines;
    // Starts past what markLog() recorded; each non-blank line is one JSON request record.
    log.seek(logOffset_);
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

QList<QJsonObject> FakeServiceProcess::requestsTo(const QString& path) const {
    QList<QJsonObject> found;
    for (const auto& line : requests()) {
        if (line[QStringLiteral("path")].toString() == path)
            found.append(line);
    }
    return found;
}

QString FakeServiceProcess::stoppedServiceUrl() {
    // This local instance is destroyed on return, and its destructor kills the process, leaving
    // the address with nothing serving it.
    FakeServiceProcess gone;
    QString error;
    if (!gone.start(&error))
        return {};
    return gone.baseUrl();
}

void FakeServiceProcess::markLog() {
    // The log's current size in bytes; a log not yet created gives 0, so later reads start from
    // the beginning.
    logOffset_ = QFileInfo(dir_.filePath(QStringLiteral("requests.log"))).size();
}

void FakeServiceProcess::failNext(const Failure& failure) {
    QJsonObject rule{{QStringLiteral("status"), failure.status}, {QStringLiteral("count"), failure.count}};
    // Path and body are sent only when set, so an empty path applies the rule to any request.
    if (!failure.path.isEmpty())
        rule.insert(QStringLiteral("path"), failure.path);
    if (failure.body)
        rule.insert(QStringLiteral("body"), *failure.body);
    control(QStringLiteral("fail"), rule);
}

void FakeServiceProcess::delayNext(const Delay& delay) {
    QJsonObject rule{{QStringLiteral("ms"), delay.ms}, {QStringLiteral("count"), delay.count}};
    if (!delay.path.isEmpty())
        rule.insert(QStringLiteral("path"), delay.path);
    control(QStringLiteral("delay"), rule);
}

QJsonObject loggedBody(const QJsonObject& line) {
    // The body is logged as a string holding JSON; an empty or non-JSON string yields an empty
    // object.
    return QJsonDocument::fromJson(line.value(QStringLiteral("body")).toString().toUtf8()).object();
}

QMap<QString, QString> loggedForm(const QJsonObject& line) {
    QMap<QString, QString> parts;
    for (const QJsonValue& value : line.value(QStringLiteral("form")).toArray()) {
        const QJsonObject part = value.toObject();
        const QString name = part.value(QStringLiteral("name")).toString();
        // A part with a filename becomes, for example, "file a.png 2048"; a later part with the
        // same name replaces an earlier one.
        if (part.contains(QStringLiteral("filename")))
            parts.insert(name, QStringLiteral("file %1 %2")
                                   .arg(part.value(QStringLiteral("filename")).toString())
                                   .arg(part.value(QStringLiteral("size")).toInteger()));
        else
            parts.insert(name, part.value(QStringLiteral("value")).toString());
    }
    return parts;
}

} // namespace testsupport
