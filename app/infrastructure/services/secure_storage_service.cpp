#include "infrastructure/services/secure_storage_service.h"

#include <kit/core/storage/preferences.h>

#include <QCoro/QCoroSignal>
#include <QDebug>

#include <algorithm>
#include <utility>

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

SecureStorageService::SecureStorageService(std::unique_ptr<kit::SecureStore> store)
    : store_(std::move(store)) {}

SecureStorageService& SecureStorageService::instance() {
    static auto* service = new SecureStorageService; // never released, like the process
    return *service;
}

void SecureStorageService::setStore(std::unique_ptr<kit::SecureStore> store) {
    store_ = std::move(store);
    ended_.clear();
    endedInRun_.clear();
    marksLoaded_ = false;
    marksUnsaved_ = false;
    marksFailureSaid_ = false;
    marksTried_.invalidate();
}

QString SecureStorageService::failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const kit::SecureStoreError& error) {
        return QStringLiteral("secure store: ") + error.kindText();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("unknown failure");
}

bool SecureStorageService::isAccountKey(const QString& key) {
    return kAccountKeys.contains(key);
}

void SecureStorageService::endAccount(AccountEnd how) {
    ++accountEpoch_;
    for (const QString& key : kAccountKeys)
        endedInRun_.insert(key);
    if (how == AccountEnd::signedIn) {
        // Kept before anything waits: a quit, a crash or a stalled keyring before the deletes
        // land leaves the next start to delete them before it reads the stored sign-in.
        loadMarks();
        for (const QString& key : kAccountKeys)
            ended_.insert(key);
        saveMarks();
    }
    emit accountEnded(accountEpoch_);
}

void SecureStorageService::loadMarks() {
    if (marksLoaded_) {
        // The preferences refused the last change: tried again now and then, not with every call.
        if (marksUnsaved_ && (!marksTried_.isValid() || marksTried_.hasExpired(marksRetryInterval_.count())))
            saveMarks();
        return;
    }
    kit::Preferences& prefs = kit::Preferences::shared();
    if (!prefs.isLoaded())
        return; // read once the preferences are there
    marksLoaded_ = true;
    try {
        const QString marks = prefs.getString(kPendingDeletes).value_or(QString());
        for (const QString& key : marks.split(u',', Qt::SkipEmptyParts))
            ended_.insert(key);
    } catch (const kit::PreferencesError&) {
        qWarning("The keys still to delete could not be read from the preferences");
    }
    if (marksUnsaved_)
        saveMarks(); // what this run marked before the preferences were there
}

void SecureStorageService::saveMarks() {
    kit::Preferences& prefs = kit::Preferences::shared();
    marksUnsaved_ = true;
    if (!prefs.isLoaded()) {
        sayMarksUnsaved("the preferences are not loaded yet");
        return;
    }
    QStringList keys(ended_.cbegin(), ended_.cend());
    std::sort(keys.begin(), keys.end());
    marksTried_.start();
    try {
        prefs.setString(kPendingDeletes, keys.join(u','));
        marksUnsaved_ = false;
        if (std::exchange(marksFailureSaid_, false))
            qInfo("The keys still to delete are kept in the preferences again");
    } catch (const kit::PreferencesError&) {
        sayMarksUnsaved("the preferences could not be written");
    }
}

void SecureStorageService::sayMarksUnsaved(const char* why) {
    // Once until they are kept again: every later call of the store tries again.
    if (marksFailureSaid_)
        return;
    marksFailureSaid_ = true;
    qWarning("The keys still to delete could not be kept or cleared (%s): tried again every few "
             "seconds while the secure store is used",
             why);
}

QCoro::Task<std::optional<QString>> SecureStorageService::read(QString key) {
    std::optional<QString> value = co_await readKey(std::move(key), false);
    co_return value;
}

QCoro::Task<std::optional<QString>> SecureStorageService::readStored(QString key) {
    std::optional<QString> value = co_await readKey(std::move(key), true);
    co_return value;
}

