#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace orvane {

// The push service's project options; all of them are deployment settings.
struct PushOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    QString measurementId;

    static PushOptions fromSettings();
    QVariantMap toMap() const;
};

// The push service's core, reached through the push-core plug-in's channel.
class PushCore {
public:
    static inline const QString kChannel = QStringLiteral("orvane/push_core");
    // Initialises the core and the default app; throws kit::ChannelError when the plug-in refuses
    // or is missing.
    static QCoro::Task<> initializeApp(PushOptions options);
};

// Push messaging. The desktop has no native messaging side: a registered background handler is
// kept but never called.
class PushMessaging {
public:
    using BackgroundHandler = std::function<QCoro::Task<>(const QVariantMap& message)>;
    static void onBackgroundMessage(BackgroundHandler handler);
    static const BackgroundHandler& backgroundHandler();
};

} // namespace orvane
