/*
 * Keeps secret strings in the platform keychain through QtKeychain jobs, or in memory for a store
 * whose calls can be made to throw. KeychainSecureStore names each key it writes in one index
 * entry, written before the value, which removeAll and isEmpty read. Every job passes through run.
 * A per-key change counter decides whether a finished read or write may fill the cache, and a
 * per-key count of started write jobs keeps a delete from unindexing a key written meanwhile.
 */
#include "kit/core/storage/secure_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <qt6keychain/keychain.h>

#include <algorithm>

namespace kit {

namespace {

// The entry holding the index: a compact JSON array of key strings.
const QString kIndexKey = QStringLiteral("__orvane_keys__");

// No backend is unreachable and either denial is denied; other errors are unreachable only when
// their text names D-Bus, otherwise failed.
SecureStoreFailure failureOf(QKeychain::Error error, const QString& errorString) {
    switch (error) {
    case QKeychain::NoBackendAvailable:
        return SecureStoreFailure::unreachable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return SecureStoreFailure::denied;
    default:
        // A Secret Service that went away answers through the bus's own errors.
        return errorString.contains(QLatin1String("DBus"), Qt::CaseInsensitive) ||
                       errorString.contains(QLatin1String("D-Bus"), Qt::CaseInsensitive)
                   ? SecureStoreFailure::unreachable
                   : SecureStoreFailure::failed;
    }
}

[[noreturn]] void fail(const char* what, QKeychain::Error error, const QString& errorString) {
    throw SecureStoreError(std::string("secure store ") + what + " failed: " + errorString.toStdString(),
                           failureOf(error, errorString));
}

} // namespace

// dropped is set when stillWanted said no before the job started; the other fields then keep their
// defaults.
struct KeychainSecureStore::JobResult {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
    bool dropped = false;
};

// stillWanted is asked once, before write starts, so a caller that stops wanting the write
// afterwards still gets the value stored.
QCoro::Task<bool> SecureStore::writeIf(QString key, QString value, StillWanted stillWanted) {
    if (stillWanted && !stillWanted())
        co_return false;
    co_await write(std::move(key), std::move(value));
    co_return true;
}

// An absent held key compares unequal to any heldValue, so the write is skipped.
QCoro::Task<bool> SecureStore::writeIfHolds(QString key, QString value, QString heldKey, QString heldValue,
                                            StillWanted stillWanted) {
    const std::optional<QString> held = co_await readStored(std::move(heldKey));
    if (held != heldValue)
        co_return false;
    const bool landed = co_await writeIf(std::move(key), std::move(value), std::move(stillWanted));
    co_return landed;
}

// The hook is awaited before stillWanted is asked. Write jobs are counted per key before they
// start, which is what unindexAfterDelete compares against.
template <typename JobT>
QCoro::Task<KeychainSecureStore::JobResult>
KeychainSecureStore::run(QString operation, QString key, std::unique_ptr<JobT> job, StillWanted stillWanted) {
    const JobHook hook = hook_; // the hook may change while the job runs
    if (hook)
        co_await hook(JobStage::starting, operation, key);
    if (stillWanted && !stillWanted()) {
        JobResult dropped;
        dropped.dropped = true;
        co_return dropped;
    }
    if constexpr (std::is_same_v<JobT, QKeychain::WritePasswordJob>)
        ++writeJobs_[key];
    // The unique_ptr owns the job, so it must not delete itself when it finishes.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // The job begins on a queued call: made now, the request is with the keychain daemon while
    // the caller goes on, not only when the event loop next runs. A backend that fails at once
    // finishes the job inside that call.
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, job.get(), [&finished] { finished = true; });
    job->start();
    // If finished is emitted during this call, awaiting the signal afterwards would wait for an
    // emission that has already happened; the flag catches that case.
    QCoreApplication::sendPostedEvents(job.get(), QEvent::MetaCall);
    if (!finished)
        co_await qCoro(job.get(), &QKeychain::Job::finished);
    JobResult result;
    result.error = job->error();
    result.errorString = job->errorString();
    if constexpr (std::is_same_v<JobT, QKeychain::ReadPasswordJob>)
        result.text = job->textData();
    if (hook)
        co_await hook(JobStage::finished, operation, key);
    co_return result;
}

// Example: writesBefore 2 and a count still 2 removes the key; a count of 3 keeps it, since a
// write job for it started after the delete began.
void KeychainSecureStore::unindexAfterDelete(const QString& key, quint64 writesBefore) {
    if (writeJobs_.value(key) == writesBefore)
        index_->remove(key);
}

