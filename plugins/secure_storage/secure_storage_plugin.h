#pragma once

#include <kit/core/engine/messenger.h>
#include <kit/core/storage/secure_store.h>
#include <kit/gui/engine/desktop_api.h>

#include <QObject>

#include <memory>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// The system keychain behind a channel: "read" ({key}: the value or none), "write" ({key, value}),
// "delete" ({key}), "containsKey" ({key}) and "deleteAll". The app's own store calls the keychain
// directly; this channel keeps its entries under a service name of its own, so the two never
// overwrite each other's key index. A keychain that fails gives "keychain_error".
class SecureStoragePlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString kChannel = QStringLiteral("orvane/secure_storage");

    explicit SecureStoragePlugin(std::unique_ptr<kit::SecureStore> store, QObject* parent = nullptr);
    void attach(kit::Messenger* messenger);
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

    // The keychain service of the channel's entries: the app's service name and "/channel".
    static QString serviceName();

private:
    std::unique_ptr<kit::SecureStore> store_;
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
SecureStoragePluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
SecureStoragePluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
