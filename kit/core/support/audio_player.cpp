#include "kit/core/support/audio_player.h"

#include "kit/core/engine/channels.h"

#include <QUuid>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace kit {

AudioPlayer::AudioPlayer()
    : playerId_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

// The channel's call is the task: no frame of its own for a sound played on every new order.
QCoro::Task<QVariant> AudioPlayer::playAsset(const QString& key) const {
    // The same sound again and again (a new order each): its arguments are made once.
    if (key != playedKey_ || !playArguments_.isValid()) {
        QVariantMap arguments;
        arguments.insert(u"playerId"_s, playerId_);
        arguments.insert(u"asset"_s, kAssetPrefix + key);
        playedKey_ = key;
        playArguments_ = arguments;
    }
    return MethodChannel(kChannel).invokeMethod(u"play"_s, playArguments_);
}

} // namespace kit
