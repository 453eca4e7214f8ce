/*
 * Asks the platform channel to play a bundled asset, prefixed with kAssetPrefix, under a player id
 * made once per AudioPlayer.
 */
#include "kit/support/audio_player.h"

#include "kit/engine/channels.h"

#include <QUuid>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace kit {

AudioPlayer::AudioPlayer()
    : playerId_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

QCoro::Task<> AudioPlayer::playAsset(const QString& key) const {
    QVariantMap arguments;
    arguments.insert(u"playerId"_s, playerId_);
    arguments.insert(u"asset"_s, kAssetPrefix + key);
    co_await MethodChannel(kChannel).invokeMethod(u"play"_s, arguments);
}

} // namespace kit
