#include "infrastructure/services/sound_helper.h"

#include <kit/core/support/audio_player.h>
#include <kit/core/support/detach.h>
#include <kit/core/support/error_text.h>
#include <kit/core/support/vibration.h>

#include <QDebug>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

void printFailure(const QString& what, const QString& error) {
    qInfo().noquote() << what + error;
}

// Started without waiting, so it handles its own failure.
QCoro::Task<> vibrate() {
    try {
        co_await kit::Vibration::vibrate(SoundHelper::kVibrationMs);
    } catch (...) {
        printFailure(u"Vibration failed: "_s, kit::errorText(std::current_exception()));
    }
}

} // namespace

kit::AudioPlayer& SoundHelper::player() {
    static kit::AudioPlayer* player = new kit::AudioPlayer();
    return *player;
}

QCoro::Task<> SoundHelper::playNewOrderBeep() {
    try {
        co_await player().playAsset(kBeepAsset);
        co_return;
    } catch (...) {
        printFailure(u"Audio playback failed: "_s, kit::errorText(std::current_exception()));
    }
    try {
        // Awaited outside the condition: GCC 12 never frees a coroutine frame that awaits in one,
        // and this one runs for every new order.
        const bool hasVibrator = co_await kit::Vibration::hasVibrator();
        if (hasVibrator)
            kit::detach(vibrate());
    } catch (...) {
        printFailure(u"Vibration failed: "_s, kit::errorText(std::current_exception()));
    }
}

} // namespace orvane
