#include "infrastructure/services/secure_storage_service.h"

#include <kit/core/storage/preferences.h>

#include <QDebug>

#include <algorithm>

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
    ended_.clear();
    marksLoaded_ = false;
}

void SecureStorageService::loadMarks() {
    if (marksLoaded_)
        return;
    kit::Preferences& prefs = kit::Preferences::shared();
    if (!prefs.isLoaded())
        return; // read once the preferences are there
    marksLoaded_ = true;
    try {
        const QString marks = prefs.getString(kPendingDeletes).value_or(QString());
        for (const QString& key : marks.split(u',', Qt::SkipEmptyParts))
            ended_.insert(key);
    } catch (const kit::PreferencesError& error) {
        qWarning("The keys still to delete could not be read: %s", error.what());
    }
}

void SecureStorageService::saveMarks() const {
    kit::Preferences& prefs = kit::Preferences::shared();
    if (!prefs.isLoaded()) {
        qWarning("The keys still to delete are kept for this run only: no preferences");
        return;
    }
    QStringList keys(ended_.cbegin(), ended_.cend());
    std::sort(keys.begin(), keys.end());
    try {
        prefs.setString(kPendingDeletes, keys.join(u','));
    } catch (const kit::PreferencesError& error) {
        qWarning("The keys still to delete could not be kept: %s", error.what());
    }
}

QCoro::Task<std::optional<QString>> SecureStorageService::read(QString key) {
    loadMarks();
    if (ended_.contains(key))
        co_return std::nullopt;
    co_return co_await store_->read(key);
}

QCoro::Task<> SecureStorageService::write(QString key, QString value) {
    loadMarks();
    co_await store_->write(key, value);
    if (ended_.remove(key))
        saveMarks(); // the new value replaced what was still to delete
    emit changed(StoreChange{key, value});
}

QCoro::Task<> SecureStorageService::removeOrMark(QString key) {
    loadMarks();
    try {
        co_await store_->remove(key);
        if (ended_.remove(key))
            saveMarks();
    } catch (const std::exception& error) {
        qWarning("The store refused to delete %s; it is ended for this run and deleted at the next "
                 "start: %s",
                 qPrintable(key), error.what());
        ended_.insert(key);
        saveMarks();
    }
}

QCoro::Task<> SecureStorageService::remove(QString key) {
    co_await removeOrMark(key);
    emit changed(StoreChange{key, std::nullopt});
}

QCoro::Task<> SecureStorageService::deleteAll() {
    // The store's index can miss a key (another writer raced it, an index write failed): the
    // app's own keys go whether indexed or not.
    for (const QString& key : {kAuthToken, kRefreshToken, kAuthId, kDeviceId, kLastFcmToken})
        co_await removeOrMark(key);
    try {
        co_await store_->removeAll();
    } catch (const std::exception& error) {
        // The app's own keys went (or are marked) above; only entries of no use to it remain.
        qWarning("The store refused to delete all its entries: %s", error.what());
    }
    emit changed(StoreChange{kAllKeys, std::nullopt});
}

QCoro::Task<> SecureStorageService::retryPendingDeletes() {
    loadMarks();
    const QStringList pending(ended_.cbegin(), ended_.cend());
    for (const QString& key : pending)
        co_await removeOrMark(key);
}

QCoro::Task<bool> SecureStorageService::holdsNothing() {
    loadMarks();
    if (!marksLoaded_ || !ended_.isEmpty())
        co_return false;
    try {
        co_return co_await store_->isEmpty();
    } catch (const std::exception& error) {
        qWarning("The store could not tell whether it holds entries: %s", error.what());
        co_return false;
    }
}

} // namespace orvane
