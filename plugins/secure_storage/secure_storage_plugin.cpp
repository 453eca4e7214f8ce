/*
 * Puts a SecureStore behind a channel. attach installs a messenger handler that forwards each call
 * to handle for as long as the plugin exists. handle checks the key, picks the store operation by
 * method name and turns store failures into channel errors. Registration builds the plugin over a
 * keychain store named by serviceName, parents it to the engine and attaches it.
 */
#include "secure_storage_plugin.h"

#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QPointer>

namespace plugins {

SecureStoragePlugin::SecureStoragePlugin(std::unique_ptr<kit::SecureStore> store, QObject* parent)
    : QObject(parent)
    , store_(std::move(store)) {}

// An unset or empty ORVANE_KEYCHAIN_SERVICE gives "orvane_business/channel"; a value "shop" gives
// "shop/channel".
QString SecureStoragePlugin::serviceName() {
    const QString app = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
    return (app.isEmpty() ? QStringLiteral("orvane_business") : app) + QStringLiteral("/channel");
}

QCoro::Task<QVariant> SecureStoragePlugin::handle(QString method, QVariant arguments) {
    const QVariantMap args = arguments.toMap();
    const QString key = args.value(QStringLiteral("key")).toString();
    // Every method but deleteAll needs a non-empty key. The key is checked before the method name,
    // so an unknown method without a key fails with invalid_argument rather than not implemented.
    const bool needsKey = method != QLatin1String("deleteAll");
    if (needsKey && key.isEmpty())
        throw kit::ChannelError(QStringLiteral("invalid_argument"), QStringLiteral("a key is required"));
    kit::SecureStore* store = store_.get();
    // Only SecureStoreError is translated here; the invalid_argument error thrown for a bad write
    // value passes through unchanged.
    try {
        if (method == QLatin1String("read")) {
            const std::optional<QString> value = co_await store->read(key);
            co_return value ? QVariant(*value) : QVariant();
        }
        // Answers only whether a value exists; the value itself is read and dropped.
        if (method == QLatin1String("containsKey"))
            co_return (co_await store->read(key)).has_value();
        if (method == QLatin1String("write")) {
            const QVariant value = args.value(QStringLiteral("value"));
            // A missing "value" member gives an invalid QVariant and is refused here, as is JSON
            // null, before the store is touched.
            if (!value.canConvert<QString>() || value.isNull())
                throw kit::ChannelError(QStringLiteral("invalid_argument"),
                                        QStringLiteral("a text value is required"));
            co_await store->write(key, value.toString());
            co_return QVariant();
        }
        if (method == QLatin1String("delete")) {
            co_await store->remove(key);
            co_return QVariant();
        }
        if (method == QLatin1String("deleteAll")) {
            co_await store->removeAll();
            co_return QVariant();
        }
    } catch (const kit::SecureStoreError& e) {
        // The keychain's own text says what failed, never what was stored.
        throw kit::ChannelError(QStringLiteral("keychain_error"), QString::fromUtf8(e.what()));
    }
    // Any method name not matched above ends here.
    throw kit::ChannelError(kit::kNotImplemented, method);
}

void SecureStoragePlugin::attach(kit::Messenger* messenger) {
    // The plugin is a child of the engine and can be deleted while the handler stays registered;
    // the QPointer turns that into a missing-plugin error instead of a call on a deleted object.
    QPointer<SecureStoragePlugin> self(this);
    messenger->setMethodHandler(kChannel,
                                [self](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                                    if (!self)
                                        throw kit::ChannelError(kit::kMissingPlugin, kChannel);
                                    co_return co_await self->handle(method, args);
                                });
}

} // namespace plugins

void SecureStoragePluginRegister(kit::PluginRegistrar* registrar) {
    // The engine, as QObject parent, is the plugin's only owner.
    auto* plugin = new plugins::SecureStoragePlugin(
        std::make_unique<kit::KeychainSecureStore>(plugins::SecureStoragePlugin::serviceName()),
        registrar->engine());
    plugin->attach(registrar->messenger());
}

void SecureStoragePluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    SecureStoragePluginRegister(kit::registrarFrom(registrar));
}
