#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <kit/core/engine/messenger.h>

#include <QObject>
#include <QPointer>

#include <functional>

class QGeoPositionInfoSource;

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// The location layer on QtPositioning. The desktop asks no permission of its own: with a working
// position source the permission is granted and the service on; without one every call fails with
// "position_unavailable", as the callers expect of a platform that cannot answer.
class GeolocationPlugin : public QObject {
    Q_OBJECT
public:
    // Makes the position source; null when there is none. By default the system's own, when it
    // came up without an error.
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    explicit GeolocationPlugin(SourceFactory factory = {}, QObject* parent = nullptr);
    // Serves kit::Geolocation::kChannel on the messenger.
    void attach(kit::Messenger* messenger);
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

    static QGeoPositionInfoSource* systemSource(QObject* parent);
    static bool hasSystemSource();

private:
    QGeoPositionInfoSource* source();
    QCoro::Task<QVariant> currentPosition(QGeoPositionInfoSource* source, QString accuracy);

    SourceFactory factory_;
    QPointer<QGeoPositionInfoSource> source_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
GeolocationPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
GeolocationPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
