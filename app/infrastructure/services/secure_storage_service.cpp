#include "infrastructure/services/secure_storage_service.h"

namespace orvane {

namespace {
QString serviceName() {
    // A separate name keeps test runs away from the user's own entries.
    const QString fromEnv = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
    return fromEnv.isEmpty() ? QStringLiteral("orvane_business") : fromEnv;
}
} // namespace

SecureStorageService::SecureStorageService()
    : store_(std::make_unique<kit::KeychainSecureStore>(serviceName())) {}

SecureStorageService& SecureStorageService::instance() {
    static auto* service = new SecureStorageService; // never released, like the process
    return *service;
}

void SecureStorageService::setStore(std::unique_ptr<kit::SecureStore> store) {
    store_ = std::move(store);
}

QCoro::Task<std::optional<QString>> SecureStorageService::read(QString key) {
    co_return co_await store_->read(key);
}

QCoro::Task<> SecureStorageService::write(QString key, QString value) {
    co_await store_->write(key, value);
    emit changed(StoreChange{key, value});
}

QCoro::Task<> SecureStorageService::remove(QString key) {
    co_await store_->remove(key);
    emit changed(StoreChange{key, std::nullopt});
}

QCoro::Task<> SecureStorageService::deleteAll() {
    // The store's index can miss a key (another writer raced it, an index write failed): the
    // app's own keys go whether indexed or not.
    for (const QString& key : {kAuthToken, kRefreshToken, kAuthId, kDeviceId, kLastFcmToken})
        co_await store_->remove(key);
    co_await store_->removeAll();
    emit changed(StoreChange{kAllKeys, std::nullopt});
}

} // namespace orvane
