#pragma once

#include <QCoro/QCoroTask>

namespace kit {

class Messenger;

// Haptic feedback through the platform channel. Where nothing answers (the desktop), nothing happens:
// feedback never fails its caller.
class HapticFeedback {
public:
    static inline const QString kChannel = QStringLiteral("orvane/platform");
    static QCoro::Task<> lightImpact(Messenger* messenger = nullptr);
    static QCoro::Task<> selectionClick(Messenger* messenger = nullptr);
};

} // namespace kit
