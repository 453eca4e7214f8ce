// libaudio_player_media.so: the audio player's playback over QtMultimedia, loaded on the first sound.
#include "audio_player/media_playback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <memory>

namespace {

// Wraps one QMediaPlayer whose audio goes to the default output device found at construction. The
// QAudioOutput is parented to the player, so both are destroyed together.
class QtMediaPlayback : public plugins::MediaPlayback {
public:
    QtMediaPlayback()
        : player_(std::make_unique<QMediaPlayer>()) {
        player_->setAudioOutput(new QAudioOutput(QMediaDevices::defaultAudioOutput(), player_.get()));
    }

    // Each call connects to the player's signals with `context` as receiver. Those connections end
    // when `context` is destroyed, so a finished request's callbacks stop firing.
    void playFromStart(const QUrl& source, QObject* context, std::function<void()> started,
                       std::function<void(const QString&)> failed) override {
        QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, context,
                         [started](QMediaPlayer::PlaybackState state) {
                             if (state == QMediaPlayer::PlayingState)
                                 started();
                         });
        QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, context,
                         [failed](QMediaPlayer::Error, const QString& text) { failed(text); });
        // Stopping first rewinds to the start, so a second call with the source already playing
        // restarts it instead of being ignored.
        player_->stop();
        // The source is only reset when it differs, which spares reloading the same file on a
        // replay.
        if (player_->source() != source)
            player_->setSource(source);
        player_->play();
    }

private:
    std::unique_ptr<QMediaPlayer> player_;
};

} // namespace

// True when QtMultimedia lists at least one audio output device.
extern "C" __attribute__((visibility("default"))) bool AudioPlayerMediaHasOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

// The caller owns the returned player.
extern "C" __attribute__((visibility("default"))) plugins::MediaPlayback* AudioPlayerMediaCreatePlayer() {
    return new QtMediaPlayback;
}