KeychainSecureStore::KeychainSecureStore(QString service)
    : service_(std::move(service)) {}

// Concurrent first calls each start a read and the first to finish wins. A missing entry gives an
// empty index, and so does text that is not a JSON array.
QCoro::Task<> KeychainSecureStore::loadIndex() {
    if (index_)
        co_return;
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(kIndexKey);
    const JobResult r = co_await run(QStringLiteral("read"), kIndexKey, std::move(job));
    if (index_) // another call loaded it meanwhile
        co_return;
    if (r.error == QKeychain::EntryNotFound) {
        index_ = QSet<QString>();
        co_return;
    }
    if (r.error != QKeychain::NoError)
        fail("read", r.error, r.errorString);
    QSet<QString> keys;
    for (const auto& v : QJsonDocument::fromJson(r.text.toUtf8()).array())
        keys.insert(v.toString());
    index_ = keys;
}

QCoro::Task<> KeychainSecureStore::saveIndex() {
    co_await saveIndexUpTo(++indexVersion_);
}

QCoro::Task<> KeychainSecureStore::saveIndexUpTo(quint64 version) {
    // One index write at a time. A write that began before this change is waited for, and then
    // one more holds it; a failure of the write waited for is this caller's too.
    while (indexSaved_ < version)
        co_await indexFlight_.run([this] { return writeIndex(); });
}

// The version is taken before awaiting, so a change made while the job runs stays above
// indexSaved_: version 4 is written, a key added meanwhile makes it 5, and a caller waiting for 5
// loops once more.
QCoro::Task<quint64> KeychainSecureStore::writeIndex() {
    const quint64 version = indexVersion_;
    QJsonArray keys;
    for (const auto& k : *index_)
        keys.append(k);
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setKey(kIndexKey);
    job->setTextData(QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
    const JobResult r = co_await run(QStringLiteral("write"), kIndexKey, std::move(job));
    if (r.error != QKeychain::NoError)
        fail("write", r.error, r.errorString);
    indexSaved_ = std::max(indexSaved_, version);
    co_return version;
}

// A key already in the loaded index has no recorded version, so value(key) gives 0 and no index
// write is waited for.
QCoro::Task<> KeychainSecureStore::indexed(QString key) {
    co_await loadIndex();
    if (!index_->contains(key)) {
        index_->insert(key);
        indexedAt_.insert(key, ++indexVersion_);
    }
    // Another caller may have named it in an index write that has not landed yet.
    co_await saveIndexUpTo(indexedAt_.value(key));
}

// The counter bump makes any read or write already running skip filling the cache when it
// finishes.
void KeychainSecureStore::changing(const QString& key) {
    known_.remove(key);
    reads_.remove(key); // a read from now on asks again; the one under way keeps its callers
    ++changes_[key];
}

// Callers for the same key share the SingleFlight kept in reads_ until the next change of the key.
QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (const auto it = known_.constFind(key); it != known_.constEnd())
        co_return *it;
    std::shared_ptr<SingleFlight<std::optional<QString>>> flight = reads_.value(key);
    if (!flight) {
        flight = std::make_shared<SingleFlight<std::optional<QString>>>();
        reads_.insert(key, flight);
    }
    auto job = [this, key] { return readFromKeychain(key); };
    co_return co_await flight->run(job);
}

