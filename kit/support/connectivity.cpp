/*
 * Reports the network as a list of kind strings such as "none", "wifi" or "other", taken from the
 * platform channel. When the channel reports a missing plug-in or no network information, Qt's
 * QNetworkInformation is used instead. checkConnectivity asks once, while onConnectivityChanged
 * listens on the status event channel. On either of those two error codes, that subscription
 * starts following the system's reachability and transport-medium signals.
 */
#include "kit/support/connectivity.h"

#include <QNetworkInformation>
#include <QPointer>

namespace kit {

namespace {

// An error code treated like kMissingPlugin: both mean no source serves the channel.
const QString kNoNetworkInformation = QStringLiteral("no_network_information");
// Reported when the state cannot be read, so isUp still answers true.
const QStringList kUnknownUp{QStringLiteral("other")};

// The system's network information, loaded once; null when no backend exists.
QNetworkInformation* systemInformation() {
    // The default backend is loaded only when no instance exists yet, so later calls reuse it.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* information = QNetworkInformation::instance();
    // A backend that cannot report reachability counts as no backend.
    if (!information || !information->supports(QNetworkInformation::Feature::Reachability))
        return nullptr;
    return information;
}

bool noSource(const ChannelError& e) {
    return e.code() == kMissingPlugin || e.code() == kNoNetworkInformation;
}

class ChannelSubscription : public Connectivity::Subscription {
public:
    EventSubscription events;
    QMetaObject::Connection reachability;
    QMetaObject::Connection medium;
    // Both connections stay empty when followSystem never connected them, and disconnecting an
    // empty connection does nothing.
    ~ChannelSubscription() override {
        QObject::disconnect(reachability);
        QObject::disconnect(medium);
    }
    // Follows the system's network information directly, when nothing serves the channel.
    void followSystem(QObject* context, const std::function<void(const QStringList&)>& onChange) {
        QNetworkInformation* information = systemInformation();
        // A set reachability connection means the system is already followed, so a repeated error
        // adds no second pair of connections.
        if (!information || reachability)
            return;
        // Signal arguments are ignored, and each change reports the whole list again from
        // systemKinds.
        const auto report = [onChange] { onChange(Connectivity::systemKinds()); };
        reachability =
            QObject::connect(information, &QNetworkInformation::reachabilityChanged, context, report);
        medium = QObject::connect(information, &QNetworkInformation::transportMediumChanged, context, report);
    }
};

} // namespace

QStringList Connectivity::systemKinds() {
    QNetworkInformation* information = systemInformation();
    if (!information)
        return kUnknownUp;
    // Offline only when the system says so; an unknown state must not keep the app from trying.
    if (information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    // Any medium not listed, including an unknown one, gives "other".
    switch (information->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    default:
        return kUnknownUp;
    }
}

// Example: {"none"} gives false, {"none", "wifi"} gives true, and an empty list gives false.
bool Connectivity::isUp(const QStringList& kinds) {
    for (const QString& kind : kinds)
        if (kind != QLatin1String("none"))
            return true;
    return false;
}

QCoro::Task<QStringList> Connectivity::checkConnectivity(Messenger* messenger) {
    try {
        const QVariant answer =
            co_await MethodChannel(kChannel, messenger).invokeMethod(QStringLiteral("check"));
        co_return answer.toStringList();
    } catch (const ChannelError& e) {
        // Other channel errors reach the caller unchanged.
        if (!noSource(e))
            throw;
    }
    // Reached only after a channel error that means no source serves the channel.
    co_return systemKinds();
}

std::unique_ptr<Connectivity::Subscription>
Connectivity::onConnectivityChanged(QObject* context, std::function<void(const QStringList&)> onChange,
                                    Messenger* messenger) {
    auto subscription = std::make_unique<ChannelSubscription>();
    // The caller owns the subscription; the error callback keeps only this raw pointer to it.
    ChannelSubscription* raw = subscription.get();
    // The guard becomes null if context is destroyed, so the error callback never follows the
    // system for a dead context.
    QPointer<QObject> guard(context);
    raw->events = EventChannel(kStatusChannel, messenger)
                      .listen(
                          context, [onChange](const QVariant& event) { onChange(event.toStringList()); },
                          [raw, guard, onChange](const QString& code, const QString&) {
                              if (guard && (code == kMissingPlugin || code == kNoNetworkInformation))
                                  raw->followSystem(guard, onChange);
                          });
    return subscription;
}

} // namespace kit
