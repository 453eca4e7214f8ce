/*
 * Settles once, keeping either a value or an error code and message. The settled signal wakes any
 * coroutine waiting in result.
 */
#include "kit/core/support/pending_result.h"

#include "kit/core/engine/messenger.h"

#include <QCoro/QCoroSignal>
#include <QTimer>

namespace kit {

void PendingResult::succeed(const QVariant& value) {
    if (settled_)
        return;
    settled_ = true;
    value_ = value;
    emit settled();
}

void PendingResult::fail(const QString& code, const QString& message) {
    if (settled_)
        return;
    settled_ = true;
    errorCode_ = code;
    errorMessage_ = message;
    emit settled();
}

void PendingResult::failAfter(int ms, const QString& message) {
    // The timer is tied to this object, so it cannot fire after destruction. If it fires after
    // settling, fail ignores it.
    QTimer::singleShot(ms, this, [this, message] { fail(QStringLiteral("timeout"), message); });
}

QCoro::Task<QVariant> PendingResult::result() {
    if (!settled_)
        co_await qCoro(this, &PendingResult::settled);
    if (!errorCode_.isEmpty())
        throw ChannelError(errorCode_, errorMessage_);
    co_return value_;
}

} // namespace kit
