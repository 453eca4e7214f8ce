#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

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
// kept but never called, and the token and permission calls fail (nothing serves their channel).
class PushMessaging {
public:
    static inline const QString kChannel = QStringLiteral("orvane/push_messaging");
    // The device token, or none. Throws kit::ChannelError when the platform cannot answer.
    static QCoro::Task<std::optional<QString>> getToken();
    // Asks to show notifications with the default options; throws kit::ChannelError on failure.
    static QCoro::Task<> requestPermission();
    static QCoro::Task<> deleteToken();

    using BackgroundHandler = std::function<QCoro::Task<>(const QVariantMap& message)>;
    static void onBackgroundMessage(BackgroundHandler handler);
    static const BackgroundHandler& backgroundHandler();
};

} // namespace orvane
