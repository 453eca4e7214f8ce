/*
 * Serves the audio player channel, whose only method is "play". It takes a player id and an asset
 * path relative to the assets folder. The path is checked to stay inside that folder. The media
 * library beside this plug-in is loaded on the first sound. Each player id gets its own
 * MediaPlayback, created on first use and reused afterwards. A call completes through a
 * PendingResult: it succeeds when playback starts and fails on a back-end error or after
 * kStartTimeoutMs.
 */
#include "audio_player/audio_player_plugin.h"

#include <kit/core/engine/plugin_channel.h>
#include <kit/core/support/audio_player.h>
#include <kit/core/support/library_folder.h>
#include <kit/core/support/pending_result.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace plugins {

AudioPlayerPlugin::AudioPlayerPlugin(QString assetsPath, OutputCheck hasOutput, QObject* parent)
    : QObject(parent)
    , assetsPath_(QDir::cleanPath(std::move(assetsPath)))
    , hasOutput_(std::move(hasOutput)) {}

MediaLibrary AudioPlayerPlugin::loadMediaLibrary(const QString& path) {
    MediaLibrary media;
    QLibrary library(path); // stays loaded: its players live as long as the plug-in
    if (!library.load()) {
        media.error = u"the media library could not be loaded: %1"_s.arg(library.errorString());
        return media;
    }
    media.hasOutput = reinterpret_cast<MediaHasOutputFunction>(library.resolve(kMediaHasOutputSymbol));
    media.createPlayer =
        reinterpret_cast<MediaCreatePlayerFunction>(library.resolve(kMediaCreatePlayerSymbol));
    if (!media.hasOutput || !media.createPlayer) {
        // Clearing the whole struct drops a half-resolved pair. Callers only test createPlayer, so
        // that pointer must be either usable or null.
        media = {};
        media.error = u"the media library has no player: %1"_s.arg(path);
    }
    return media;
}

const MediaLibrary& AudioPlayerPlugin::mediaLibrary() {
    // Initialised once per process. A failed load is cached too and never retried.
    static const MediaLibrary media = [] {
        // The folder is taken from the address of this plug-in's own registration function, so the
        // media library is looked for beside the plug-in's binary.
        const QString folder =
            kit::libraryFolderOf(reinterpret_cast<const void*>(&AudioPlayerPluginRegister));
        if (folder.isEmpty()) {
            MediaLibrary none;
            none.error = u"the audio player cannot tell where its library is"_s;
            return none;
        }
        return loadMediaLibrary(folder + u'/' + QLatin1String(kMediaLibraryName));
    }();
    return media;
}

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
    // cleanPath folds "..", so with assets "/app/assets" the asset "../data" becomes "/app/data"
    // and is refused. The trailing slash also refuses a sibling such as "/app/assetsx/a.ogg".
    if (QDir::isAbsolutePath(asset) || !path.startsWith(assetsPath_ + u'/'))
        throw kit::ChannelError(u"invalid_argument"_s, u"not an asset: %1"_s.arg(asset));
    if (!QFileInfo(path).isFile())
        throw kit::ChannelError(u"asset_not_found"_s, u"no asset %1"_s.arg(asset));
    const MediaLibrary& media = mediaLibrary();
    if (!media.createPlayer)
        throw kit::ChannelError(u"playback_failed"_s, media.error);
    // An injected output check replaces the media library's own.
    if (!(hasOutput_ ? hasOutput_() : media.hasOutput()))
        throw kit::ChannelError(u"no_audio_device"_s, u"this machine has no audio output"_s);

    // operator[] inserts an empty slot for a new id, which is then filled. A later call with the
    // same id replays on the same player.
    std::unique_ptr<MediaPlayback>& player = players_[playerId];
    if (!player)
        player.reset(media.createPlayer());
    // The pending result outlives the call to playFromStart. It is the context of the player's
    // connections, and it is destroyed when this coroutine returns.
    auto started = std::make_unique<kit::PendingResult>();
    kit::PendingResult* pending = started.get();
    // Fails with this text unless playback starts within 5000 ms.
    started->failAfter(kStartTimeoutMs, u"playback did not start"_s);
    player->playFromStart(
        QUrl::fromLocalFile(path), pending, [pending] { pending->succeed(); },
        [pending](const QString& text) {
            pending->fail(u"playback_failed"_s, text.isEmpty() ? u"the asset cannot be played"_s : text);
        });
    co_return co_await started->result();
}

} // namespace plugins

void AudioPlayerPluginRegister(kit::PluginRegistrar* registrar) {
    // Parented to the engine, which owns it. The empty check makes the media library decide
    // whether there is an output.
    auto* plugin = new plugins::AudioPlayerPlugin(registrar->engine()->assetsPath(), {}, registrar->engine());
    plugin->attach(registrar->messenger());
}

void AudioPlayerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    AudioPlayerPluginRegister(kit::registrarFrom(registrar));
}
