#pragma once

#include "kit/core/support/single_flight.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kit {

class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure key-value store. Values are texts; failures throw SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<> removeAll() = 0;
    // Whether the store holds no entry at all; a store that cannot tell says it holds some.
    virtual QCoro::Task<bool> isEmpty() { co_return false; }
};

// The system keychain (Secret Service here, the credential store on Windows) through QtKeychain,
// with no plain-file fallback. The keychain cannot list entries, so the store keeps an index of
// its keys in one more entry to be able to remove them all. A value it has read or written is kept
// in memory for the rest of the run, so that each request of the app does not ask the keychain
// daemon again; what another program changes in the keychain meanwhile is not seen then.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;
    // From the index alone: a value is stored only once its key is indexed.
    QCoro::Task<bool> isEmpty() override;

private:
    QCoro::Task<> loadIndex();
    QCoro::Task<> saveIndex();
    QCoro::Task<std::optional<QString>> readFromKeychain(QString key);
    // A change of the key: a read that started before it keeps its answer out of the memory.
    void changing(const QString& key);
    QString service_;
    QHash<QString, QString> known_;
    QHash<QString, quint64> changes_;
    // Reads of one key that overlap share one keychain job.
    QHash<QString, std::shared_ptr<SingleFlight<std::optional<QString>>>> reads_;
    std::optional<QSet<QString>> index_;
    bool indexWriting_ = false;
    bool indexDirty_ = false;
};

// Kept in memory only: for tests and for tools that must never touch the user's keychain.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;
    QCoro::Task<bool> isEmpty() override;
    // Makes every later call fail, as a locked or unreachable keychain does.
    void setFailing(bool failing) { failing_ = failing; }

private:
    void check() const;
    QHash<QString, QString> values_;
    bool failing_ = false;
};

} // namespace kit
