#pragma once

#include <QCoro/QCoroTask>

namespace kit {
class AudioPlayer;
}

namespace orvane {

// The new-order sound, with a short vibration where it cannot be played.
class SoundHelper {
public:
    static inline const QString kBeepAsset = QStringLiteral("sounds/beep.mp3");
    static constexpr int kVibrationMs = 200;

    // Completes once playback has started or the fallback has run; never fails.
    static QCoro::Task<> playNewOrderBeep();

private:
    static kit::AudioPlayer& player();
};

} // namespace orvane
