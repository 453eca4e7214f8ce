#pragma once

#include "kit/core/support/single_flight.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kit {

// Why the store failed, never what it held: a keyring that cannot be reached (no daemon, the bus
// gone), one that refused access (locked, denied), or any other failure of it.
enum class SecureStoreFailure { unreachable, denied, failed };

class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const std::string& message,
                              SecureStoreFailure failure = SecureStoreFailure::failed)
        : std::runtime_error(message)
        , failure_(failure) {}
    SecureStoreFailure failure() const { return failure_; }
    // The kind in words, safe for any log: "the keyring cannot be reached" and so on.
    QString kindText() const;

private:
    SecureStoreFailure failure_;
};

// The platform's secure key-value store. Values are texts; failures throw SecureStoreError.
class SecureStore {
public:
    // Asked at the moment a guarded write would go to the store; false drops the write.
    using StillWanted = std::function<bool()>;

    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // A write that lands only while stillWanted holds when it reaches the store, in the store's
    // own order: whatever the store was asked to do before then lands first, anything asked
    // after lands after. False when it was dropped. A store that completes at once checks first.
    virtual QCoro::Task<bool> writeIf(QString key, QString value, StillWanted stillWanted);
    // What the store itself holds now, never a copy kept for the run: another program (a second
    // copy of the app) may have changed it since.
    virtual QCoro::Task<std::optional<QString>> readStored(QString key) { return read(std::move(key)); }
    // writeIf that lands only while the store itself still holds heldValue under heldKey: the
    // comparison is made right before the write is handed to the store, with nothing of this
    // store's own work between them. False when it was dropped.
    virtual QCoro::Task<bool> writeIfHolds(QString key, QString value, QString heldKey, QString heldValue,
                                           StillWanted stillWanted);
    virtual QCoro::Task<> remove(QString key) = 0;
    virtual QCoro::Task<> removeAll() = 0;
    // Whether the store holds no entry at all; a store that cannot tell says it holds some.
    virtual QCoro::Task<bool> isEmpty() { co_return false; }
};

// The system keychain (Secret Service here, the credential store on Windows) through QtKeychain,
// with no plain-file fallback. The keychain cannot list entries, so the store keeps an index of
// its keys in one more entry to be able to remove them all; a value goes to the keychain only once
// an index naming its key has landed. A value it has read or written is kept in memory for the rest
// of the run, so that each request of the app does not ask the keychain daemon again: read() does
// not see what another program changes in the keychain meanwhile, readStored() and writeIfHolds()
// ask the keychain itself.
class KeychainSecureStore : public SecureStore {
public:
    enum class JobStage { starting, finished };
    // Awaited before each keychain job starts and after it finished, with the operation ("read",
    // "write", "delete") and the key: tests hold the store's jobs there.
    using JobHook = std::function<QCoro::Task<>(JobStage stage, QString operation, QString key)>;

    explicit KeychainSecureStore(QString service);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    // Checked right before the write's job is handed to the keychain, whose jobs run one at a
    // time in the order they were started.
    QCoro::Task<bool> writeIf(QString key, QString value, StillWanted stillWanted) override;
    QCoro::Task<std::optional<QString>> readStored(QString key) override;
    // The comparison's read is a keychain job; the write's job is started in the turn its answer
    // comes, so no job of this store lands between them.
    QCoro::Task<bool> writeIfHolds(QString key, QString value, QString heldKey, QString heldValue,
                                   StillWanted stillWanted) override;
    QCoro::Task<> remove(QString key) override;
    QCoro::Task<> removeAll() override;
    // From the index alone: a value is stored only once its key is indexed.
    QCoro::Task<bool> isEmpty() override;
    void setJobHook(JobHook hook) { hook_ = std::move(hook); }

private:
    struct JobResult;
    // Runs one keychain job to its end, through the hook; a job whose stillWanted no longer holds
    // when it would start is never started.
    template <typename JobT>
    QCoro::Task<JobResult> run(QString operation, QString key, std::unique_ptr<JobT> job,
                               StillWanted stillWanted = {});
    // Drops the key from the index unless a write of it was handed to the keychain after the
    // delete that started at writesBefore: that write lands after the delete and must stay found.
    void unindexAfterDelete(const QString& key, quint64 writesBefore);
    QCoro::Task<> loadIndex();
    // Saves the index as it is now: returns once a write holding this change has landed. A
    // caller that comes while a write runs waits for it and shares its failure.
    QCoro::Task<> saveIndex();
    QCoro::Task<> saveIndexUpTo(quint64 version);
    QCoro::Task<quint64> writeIndex();
    // Names the key in the index and waits until an index naming it has landed.
    QCoro::Task<> indexed(QString key);
    // The write's job itself, once the index names the key.
    QCoro::Task<bool> writeJob(QString key, QString value, StillWanted stillWanted);
    QCoro::Task<std::optional<QString>> readFromKeychain(QString key);
    // A change of the key: a read that started before it keeps its answer out of the memory.
    void changing(const QString& key);
    QString service_;
    QHash<QString, QString> known_;
    QHash<QString, quint64> changes_;
    // Reads of one key that overlap share one keychain job.
    QHash<QString, std::shared_ptr<SingleFlight<std::optional<QString>>>> reads_;
    // Write jobs of each key handed to the keychain so far.
    QHash<QString, quint64> writeJobs_;
    JobHook hook_;
    std::optional<QSet<QString>> index_;
    // Each change of the index takes a version; indexSaved_ is the last one known to have landed.
    quint64 indexVersion_ = 0;
    quint64 indexSaved_ = 0;
    // The version at which each key was last added to the index.
    QHash<QString, quint64> indexedAt_;
    SingleFlight<quint64> indexFlight_;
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