QCoro::Task<std::optional<QString>> SecureStorageService::readKey(QString key, bool fromStore) {
    loadMarks();
    if (ended_.contains(key) || endedInRun_.contains(key))
        co_return std::nullopt;
    const quint64 epoch = accountEpoch_;
    std::optional<QString> value;
    if (fromStore)
        value = co_await store_->readStored(key);
    else
        value = co_await store_->read(key);
    // Asked before an account ended, answered after: that account's value is not given out.
    if (epoch != accountEpoch_ && isAccountKey(key))
        co_return std::nullopt;
    co_return value;
}

QCoro::Task<> SecureStorageService::write(QString key, QString value) {
    loadMarks();
    endedInRun_.remove(key);
    co_await store_->write(key, value);
    if (ended_.remove(key))
        saveMarks(); // the new value replaced what was still to delete
    emit changed(StoreChange{key, value});
}

QCoro::Task<bool> SecureStorageService::writeForAccount(quint64 epoch, QString key, QString value) {
    co_return co_await writeForAccountWhile(epoch, std::move(key), std::move(value), std::nullopt);
}

QCoro::Task<bool> SecureStorageService::writeForAccountWhileStored(quint64 epoch, QString key, QString value,
                                                                   QString heldKey, QString heldValue) {
    std::optional<std::pair<QString, QString>> held(std::in_place, std::move(heldKey), std::move(heldValue));
    const bool landed =
        co_await writeForAccountWhile(epoch, std::move(key), std::move(value), std::move(held));
    co_return landed;
}

QCoro::Task<bool>
SecureStorageService::writeForAccountWhile(quint64 epoch, QString key, QString value,
                                           std::optional<std::pair<QString, QString>> held) {
    loadMarks();
    if (epoch != accountEpoch_)
        co_return false;
    SecureStorageService* self = this; // never released
    const kit::SecureStore::StillWanted current = [self, epoch] { return epoch == self->accountEpoch_; };
    bool landed = false;
    if (held) // no co_await inside a conditional expression: g++ 12 miscompiles it
        landed = co_await store_->writeIfHolds(key, value, held->first, held->second, current);
    else
        landed = co_await store_->writeIf(key, value, current);
    // Landed as the account ended: the sign-out's deletes, asked after it, remove it again.
    if (!landed || epoch != accountEpoch_)
        co_return false;
    endedInRun_.remove(key);
    if (ended_.remove(key))
        saveMarks();
    emit changed(StoreChange{key, value});
    co_return true;
}

QCoro::Task<> SecureStorageService::removeOrMark(QString key) {
    loadMarks();
    const quint64 epoch = accountEpoch_;
    try {
        co_await store_->remove(key);
        // Deleted: the store itself answers none from now on, unless another account ended since.
        if (epoch == accountEpoch_)
            endedInRun_.remove(key);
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

SecureStorageService::CleanUp::CleanUp(SecureStorageService& store)
    : store_(&store) {
    if (store_->cleanUps_++ == 0)
        store_->cleanedUp_ = std::make_shared<kit::FlightLanded>();
}

SecureStorageService::CleanUp::~CleanUp() {
    if (--store_->cleanUps_ > 0)
        return;
    // On the next turn: not inside the frame of the coroutine that ends here.
    std::shared_ptr<kit::FlightLanded> landed = std::move(store_->cleanedUp_);
    QMetaObject::invokeMethod(
        landed.get(), [landed] { emit landed->landed(); }, Qt::QueuedConnection);
}

QCoro::Task<> SecureStorageService::cleanedUp() {
    while (cleanUps_ > 0) {
        const std::shared_ptr<kit::FlightLanded> landed = cleanedUp_;
        co_await qCoro(landed.get(), &kit::FlightLanded::landed);
    }
}

QCoro::Task<bool> SecureStorageService::holdsNothing() {
    loadMarks();
    if (!marksLoaded_ || !ended_.isEmpty())
        co_return false;
    const quint64 epoch = accountEpoch_;
    try {
        const bool empty = co_await store_->isEmpty();
        if (empty && epoch == accountEpoch_)
            endedInRun_.clear(); // the store itself answers none for every key
        co_return empty;
    } catch (const std::exception& error) {
        qWarning("The store could not tell whether it holds entries: %s", error.what());
        co_return false;
    }
}

} // namespace orvane
