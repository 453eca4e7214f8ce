#include "kit/core/support/connectivity.h"

namespace kit {

namespace {

// What the connectivity plug-in answers when the system gives no network information.
const QString kNoNetworkInformation = QStringLiteral("no_network_information");

bool noSource(const QString& code) {
    return code == kMissingPlugin || code == kNoNetworkInformation;
}

class ChannelSubscription : public Connectivity::Subscription {
public:
    EventSubscription events;
};

} // namespace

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
        if (!noSource(e.code()))
            throw;
    }
    // Nothing can tell: the network counts as up, so that the app keeps trying.
    co_return QStringList{QStringLiteral("other")};
}

std::unique_ptr<Connectivity::Subscription>
Connectivity::onConnectivityChanged(QObject* context, std::function<void(const QStringList&)> onChange,
                                    Messenger* messenger) {
    auto subscription = std::make_unique<ChannelSubscription>();
    // Without a source no change ever comes; the stream's error says only that.
    subscription->events =
        EventChannel(kStatusChannel, messenger).listen(context, [onChange](const QVariant& event) {
            onChange(event.toStringList());
        });
    return subscription;
}

} // namespace kit
