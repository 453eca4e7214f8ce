/*
 * Adapts Qt's QNetworkInformation to ConnectivitySource. The plug-in turns its reachability and
 * medium into kind strings. These are served by the "check" method and pushed to the listener of
 * the status stream on every change. The source is made lazily by a factory, on the first check or
 * listen, and the factory is tried only once. Both handlers capture a QPointer to the plug-in, so
 * a call after it is gone does nothing or fails instead of touching it.
 */
#include "connectivity_plugin.h"

#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QNetworkInformation>

namespace plugins {

namespace {

// Forwards both reachability and medium changes as a single changed signal; the plug-in recomputes
// everything on either.
class QtConnectivitySource : public ConnectivitySource {
public:
    QtConnectivitySource(QNetworkInformation* information, QObject* parent)
        : ConnectivitySource(parent)
        , information_(information) {
        connect(information, &QNetworkInformation::reachabilityChanged, this, &ConnectivitySource::changed);
        connect(information, &QNetworkInformation::transportMediumChanged, this,
                &ConnectivitySource::changed);
    }
    Reachability reachability() const override {
        // Example: Online and Site both map to connected, so only Disconnected and Unknown keep
        // their own values.
        switch (information_->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return Reachability::disconnected;
        case QNetworkInformation::Reachability::Unknown:
            return Reachability::unknown;
        default: // local, site or online: some network is there
            return Reachability::connected;
        }
    }
    Medium medium() const override {
        // Any medium not listed, such as Qt's unknown medium, maps to unknown and so to the
        // "other" kind.
        switch (information_->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return Medium::ethernet;
        case QNetworkInformation::TransportMedium::WiFi:
            return Medium::wifi;
        case QNetworkInformation::TransportMedium::Cellular:
            return Medium::cellular;
        case QNetworkInformation::TransportMedium::Bluetooth:
            return Medium::bluetooth;
        default:
            return Medium::unknown;
        }
    }

private:
    QPointer<QNetworkInformation> information_;
};

} // namespace

ConnectivitySource* systemConnectivitySource(QObject* parent) {
    // The default backend is loaded only when no instance exists yet; if it cannot load, there is
    // no source.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return nullptr;
    QNetworkInformation* information = QNetworkInformation::instance();
    // A backend that cannot report reachability is treated as no source at all.
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability))
        return nullptr;
    return new QtConnectivitySource(information, parent);
}

ConnectivityPlugin::ConnectivityPlugin(ConnectivitySource* source, QObject* parent)
    : QObject(parent) {
    follow(source);
}

ConnectivityPlugin::ConnectivityPlugin(SourceFactory factory, QObject* parent)
    : QObject(parent)
    , factory_(std::move(factory)) {}

void ConnectivityPlugin::follow(ConnectivitySource* source) {
    source_ = source;
    // With a null source there is nothing to follow, and source_ stays null.
    if (source)
        connect(source, &ConnectivitySource::changed, this, [this] {
            // Changes are pushed only while a stream listener is attached.
            if (sink_)
                sink_->success(kinds());
        });
}

ConnectivitySource* ConnectivityPlugin::source() {
    if (factory_) {
        // The factory is cleared before it is called, so a null result leaves source_ null from
        // then on.
        const SourceFactory factory = std::exchange(factory_, {}); // tried once
        follow(factory(this));
    }
    return source_;
}

QStringList ConnectivityPlugin::kindsOf(ConnectivitySource::Reachability reachability,
                                        ConnectivitySource::Medium medium) {
    using R = ConnectivitySource::Reachability;
    using M = ConnectivitySource::Medium;
    // Offline only when the system says so; an unknown state must not keep the app from trying.
    if (reachability == R::disconnected)
        return {QStringLiteral("none")};
    // Examples: unknown reachability over wifi gives ["wifi"]; unknown on both gives ["other"];
    // disconnected gives ["none"] whatever the medium.
    switch (medium) {
    case M::ethernet:
        return {QStringLiteral("ethernet")};
    case M::wifi:
        return {QStringLiteral("wifi")};
    case M::cellular:
        return {QStringLiteral("mobile")};
    case M::bluetooth:
        return {QStringLiteral("bluetooth")};
    case M::unknown:
        break;
    }
    return {QStringLiteral("other")};
}

// Needs a non-null source. The check handler tests for one first, and change notifications only
// come from an existing source.
QStringList ConnectivityPlugin::kinds() {
    ConnectivitySource* current = source();
    return kindsOf(current->reachability(), current->medium());
}

void ConnectivityPlugin::attach(kit::Messenger* messenger) {
    QPointer<ConnectivityPlugin> self(this);
    messenger->setMethodHandler(
        kChannel, [self](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
            if (method != QLatin1String("check"))
                throw kit::ChannelError(kit::kNotImplemented, method);
            // Calling source() here is what makes the system source on the first check.
            if (!self || !self->source())
                throw kit::ChannelError(QStringLiteral("no_network_information"),
                                        QStringLiteral("the system gives no network information"));
            co_return self->kinds();
        });
    messenger->setStreamHandler(
        kStatusChannel, kit::StreamHandler{[self](kit::EventSink* sink) {
                                               if (!self)
                                                   return;
                                               // Only one listener is tracked; a new listen
                                               // replaces the previous sink.
                                               self->sink_ = sink;
                                               // The sink is kept even after the error is sent.
                                               if (!self->source())
                                                   sink->error(QStringLiteral("no_network_information"),
                                                               QStringLiteral("the system gives no "
                                                                              "network information"));
                                           },
                                           [self] {
                                               // Cancelling clears the sink, so later changes are
                                               // no longer sent.
                                               if (self)
                                                   self->sink_ = nullptr;
                                           }});
}

} // namespace plugins

void ConnectivityPluginRegister(kit::PluginRegistrar* registrar) {
    // Passing the factory defers loading the network information back end until the channel is
    // first used.
    auto* plugin = new plugins::ConnectivityPlugin(
        plugins::ConnectivityPlugin::SourceFactory(&plugins::systemConnectivitySource), registrar->engine());
    plugin->attach(registrar->messenger());
}

void ConnectivityPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    ConnectivityPluginRegister(kit::registrarFrom(registrar));
}
