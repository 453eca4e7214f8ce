/*
 * Serves the location channel on QtPositioning. A position source is made lazily by a factory, the
 * system's default unless one is injected. As long as a source exists, permission checks answer
 * "while in use" and the location service reports as on. "getCurrentPosition" asks the source for
 * one update. It completes a PendingResult from the source's positionUpdated or errorOccurred
 * signal.
 */
#include "geolocation/geolocation_plugin.h"

#include <kit/core/engine/plugin_channel.h>
#include <kit/core/support/geolocation.h>
#include <kit/core/support/pending_result.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QGeoPositionInfoSource>

#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace plugins {

// An empty factory falls back to the system source.
GeolocationPlugin::GeolocationPlugin(SourceFactory factory, QObject* parent)
    : QObject(parent)
    , factory_(factory ? std::move(factory) : SourceFactory(&GeolocationPlugin::systemSource)) {}

QGeoPositionInfoSource* GeolocationPlugin::systemSource(QObject* parent) {
    QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(parent);
    // A source whose backend is missing (no location daemon) reports it at once.
    if (source && source->error() != QGeoPositionInfoSource::NoError) {
        delete source;
        return nullptr;
    }
    return source;
}

// Makes a throwaway source only to see whether one comes up; it is deleted on return.
bool GeolocationPlugin::hasSystemSource() {
    std::unique_ptr<QGeoPositionInfoSource> source(systemSource(nullptr));
    return source != nullptr;
}

void GeolocationPlugin::attach(kit::Messenger* messenger) {
    kit::servePluginChannel(messenger, kit::Geolocation::kChannel, this, &GeolocationPlugin::handle);
}

QGeoPositionInfoSource* GeolocationPlugin::source() {
    // A null result is not remembered, so each call tries the factory again. If the source is
    // destroyed, the QPointer clears and a new one is made.
    if (!source_)
        source_ = factory_(this);
    return source_;
}

QCoro::Task<QVariant> GeolocationPlugin::handle(QString method, QVariant arguments) {
    // The source is checked before the method, so even permission queries fail when there is no
    // source.
    QGeoPositionInfoSource* positions = source();
    if (!positions)
        throw kit::ChannelError(u"position_unavailable"_s, u"no position source on this machine"_s);
    if (method == "checkPermission"_L1 || method == "requestPermission"_L1)
        co_return kit::Geolocation::wireName(kit::LocationPermission::whileInUse);
    if (method == "isLocationServiceEnabled"_L1 || method == "requestLocationService"_L1)
        co_return true;
    if (method == "getCurrentPosition"_L1)
        co_return co_await currentPosition(positions, arguments.toMap().value(u"accuracy"_s).toString());
    throw kit::ChannelError(kit::kNotImplemented, method);
}

QCoro::Task<QVariant> GeolocationPlugin::currentPosition(QGeoPositionInfoSource* source, QString accuracy) {
    // Only "high" and "best" allow satellite positioning; anything else, including a missing
    // accuracy, uses non-satellite methods.
    const bool precise = accuracy == "high"_L1 || accuracy == "best"_L1;
    source->setPreferredPositioningMethods(precise ? QGeoPositionInfoSource::AllPositioningMethods
                                                   : QGeoPositionInfoSource::NonSatellitePositioningMethods);
    auto update = std::make_unique<kit::PendingResult>();
    // The PendingResult is the connection's context, so these connections end when this request
    // finishes. Later signals from the shared source do not reach it.
    connect(source, &QGeoPositionInfoSource::positionUpdated, update.get(),
            [p = update.get()](const QGeoPositionInfo& info) {
                const QGeoCoordinate c = info.coordinate();
                if (!info.isValid() || !c.isValid()) {
                    p->fail(u"position_unavailable"_s, u"the source gave no valid position"_s);
                    return;
                }
                // A missing accuracy attribute is reported as 0. A NaN or infinite value is also
                // turned into 0 below.
                const double metres = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                                          ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                                          : 0.0;
                p->succeed(QVariantMap{{u"latitude"_s, c.latitude()},
                                       {u"longitude"_s, c.longitude()},
                                       {u"accuracy"_s, std::isfinite(metres) ? metres : 0.0},
                                       {u"timestamp"_s, info.timestamp().toMSecsSinceEpoch()}});
            });
    connect(source, &QGeoPositionInfoSource::errorOccurred, update.get(),
            [p = update.get()](QGeoPositionInfoSource::Error error) {
                // Only an access error counts as a denied permission; every other error code is
                // reported as unavailable, with its number in the text.
                p->fail(error == QGeoPositionInfoSource::AccessError ? u"permission_denied"_s
                                                                     : u"position_unavailable"_s,
                        u"the position source failed (%1)"_s.arg(int(error)));
            });
    // The source's own time-out applies; the caller sets none.
    source->requestUpdate(0);
    co_return co_await update->result();
}

} // namespace plugins

void GeolocationPluginRegister(kit::PluginRegistrar* registrar) {
    // The empty factory selects the system source; the engine owns the plug-in.
    auto* plugin = new plugins::GeolocationPlugin({}, registrar->engine());
    plugin->attach(registrar->messenger());
}

void GeolocationPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    GeolocationPluginRegister(kit::registrarFrom(registrar));
}
