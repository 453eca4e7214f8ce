#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

namespace kit {

// One player of the audio-player plug-in. Asset keys are looked up under kAssetPrefix in the
// bundle's assets folder. Calls fail with ChannelError when nothing answers or nothing can play.
class AudioPlayer {
public:
    static inline const QString kChannel = QStringLiteral("orvane/audio_player");
    static inline const QString kAssetPrefix = QStringLiteral("assets/");

    AudioPlayer();
    const QString& playerId() const { return playerId_; }

    // "play" {playerId, asset}: plays the asset from its start, replacing what this player plays;
    // completes once playback has started, with the plug-in's answer.
    QCoro::Task<QVariant> playAsset(const QString& key) const;

private:
    QString playerId_;
    mutable QString playedKey_;
    mutable QVariant playArguments_;
};

} // namespace kit
