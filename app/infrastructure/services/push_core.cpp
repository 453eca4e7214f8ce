/*
 * Bridges the push service to its platform plug-ins over named method channels. The options struct
 * is filled from deployment settings and flattened into a map. The core channel is initialised
 * before the default app is set up with that map. Messaging asks for the token, the notification
 * permission or the token's deletion. A background handler is only stored in a function-local
 * static slot and handed back on request.
 */
#include "infrastructure/services/push_core.h"

#include "config/settings.h"

#include <kit/core/engine/channels.h>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

PushOptions PushOptions::fromSettings() {
    return PushOptions{settings::pushApiKey(),       settings::pushAppId(),
                       settings::pushSenderId(),     settings::pushProjectId(),
                       settings::pushAuthDomain(),   settings::pushStorageBucket(),
                       settings::pushMeasurementId()};
}

QVariantMap PushOptions::toMap() const {
    return {{QStringLiteral("apiKey"), apiKey},
            {QStringLiteral("appId"), appId},
            {QStringLiteral("messagingSenderId"), messagingSenderId},
            {QStringLiteral("projectId"), projectId},
            {QStringLiteral("authDomain"), authDomain},
            {QStringLiteral("storageBucket"), storageBucket},
            {QStringLiteral("measurementId"), measurementId}};
}

QCoro::Task<> PushCore::initializeApp(PushOptions options) {
    kit::MethodChannel channel(kChannel);
    co_await channel.invokeMethod(u"initializeCore"_s);
    // Braced lists inside a co_await expression trip g++ 12; build the arguments first.
    QVariantMap arguments;
    // The app name is fixed, so this always sets up the default app.
    arguments.insert(u"appName"_s, u"[DEFAULT]"_s);
    arguments.insert(u"options"_s, options.toMap());
    co_await channel.invokeMethod(u"initializeApp"_s, arguments);
}

QCoro::Task<std::optional<QString>> PushMessaging::getToken() {
    const QVariant token = co_await kit::MethodChannel(kChannel).invokeMethod(u"getToken"_s);
    // A null or non-string answer reads as no token, not as an error.
    if (token.isNull() || !token.canConvert<QString>())
        co_return std::nullopt;
    co_return token.toString();
}

QCoro::Task<> PushMessaging::requestPermission() {
    QVariantMap options;
    options.insert(u"alert"_s, true);
    options.insert(u"badge"_s, true);
    options.insert(u"sound"_s, true);
    co_await kit::MethodChannel(kChannel).invokeMethod(u"requestPermission"_s, options);
}

QCoro::Task<> PushMessaging::deleteToken() {
    co_await kit::MethodChannel(kChannel).invokeMethod(u"deleteToken"_s);
}

namespace {
PushMessaging::BackgroundHandler& handlerSlot() {
    // A function-local static, so the slot exists on first use whatever the order of static
    // initialisation. A later registration replaces the earlier one.
    static PushMessaging::BackgroundHandler handler;
    return handler;
}
} // namespace

void PushMessaging::onBackgroundMessage(BackgroundHandler handler) {
    handlerSlot() = std::move(handler);
}

const PushMessaging::BackgroundHandler& PushMessaging::backgroundHandler() {
    return handlerSlot();
}

} // namespace orvane
