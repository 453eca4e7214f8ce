#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace kit {

// A failed channel call: a plug-in's own error, or "missing_plugin" when nothing answers.
class ChannelError : public std::runtime_error {
public:
    ChannelError(QString code, QString message)
        : std::runtime_error((code + QStringLiteral(": ") + message).toStdString())
        , code_(std::move(code))
        , message_(std::move(message)) {}
    const QString& code() const { return code_; }
    const QString& message() const { return message_; }

private:
    QString code_;
    QString message_;
};

inline const QString kMissingPlugin = QStringLiteral("missing_plugin");
inline const QString kNotImplemented = QStringLiteral("not_implemented");

// Answers the calls of one method channel. The handler lives as long as it is registered, so a
// coroutine handler may capture long-lived objects only.
using MethodHandler = std::function<QCoro::Task<QVariant>(const QString& method, const QVariant& arguments)>;

// Where a plug-in delivers the events of one event channel to every listener of it.
class EventSink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void success(const QVariant& event) { emit eventReceived(event); }
    void error(const QString& code, const QString& message) { emit errorReceived(code, message); }
    int listenerCount() const { return listeners_; }

signals:
    void eventReceived(const QVariant& event);
    void errorReceived(const QString& code, const QString& message);

private:
    friend class Messenger;
    int listeners_ = 0;
};

// The plug-in side of an event channel: told when the first listener arrives and the last leaves.
struct StreamHandler {
    std::function<void(EventSink* sink)> onListen;
    std::function<void()> onCancel;
};

// Carries the named channels between the app and the plug-ins. The engine owns one and makes it
// current; tests make their own.
class Messenger : public QObject {
    Q_OBJECT
public:
    explicit Messenger(QObject* parent = nullptr);
    ~Messenger() override;

    static Messenger* current();
    static void setCurrent(Messenger* messenger);

    void setMethodHandler(const QString& channel, MethodHandler handler);
    bool hasMethodHandler(const QString& channel) const;
    QCoro::Task<QVariant> invoke(QString channel, QString method, QVariant arguments);

    void setStreamHandler(const QString& channel, StreamHandler handler);
    // Null when nothing serves the channel.
    EventSink* sink(const QString& channel) const;
    // The first listener starts the plug-in's stream, so connect to the sink before attaching.
    void attachListener(const QString& channel);
    void detachListener(const QString& channel);

private:
    QHash<QString, MethodHandler> methods_;
    struct Stream {
        StreamHandler handler;
        EventSink* sink = nullptr;
    };
    QHash<QString, Stream> streams_;
};

} // namespace kit
