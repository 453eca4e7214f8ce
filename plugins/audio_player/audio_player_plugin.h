#pragma once

#include <kit/engine/desktop_api.h>

#include <kit/engine/messenger.h>

#include <QHash>
#include <QObject>

#include <functional>

class QAudioOutput;
class QMediaPlayer;

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// Plays bundle assets through QtMultimedia, one player per player id. Where the machine has no
// audio output, or the asset is missing or cannot be played, the call fails.
class AudioPlayerPlugin : public QObject {
    Q_OBJECT
public:
    // Tells whether the machine has an audio output; by default asks QMediaDevices.
    using OutputCheck = std::function<bool()>;

    explicit AudioPlayerPlugin(QString assetsPath, OutputCheck hasOutput = {}, QObject* parent = nullptr);
    // Serves kit::AudioPlayer::kChannel on the messenger.
    void attach(kit::Messenger* messenger);
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

    static constexpr int kStartTimeoutMs = 5000;

private:
    QCoro::Task<QVariant> play(const QString& playerId, const QString& asset);
    QMediaPlayer* player(const QString& playerId);

    QString assetsPath_;
    OutputCheck hasOutput_;
    QHash<QString, QMediaPlayer*> players_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
AudioPlayerPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
AudioPlayerPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
