#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kit {

// The platform's vibrator. The desktop has none and nothing answers: every call fails with
// ChannelError("missing_plugin").
class Vibration {
public:
    static inline const QString kChannel = QStringLiteral("orvane/vibration");

    static QCoro::Task<bool> hasVibrator();
    // "vibrate" {duration}: the default amplitude, no pattern.
    static QCoro::Task<> vibrate(int durationMs);
};

} // namespace kit
