/*
 * Forwards both vibrator calls over the method channel named kChannel: hasVibrator reads the reply
 * with toBool, and vibrate sends the duration under the key "duration".
 */
#include "kit/core/support/vibration.h"

#include "kit/core/engine/channels.h"

#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace kit {

QCoro::Task<bool> Vibration::hasVibrator() {
    const QVariant answer = co_await MethodChannel(kChannel).invokeMethod(u"hasVibrator"_s);
    co_return answer.toBool();
}

QCoro::Task<> Vibration::vibrate(int durationMs) {
    QVariantMap arguments;
    arguments.insert(u"duration"_s, durationMs);
    co_await MethodChannel(kChannel).invokeMethod(u"vibrate"_s, arguments);
}

} // namespace kit