// The text is cached only when the change counter is the same as when the read began; an absent
// entry is returned as none and never cached.
QCoro::Task<std::optional<QString>> KeychainSecureStore::readFromKeychain(QString key) {
    const quint64 changes = changes_.value(key);
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(service_);
    job->setKey(key);
    const JobResult r = co_await run(QStringLiteral("read"), key, std::move(job));
    if (r.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (r.error != QKeychain::NoError)
        fail("read", r.error, r.errorString);
    if (changes_.value(key) == changes)
        known_.insert(key, r.text);
    co_return r.text;
}

// Skips the cache and any shared read, asking the keychain itself.
QCoro::Task<std::optional<QString>> KeychainSecureStore::readStored(QString key) {
    co_return co_await readFromKeychain(std::move(key));
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    co_await writeIf(std::move(key), std::move(value), {});
}

// The cache is cleared before the index write, so it stays cleared even when that write throws.
QCoro::Task<bool> KeychainSecureStore::writeIf(QString key, QString value, StillWanted stillWanted) {
    if (stillWanted && !stillWanted())
        co_return false;
    changing(key);
    // The index first: a value whose index entry could not be written is never stored, so that
    // removeAll finds every value there is.
    co_await indexed(key);
    co_return co_await writeJob(std::move(key), std::move(value), std::move(stillWanted));
}

// The key is indexed before the held value is checked, so a skipped write still leaves it indexed.
QCoro::Task<bool> KeychainSecureStore::writeIfHolds(QString key, QString value, QString heldKey,
                                                    QString heldValue, StillWanted stillWanted) {
    if (stillWanted && !stillWanted())
        co_return false;
    changing(key);
    co_await indexed(key);
    const quint64 heldChanges = changes_.value(heldKey);
    const std::optional<QString> held = co_await readFromKeychain(heldKey);
    // A change of the held key asked of this store meanwhile comes before this write's job.
    if (held != heldValue || changes_.value(heldKey) != heldChanges)
        co_return false;
    co_return co_await writeJob(std::move(key), std::move(value), std::move(stillWanted));
}

// Example: changes_ at 5 when the job starts and a remove asked meanwhile make it 6, so latest is
// false and nothing is cached; the bump after landing makes it 7, so a read that began while the
// write ran does not cache the older text it got.
QCoro::Task<bool> KeychainSecureStore::writeJob(QString key, QString value, StillWanted stillWanted) {
    auto job = std::make_unique<QKeychain::WritePasswordJob>(service_);
    job->setKey(key);
    job->setTextData(value);
    const quint64 changes = changes_.value(key);
    const JobResult r = co_await run(QStringLiteral("write"), key, std::move(job), std::move(stillWanted));
    if (r.dropped)
        co_return false; // the index may name it: a key that is absent is deleted as well
    if (r.error != QKeychain::NoError)
        fail("write", r.error, r.errorString);
    const bool latest = changes_.value(key) == changes; // no later change of the key under way
    ++changes_[key]; // a read under way may have asked before this write landed
    if (latest)
        known_.insert(key, value);
    co_return true;
}

// An absent entry counts as deleted. The write count is taken before the job, so a write started
// while it runs keeps the key indexed; the index is written only if the key left it.
QCoro::Task<> KeychainSecureStore::remove(QString key) {
    changing(key);
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
    job->setKey(key);
    const quint64 writes = writeJobs_.value(key);
    const JobResult r = co_await run(QStringLiteral("delete"), key, std::move(job));
    if (r.error != QKeychain::NoError && r.error != QKeychain::EntryNotFound)
        fail("delete", r.error, r.errorString);
    co_await loadIndex();
    const qsizetype before = index_->size();
    unindexAfterDelete(key, writes);
    if (index_->size() != before)
        co_await saveIndex();
}

// Iterates a copy of the index, since unindexAfterDelete edits index_ in the loop; the index is
// written at the end even when nothing left it.
QCoro::Task<> KeychainSecureStore::removeAll() {
    known_.clear();
    co_await loadIndex();
    const QSet<QString> keys = *index_;
    for (const QString& key : keys) {
        changing(key);
        auto job = std::make_unique<QKeychain::DeletePasswordJob>(service_);
        job->setKey(key);
        const quint64 writes = writeJobs_.value(key);
        const JobResult r = co_await run(QStringLiteral("delete"), key, std::move(job));
        if (r.error != QKeychain::NoError && r.error != QKeychain::EntryNotFound)
            fail("delete", r.error, r.errorString);
        unindexAfterDelete(key, writes);
    }
    co_await saveIndex();
}

// Answers from the index alone, not from the keychain.
QCoro::Task<bool> KeychainSecureStore::isEmpty() {
    co_await loadIndex();
    co_return index_->isEmpty();
}

// failed and any value outside the enum get the general text.
QString SecureStoreError::kindText() const {
    switch (failure_) {
    case SecureStoreFailure::unreachable:
        return QStringLiteral("the keyring cannot be reached");
    case SecureStoreFailure::denied:
        return QStringLiteral("the keyring refused access");
    case SecureStoreFailure::failed:
        break;
    }
    return QStringLiteral("the keyring failed");
}

// Every operation calls it first, so a failing store changes nothing and reads nothing.
void MemorySecureStore::check() const {
    if (failing_)
        throw SecureStoreError("secure store is not available", SecureStoreFailure::unreachable);
}

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    check();
    const auto it = values_.constFind(key);
    co_return it == values_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value) {
    check();
    values_.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key) {
    check();
    values_.remove(key);
    co_return;
}

QCoro::Task<> MemorySecureStore::removeAll() {
    check();
    values_.clear();
    co_return;
}

QCoro::Task<bool> MemorySecureStore::isEmpty() {
    check();
    co_return values_.isEmpty();
}

} // namespace kit
