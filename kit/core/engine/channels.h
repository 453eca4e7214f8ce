#pragma once

#include "kit/core/engine/messenger.h"

#include <QMetaObject>

#include <memory>

namespace kit {

// The app side of a method channel: calls go to whatever plug-in serves the name on the current
// messenger, and fail with ChannelError("missing_plugin") when none does.
class MethodChannel {
public:
    explicit MethodChannel(QString name, Messenger* messenger = nullptr);
    const QString& name() const { return name_; }
    QCoro::Task<QVariant> invokeMethod(const QString& method, const QVariant& arguments = {}) const;

private:
    QString name_;
    QPointer<Messenger> messenger_;
};

// One listener of an event channel; cancelling (or destroying) it detaches from the stream.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    ~EventSubscription();
    void cancel();
    bool active() const { return !channel_.isEmpty(); }

private:
    friend class EventChannel;
    QPointer<Messenger> messenger_;
    QString channel_;
    QMetaObject::Connection onEvent_;
    QMetaObject::Connection onError_;
};

class EventChannel {
public:
    explicit EventChannel(QString name, Messenger* messenger = nullptr);
    // Events and errors are delivered in the context's thread while it lives. A channel nothing
    // serves reports "missing_plugin" through onError, after the call returns.
    EventSubscription
    listen(QObject* context, std::function<void(const QVariant&)> onEvent,
           std::function<void(const QString& code, const QString& message)> onError = {}) const;

private:
    QString name_;
    QPointer<Messenger> messenger_;
};

} // namespace kit
