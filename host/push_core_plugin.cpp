/*
 * Keeps the push service's initialised apps in memory and answers their calls on one channel.
 * handle dispatches on the method name, validates the arguments and either returns a value or
 * throws a ChannelError for the caller; the registration functions create one plug-in per engine
 * and route the channel's calls to it.
 */
#include "push_core_plugin.h"

#include <kit/core/engine/messenger.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

namespace host {

QVariant PushCorePlugin::handle(const QString& method, const QVariant& arguments) {
    // Arguments that are not a map give an empty map, so every lookup below yields an empty text.
    const QVariantMap args = arguments.toMap();
    if (method == QLatin1String("initializeCore")) {
        QVariantList apps;
        for (auto it = apps_.cbegin(); it != apps_.cend(); ++it)
            apps.append(
                QVariantMap{{QStringLiteral("name"), it.key()}, {QStringLiteral("options"), it.value()}});
        // QVariantMap iterates by key, so the apps come back sorted by name.
        return apps;
    }
    if (method == QLatin1String("initializeApp")) {
        const QString name = args.value(QStringLiteral("appName")).toString();
        const QVariantMap options = args.value(QStringLiteral("options")).toMap();
        if (name.isEmpty())
            throw kit::ChannelError(QStringLiteral("invalid-argument"),
                                    QStringLiteral("an app needs a name"));
        for (const char* required : {"appId", "projectId", "messagingSenderId"}) {
            if (options.value(QLatin1String(required)).toString().isEmpty())
                throw kit::ChannelError(
                    QStringLiteral("invalid-argument"),
                    QStringLiteral("missing push option %1").arg(QLatin1String(required)));
        }
        // Initialising an app again with other options is refused, as the service does.
        if (apps_.contains(name) && apps_.value(name).toMap() != options)
            throw kit::ChannelError(QStringLiteral("duplicate-app"),
                                    QStringLiteral("app %1 already exists with other options").arg(name));
        // Reached for a new name or for the same options again, so repeating an identical
        // initialisation succeeds and gives the same answer.
        apps_.insert(name, options);
        return QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("options"), options}};
    }
    if (method == QLatin1String("appOptions")) {
        const QString name = args.value(QStringLiteral("appName")).toString();
        if (!apps_.contains(name))
            throw kit::ChannelError(QStringLiteral("no-app"), QStringLiteral("no app named %1").arg(name));
        return apps_.value(name);
    }
    throw kit::ChannelError(kit::kNotImplemented, method);
}

} // namespace host

void PushCorePluginRegister(kit::PluginRegistrar* registrar) {
    // Parented to the engine, so Qt deletes the plug-in with it; the handler keeps only a raw
    // pointer.
    auto* plugin = new host::PushCorePlugin(registrar->engine());
    registrar->messenger()->setMethodHandler(
        host::PushCorePlugin::kChannel,
        [plugin](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
            // handle runs synchronously inside the coroutine, so its ChannelErrors are raised in
            // the task, not at registration.
            co_return plugin->handle(method, args);
        });
}

void PushCorePluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    PushCorePluginRegister(kit::registrarFrom(registrar));
}
