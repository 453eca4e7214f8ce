/*
 * Sends named haptic feedback kinds over the platform channel. Each public call goes through one
 * helper that swallows any exception, so a missing handler never reaches the caller.
 */
#include "kit/core/support/haptics.h"

#include "kit/core/engine/channels.h"

namespace kit {

namespace {

QCoro::Task<> vibrate(QString kind, Messenger* messenger) {
    try {
        const MethodChannel channel(HapticFeedback::kChannel, messenger);
        // The kind is the call's only argument, and the answer is discarded.
        co_await channel.invokeMethod(QStringLiteral("HapticFeedback.vibrate"), kind);
    } catch (const std::exception&) {
        // No haptics on this device.
    }
}

} // namespace

QCoro::Task<> HapticFeedback::lightImpact(Messenger* messenger) {
    co_await vibrate(QStringLiteral("HapticFeedbackType.lightImpact"), messenger);
}

QCoro::Task<> HapticFeedback::selectionClick(Messenger* messenger) {
    co_await vibrate(QStringLiteral("HapticFeedbackType.selectionClick"), messenger);
}

} // namespace kit
