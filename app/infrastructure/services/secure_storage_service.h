#pragma once

#include <kit/core/storage/secure_store.h>

#include <QObject>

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
class SecureStorageService : public QObject {
    Q_OBJECT
public:
    static inline const QString kAuthToken = QStringLiteral("auth_token");
    static inline const QString kRefreshToken = QStringLiteral("refresh_token");
    static inline const QString kAuthId = QStringLiteral("auth_id");
    static inline const QString kDeviceId = QStringLiteral("device_id");
    static inline const QString kLastFcmToken = QStringLiteral("last_fcm_token");
    static inline const QString kAllKeys = QStringLiteral("__all__");

    static SecureStorageService& instance();

    // Failures of the store (kit::SecureStoreError) reach the caller; nothing is announced then.
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<> remove(QString key);
    QCoro::Task<> deleteAll();

    // Replaces the store (tests use an in-memory one).
    void setStore(std::unique_ptr<kit::SecureStore> store);

signals:
    void changed(const orvane::StoreChange& change);

private:
    SecureStorageService();
    std::unique_ptr<kit::SecureStore> store_;
};

} // namespace orvane
