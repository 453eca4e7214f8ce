#pragma once

#include <kit/core/storage/secure_store.h>

#include <QObject>
#include <QSet>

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

    static SecureStorageService& instance();

    // Failures of a read or a write (kit::SecureStoreError) reach the caller; nothing is
    // announced then.
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<> remove(QString key);
    QCoro::Task<> deleteAll();
    // Deletes the keys an earlier delete left to do; those the store still refuses stay none for
    // this run and still to delete.
    QCoro::Task<> retryPendingDeletes();
    // True only when the store holds no entry and no deletion is still to do; a store that
    // cannot tell, or preferences not yet loaded, count as holding something. Never fails.
    QCoro::Task<bool> holdsNothing();

    // Replaces the store (tests use an in-memory one) and forgets what this run ended in memory,
    // as a new start does; the marks in the preferences stay.
    void setStore(std::unique_ptr<kit::SecureStore> store);

signals:
    void changed(const orvane::StoreChange& change);

private:
    SecureStorageService();
    // Deletes the key from the store; a refusal ends it in memory and marks it still to delete.
    QCoro::Task<> removeOrMark(QString key);
    void loadMarks();
    void saveMarks() const;
    std::unique_ptr<kit::SecureStore> store_;
    // Keys that read as none whatever the store holds: their deletion is still to do.
    QSet<QString> ended_;
    bool marksLoaded_ = false;
};

} // namespace orvane
