#pragma once

#include "kit/core/engine/channels.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace kit {

// The platform's network connectivity, answered by the connectivity plug-in: the current kinds of
// connection ("wifi", "ethernet", "mobile", "bluetooth", "other" or "none") and a stream of
// changes. Where nothing can tell (no plug-in, or a system without network information) the
// network counts as up ("other"), so that the app keeps trying.
class Connectivity {
public:
    static inline const QString kChannel = QStringLiteral("orvane/connectivity");
    static inline const QString kStatusChannel = QStringLiteral("orvane/connectivity_status");

    // Fails with ChannelError when the plug-in fails for another reason than having no source.
    static QCoro::Task<QStringList> checkConnectivity(Messenger* messenger = nullptr);

    // True when the kinds hold any kind other than "none".
    static bool isUp(const QStringList& kinds);

    // Calls onChange with the kinds at each change while the subscription and context live.
    class Subscription {
    public:
        virtual ~Subscription() = default;
    };
    static std::unique_ptr<Subscription>
    onConnectivityChanged(QObject* context, std::function<void(const QStringList&)> onChange,
                          Messenger* messenger = nullptr);
};

} // namespace kit
