#pragma once

#include <kit/core/engine/messenger.h>
#include <kit/gui/engine/desktop_api.h>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// What the system says about the network: whether it is reachable and over which medium.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    enum class Reachability { unknown, disconnected, connected };
    enum class Medium { unknown, ethernet, wifi, cellular, bluetooth };
    using QObject::QObject;
    virtual Reachability reachability() const = 0;
    virtual Medium medium() const = 0;

signals:
    void changed();
};

// Qt's network information (the system's network manager); null when no backend loads.
ConnectivitySource* systemConnectivitySource(QObject* parent);

// The network connectivity channel: "check" answers the current kinds of connection, and every
// change is sent on the status event channel. A kind is one of "wifi", "ethernet", "mobile",
// "bluetooth", "other" or "none" (offline). Without a system source every call fails with
// "no_network_information", as a platform that cannot answer.
class ConnectivityPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString kChannel = QStringLiteral("orvane/connectivity");
    static inline const QString kStatusChannel = QStringLiteral("orvane/connectivity_status");

    using SourceFactory = std::function<ConnectivitySource*(QObject* parent)>;

    explicit ConnectivityPlugin(ConnectivitySource* source, QObject* parent = nullptr);
    // The source is made on the first call: the system's network information loads its back ends
    // (and their libraries) then, not with the program.
    explicit ConnectivityPlugin(SourceFactory factory, QObject* parent = nullptr);
    void attach(kit::Messenger* messenger);
    QStringList kinds();
    static QStringList kindsOf(ConnectivitySource::Reachability reachability,
                               ConnectivitySource::Medium medium);

private:
    ConnectivitySource* source();
    void follow(ConnectivitySource* source);

    SourceFactory factory_;
    QPointer<ConnectivitySource> source_;
    QPointer<kit::EventSink> sink_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
ConnectivityPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
ConnectivityPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
