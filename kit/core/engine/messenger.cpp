/*
 * Keeps the current messenger, maps channel names to method handlers and to stream entries, and
 * counts each stream's listeners so the plug-in starts on the first listener and stops after the
 * last. A call on a channel without a handler throws missing_plugin.
 */
#include "kit/core/engine/messenger.h"

namespace kit {

namespace {
// A guarded pointer, so it reads null once that messenger is destroyed.
QPointer<Messenger> g_current;
}

Messenger::Messenger(QObject* parent)
    : QObject(parent) {}

Messenger::~Messenger() {
    if (g_current == this)
        g_current = nullptr;
}

Messenger* Messenger::current() {
    return g_current.data();
}

void Messenger::setCurrent(Messenger* messenger) {
    g_current = messenger;
}

// An empty handler unregisters the channel, and its later calls fail as missing_plugin.
void Messenger::setMethodHandler(const QString& channel, MethodHandler handler) {
    if (handler)
        methods_.insert(channel, std::move(handler));
    else
        methods_.remove(channel);
}

bool Messenger::hasMethodHandler(const QString& channel) const {
    return methods_.contains(channel);
}

QCoro::Task<QVariant> Messenger::invoke(QString channel, QString method, QVariant arguments) {
    const auto it = methods_.constFind(channel);
    if (it == methods_.constEnd())
        throw ChannelError(
            kMissingPlugin,
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    // Copy: the handler may be replaced while the call runs.
    MethodHandler handler = it.value();
    co_return co_await handler(method, arguments);
}

void Messenger::setStreamHandler(const QString& channel, StreamHandler handler) {
    Stream& stream = streams_[channel];
    stream.handler = std::move(handler);
    // The sink is made once and kept when the handler is replaced, so connected listeners stay
    // connected.
    if (!stream.sink)
        stream.sink = new EventSink(this);
}

EventSink* Messenger::sink(const QString& channel) const {
    const auto it = streams_.constFind(channel);
    return it == streams_.constEnd() ? nullptr : it->sink;
}

void Messenger::attachListener(const QString& channel) {
    auto it = streams_.find(channel);
    if (it == streams_.end())
        return;
    EventSink* sink = it->sink;
    // Only the step from 0 to 1 calls onListen; a second listener just raises the count to 2.
    if (sink->listeners_++ == 0 && it->handler.onListen)
        it->handler.onListen(sink);
}

void Messenger::detachListener(const QString& channel) {
    auto it = streams_.find(channel);
    // A detach without a matching attach is ignored, so the count never drops below zero.
    if (it == streams_.end() || it->sink->listeners_ == 0)
        return;
    if (--it->sink->listeners_ == 0 && it->handler.onCancel)
        it->handler.onCancel();
}

} // namespace kit
