#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <kit/core/engine/messenger.h>

#include "audio_player/media_playback.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// The media library's entry points, or why it could not be loaded.
struct MediaLibrary {
    MediaHasOutputFunction hasOutput = nullptr;
    MediaCreatePlayerFunction createPlayer = nullptr;
    QString error;
};

// Plays bundle assets through QtMultimedia (in the media library, loaded on the first sound), one
// player per player id. Where the media library cannot be loaded, the machine has no audio output,
// or the asset is missing or cannot be played, the call fails.
class AudioPlayerPlugin : public QObject {
    Q_OBJECT
public:
    // Tells whether the machine has an audio output; by default asks the media library.
    using OutputCheck = std::function<bool()>;

    explicit AudioPlayerPlugin(QString assetsPath, OutputCheck hasOutput = {}, QObject* parent = nullptr);
    // Serves kit::AudioPlayer::kChannel on the messenger.
    void attach(kit::Messenger* messenger);
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

    static constexpr int kStartTimeoutMs = 5000;

    // Loads the media library at `path`; the one beside this plug-in is loaded once, on first use.
    static MediaLibrary loadMediaLibrary(const QString& path);
    static const MediaLibrary& mediaLibrary();

private:
    QCoro::Task<QVariant> play(const QString& playerId, const QString& asset);

    QString assetsPath_;
    OutputCheck hasOutput_;
    std::map<QString, std::unique_ptr<MediaPlayback>> players_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
AudioPlayerPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
AudioPlayerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
