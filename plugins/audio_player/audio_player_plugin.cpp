#include "audio_player/audio_player_plugin.h"

#include <kit/engine/desktop_bridge.h>
#include <kit/engine/engine.h>
#include <kit/engine/plugin_channel.h>
#include <kit/support/audio_player.h>
#include <kit/support/pending_result.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace plugins {

AudioPlayerPlugin::AudioPlayerPlugin(QString assetsPath, OutputCheck hasOutput, QObject* parent)
    : QObject(parent)
    , assetsPath_(QDir::cleanPath(std::move(assetsPath)))
    , hasOutput_(hasOutput ? std::move(hasOutput)
                           : OutputCheck([] { return !QMediaDevices::audioOutputs().isEmpty(); })) {}

void AudioPlayerPlugin::attach(kit::Messenger* messenger) {
    kit::servePluginChannel(messenger, kit::AudioPlayer::kChannel, this, &AudioPlayerPlugin::handle);
}

QCoro::Task<QVariant> AudioPlayerPlugin::handle(QString method, QVariant arguments) {
    if (method != "play"_L1)
        throw kit::ChannelError(kit::kNotImplemented, method);
    const QVariantMap args = arguments.toMap();
    co_return co_await play(args.value(u"playerId"_s).toString(), args.value(u"asset"_s).toString());
}

QCoro::Task<QVariant> AudioPlayerPlugin::play(const QString& playerId, const QString& asset) {
    if (playerId.isEmpty() || asset.isEmpty())
        throw kit::ChannelError(u"invalid_argument"_s, u"play needs a player id and an asset"_s);
    // Only files inside the assets folder are played.
    const QString path = QDir::cleanPath(assetsPath_ + u'/' + asset);
    if (QDir::isAbsolutePath(asset) || !path.startsWith(assetsPath_ + u'/'))
        throw kit::ChannelError(u"invalid_argument"_s, u"not an asset: %1"_s.arg(asset));
    if (!QFileInfo(path).isFile())
        throw kit::ChannelError(u"asset_not_found"_s, u"no asset %1"_s.arg(asset));
    if (!hasOutput_())
        throw kit::ChannelError(u"no_audio_device"_s, u"this machine has no audio output"_s);

    QMediaPlayer* media = player(playerId);
    auto started = std::make_unique<kit::PendingResult>();
    connect(media, &QMediaPlayer::playbackStateChanged, started.get(), [p = started.get()](auto state) {
        if (state == QMediaPlayer::PlayingState)
            p->succeed();
    });
    connect(media, &QMediaPlayer::errorOccurred, started.get(),
            [p = started.get()](QMediaPlayer::Error, const QString& text) {
                p->fail(u"playback_failed"_s, text.isEmpty() ? u"the asset cannot be played"_s : text);
            });
    started->failAfter(kStartTimeoutMs, u"playback did not start"_s);

    // Play from the start, also when this player is still playing the same asset.
    const QUrl url = QUrl::fromLocalFile(path);
    media->stop();
    if (media->source() != url)
        media->setSource(url);
    media->play();
    co_return co_await started->result();
}

QMediaPlayer* AudioPlayerPlugin::player(const QString& playerId) {
    QMediaPlayer*& media = players_[playerId];
    if (!media) {
        media = new QMediaPlayer(this);
        media->setAudioOutput(new QAudioOutput(QMediaDevices::defaultAudioOutput(), media));
    }
    return media;
}

} // namespace plugins

void AudioPlayerPluginRegister(kit::PluginRegistrar* registrar) {
    auto* plugin = new plugins::AudioPlayerPlugin(registrar->engine()->assetsPath(), {}, registrar->engine());
    plugin->attach(registrar->messenger());
}

void AudioPlayerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    AudioPlayerPluginRegister(kit::registrarFrom(registrar));
}
