#pragma once

#include "applications/models/token_response.h"
#include "applications/repositories/repo_auth.h"

#include <kit/core/http/http_client.h>

#include <QList>
#include <utility>

namespace orvane {

class LoggerService;
class SecureStorageService;

// The account endpoints of the REST API; a completed sign-in writes the token pair into the
// secure store. Holds nothing between calls.
class RepoAuthImp : public RepoAuth {
public:
    RepoAuthImp(kit::http::HttpClient& client, const LoggerService& logger, SecureStorageService& store);

    QCoro::Task<AuthResponse> authenticate(QString phoneNumber) override;
    QCoro::Task<> completeAuth(ParamsRegister params) override;
    QCoro::Task<> verifyOTP(ParamsVerifyOtp params) override;
    QCoro::Task<> resendOtp(QString phoneNumber, AuthType type) override;
    QCoro::Task<User> fetchCurrentUserData() override;
    QCoro::Task<> updateProfile(UpdatePofileFormData data) override;
    QCoro::Task<> deleteAccount() override;

    static inline const QString kLoginPath = QStringLiteral("/api/account/login/");
    static inline const QString kVerifyPath = QStringLiteral("/api/account/verify-otp-signup/");
    static inline const QString kResendPath = QStringLiteral("/api/account/resend-otp/");
    // The segment 3 is fixed, the same for every account.
    static inline const QString kUserDetailPath = QStringLiteral("/api/account/user-detail/3/");
    static inline const QString kDeletePath = QStringLiteral("/api/account/delete-account/");

private:
    // Writes the keys one after the other for the account of `epoch` (the one current when the
    // sign-in was asked for); a write the account's end dropped fails like a refused one. When one
    // fails, those this call wrote are deleted (best effort) before the failure goes on, so that
    // no half session is left behind.
    QCoro::Task<> writeSession(quint64 epoch, QList<std::pair<QString, QString>> entries);

    kit::http::HttpClient& client_;
    const LoggerService& logger_;
    SecureStorageService& store_;
};

} // namespace orvane
