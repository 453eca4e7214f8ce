/*
 * Method and event channels find their messenger, the channel's own or else the current one, at
 * each call. invokeMethod hands the call on as the messenger's task; listen connects callbacks to
 * the channel's sink and attaches a listener, returning a subscription that disconnects and
 * detaches on cancel or destruction.
 */
#include "kit/core/engine/channels.h"

#include <QTimer>

namespace kit {

MethodChannel::MethodChannel(QString name, Messenger* messenger)
    : name_(std::move(name))
    , messenger_(messenger) {}

namespace {

// Fails when awaited, as a call that found a messenger fails when its handler does.
QCoro::Task<QVariant> noEngine(QString channel) {
    throw ChannelError(kMissingPlugin, QStringLiteral("No engine is running for channel %1").arg(channel));
    // The co_return makes this a coroutine; without it the throw would happen at call time inside
    // invokeMethod.
    co_return QVariant();
}

} // namespace

// Not a coroutine itself: the messenger's call is the task, one frame fewer on every call (a new
// order's sound is one).
QCoro::Task<QVariant> MethodChannel::invokeMethod(const QString& method, const QVariant& arguments) const {
    Messenger* messenger = messenger_ ? messenger_.data() : Messenger::current();
    if (!messenger)
        return noEngine(name_);
    return messenger->invoke(name_, method, arguments);
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept {
    *this = std::move(other);
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        messenger_ = std::move(other.messenger_);
        channel_ = std::move(other.channel_);
        onEvent_ = std::move(other.onEvent_);
        onError_ = std::move(other.onError_);
        // Emptied so the moved-from subscription's destructor cancels nothing.
        other.channel_.clear();
    }
    return *this;
}

EventSubscription::~EventSubscription() {
    cancel();
}

void EventSubscription::cancel() {
    // An empty channel marks a subscription never attached, moved from or already cancelled, so
    // cancel may run twice.
    if (channel_.isEmpty())
        return;
    QObject::disconnect(onEvent_);
    QObject::disconnect(onError_);
    if (messenger_)
        messenger_->detachListener(channel_);
    channel_.clear();
}

EventChannel::EventChannel(QString name, Messenger* messenger)
    : name_(std::move(name))
    , messenger_(messenger) {}

EventSubscription EventChannel::listen(QObject* context, std::function<void(const QVariant&)> onEvent,
                                       std::function<void(const QString&, const QString&)> onError) const {
    EventSubscription sub;
    Messenger* messenger = messenger_ ? messenger_.data() : Messenger::current();
    EventSink* sink = messenger ? messenger->sink(name_) : nullptr;
    if (!sink) {
        if (onError) {
            const QString message = QStringLiteral("No implementation found for event channel %1").arg(name_);
            // Reported on a later event-loop turn, after listen has returned an inactive
            // subscription.
            QTimer::singleShot(0, context, [onError, message] { onError(kMissingPlugin, message); });
        }
        return sub;
    }
    sub.messenger_ = messenger;
    sub.channel_ = name_;
    sub.onEvent_ = QObject::connect(sink, &EventSink::eventReceived, context, std::move(onEvent));
    if (onError)
        sub.onError_ = QObject::connect(sink, &EventSink::errorReceived, context, std::move(onError));
    // Attached only after the callbacks are connected, so events the sink emits as soon as a
    // listener exists are not missed.
    messenger->attachListener(name_);
    return sub;
}

} // namespace kit
