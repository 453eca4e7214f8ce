#pragma once

#include <kit/core/storage/secure_store.h>
#include <kit/core/support/single_flight.h>

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

// One change the service made: exactly one key and its new value (none after a delete).
struct StoreChange {
    QString key;
    std::optional<QString> value;
    bool operator==(const StoreChange&) const = default;
};

// The sign-in secrets and the device id, in the system's secure store. Every change it makes is
// announced on `changed`; a delete of everything is announced once as "__all__".
//
// It owns the account epoch: the number of the signed-in session that is current. Every road to
// a sign-out calls endAccount() first, in the turn the sign-out begins, before anything waits;
// a step that outlives a wait takes the epoch when it starts and does nothing once it changed,
// and writes a token only through writeForAccount, which checks the epoch in the store's own
// order. From the end of an account on, its keys read as none in this run until written again.
//
// A delete never fails its caller: a session must end whatever the keyring says. A key the store
// refuses to delete reads as none from then on (a write brings it back), and its name (never its
// value) is kept in the preferences as still to delete, so that the next start deletes it before
// the stored sign-in is read (retryPendingDeletes).
class SecureStorageService : public QObject {
    Q_OBJECT
public:
    static inline const QString kAuthToken = QStringLiteral("auth_token");
    static inline const QString kRefreshToken = QStringLiteral("refresh_token");
    static inline const QString kAuthId = QStringLiteral("auth_id");
    static inline const QString kDeviceId = QStringLiteral("device_id");
    static inline const QString kLastFcmToken = QStringLiteral("last_fcm_token");
    static inline const QString kAllKeys = QStringLiteral("__all__");
    // The preference that names the keys still to delete, comma-separated.
    static inline const QString kPendingDeletes = QStringLiteral("secure_store_pending_deletes");
    // The keys of a signed-in account: the tokens, the account id and the push token.
    static inline const QStringList kAccountKeys{kAuthToken, kRefreshToken, kAuthId, kLastFcmToken};
    // How long the marks wait before they are tried again while the preferences refuse them.
    static constexpr std::chrono::milliseconds kMarksRetryInterval{5000};

    // Whether an account ends that was signed in, or a start that found no sign-in ends the
    // account no one held.
    enum class AccountEnd { signedIn, noSession };

    static SecureStorageService& instance();

    quint64 accountEpoch() const { return accountEpoch_; }
    // The account has ended: bumps the epoch and announces accountEnded before it returns. The
    // sign-in keys read as none from now on; their deletion is the caller's to start. A session
    // that was signed in has its keys marked still to delete in the preferences first, so that a
    // start after a quit or a crash before the deletes land deletes them before it reads them.
    void endAccount(AccountEnd how = AccountEnd::signedIn);
    // A failure for the log: the kind of a store failure ("the keyring cannot be reached"), never
    // a value; any other failure as its own text.
    static QString failureText(const std::exception_ptr& failure);
    // The keys of a signed-in account: the tokens, the account id and the push token.
    static bool isAccountKey(const QString& key);
    // True while the account of `epoch` is still the current one.
    bool isCurrent(quint64 epoch) const { return epoch == accountEpoch_; }

    // Failures of a read or a write (kit::SecureStoreError) reach the caller; nothing is
    // announced then.
    QCoro::Task<std::optional<QString>> read(QString key);
    // read() from the store itself, never from what this run keeps of it: another copy of the
    // app may have changed it.
    QCoro::Task<std::optional<QString>> readStored(QString key);
    QCoro::Task<> write(QString key, QString value);
    // The write of a step that began for the account of `epoch`: it lands only while that
    // account is current when the write reaches the store, so that no sign-out begun before
    // then can be outlived by it (the sign-out's deletes come after it in the store's order).
    // False, with nothing announced, when dropped.
    QCoro::Task<bool> writeForAccount(quint64 epoch, QString key, QString value);
    // writeForAccount that lands only while the store itself still holds heldValue under heldKey
    // as the write reaches it: a renewal's pair never replaces what another copy of the app left
    // (its sign-out's deletes, its own renewal).
    QCoro::Task<bool> writeForAccountWhileStored(quint64 epoch, QString key, QString value, QString heldKey,
                                                 QString heldValue);
    QCoro::Task<> remove(QString key);
    QCoro::Task<> deleteAll();
    // Deletes the keys an earlier delete left to do; those the store still refuses stay none for
    // this run and still to delete.
    QCoro::Task<> retryPendingDeletes();
    // True only when the store holds no entry and no deletion is still to do; a store that
    // cannot tell, or preferences not yet loaded, count as holding something. Never fails.
    QCoro::Task<bool> holdsNothing();

    // The deletes of an ended account run as a clean-up, while a CleanUp of theirs lives. A sign-in waits for
    // cleanedUp() before it asks for tokens: it returns once no clean-up runs, so a clean-up begun inside
    // another (the forced sign-out's, which starts the sign-in holder's) counts as one.
    class CleanUp {
    public:
        explicit CleanUp(SecureStorageService& store);
        CleanUp(const CleanUp&) = delete;
        CleanUp& operator=(const CleanUp&) = delete;
        ~CleanUp();

    private:
        SecureStorageService* store_;
    };
    QCoro::Task<> cleanedUp();
    bool isCleaningUp() const { return cleanUps_ > 0; }

    // Replaces the store (tests use an in-memory one) and forgets what this run ended in memory,
    // as a new start does; the marks in the preferences stay.
    void setStore(std::unique_ptr<kit::SecureStore> store);
    // Tests wait less than kMarksRetryInterval.
    void setMarksRetryInterval(std::chrono::milliseconds interval) { marksRetryInterval_ = interval; }

    // Another service over its own store, sharing the preferences: a second copy of the app in
    // tests. The app uses instance().
    explicit SecureStorageService(std::unique_ptr<kit::SecureStore> store);

signals:
    void changed(const orvane::StoreChange& change);
    // The account of epoch - 1 has ended; emitted inside endAccount().
    void accountEnded(quint64 epoch);

private:
    SecureStorageService();
    // Deletes the key from the store; a refusal ends it in memory and marks it still to delete.
    QCoro::Task<> removeOrMark(QString key);
    // read() from this run's memory of the store, or from the store itself.
    QCoro::Task<std::optional<QString>> readKey(QString key, bool fromStore);
    QCoro::Task<bool> writeForAccountWhile(quint64 epoch, QString key, QString value,
                                           std::optional<std::pair<QString, QString>> held);
    // Loads the marks once the preferences are there, and saves them again while they are unsaved.
    void loadMarks();
    void saveMarks();
    void sayMarksUnsaved(const char* why);
    std::unique_ptr<kit::SecureStore> store_;
    quint64 accountEpoch_ = 0;
    // The sign-in keys of an ended account, until a write brings them back.
    QSet<QString> endedInRun_;
    // Keys that read as none whatever the store holds: their deletion is still to do.
    QSet<QString> ended_;
    bool marksLoaded_ = false;
    // The preferences do not hold the marks as they are: the last save failed.
    bool marksUnsaved_ = false;
    bool marksFailureSaid_ = false;
    QElapsedTimer marksTried_;
    int cleanUps_ = 0;
    // Lands once, on the turn after the last clean-up under way has ended; a new one is made when
    // a clean-up begins with none under way.
    std::shared_ptr<kit::FlightLanded> cleanedUp_;
    std::chrono::milliseconds marksRetryInterval_ = kMarksRetryInterval;
};

} // namespace orvane
