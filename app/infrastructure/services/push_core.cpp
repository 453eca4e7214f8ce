#include "infrastructure/services/push_core.h"

#include "config/settings.h"

#include <kit/engine/channels.h>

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
    arguments.insert(u"appName"_s, u"[DEFAULT]"_s);
    arguments.insert(u"options"_s, options.toMap());
    co_await channel.invokeMethod(u"initializeApp"_s, arguments);
}

namespace {
PushMessaging::BackgroundHandler& handlerSlot() {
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
