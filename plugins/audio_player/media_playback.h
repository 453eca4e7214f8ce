#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace plugins {

// One player of the media library (libaudio_player_media.so beside the plug-in). The plug-in loads
// that library on the first sound: QtMultimedia and its back end would otherwise load with the
// program and cost its start-up more than anything else.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // Plays `source` from its start, also while it plays it already. While `context` lives,
    // `started` is called once it plays and `failed` with the back end's text on an error.
    virtual void playFromStart(const QUrl& source, QObject* context, std::function<void()> started,
                               std::function<void(const QString&)> failed) = 0;
};

// The media library's entry points, resolved by these names.
using MediaHasOutputFunction = bool (*)();
using MediaCreatePlayerFunction = MediaPlayback* (*)();
inline constexpr char kMediaLibraryName[] = "libaudio_player_media.so";
inline constexpr char kMediaHasOutputSymbol[] = "AudioPlayerMediaHasOutput";
inline constexpr char kMediaCreatePlayerSymbol[] = "AudioPlayerMediaCreatePlayer";

} // namespace plugins
