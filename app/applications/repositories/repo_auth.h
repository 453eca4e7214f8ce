#pragma once

#include "applications/models/auth_response.h"
#include "applications/models/params_register.h"
#include "applications/models/params_verify_otp.h"
#include "applications/models/update_pofile_form_data.h"
#include "domain/enums/auth_type.h"
#include "domain/user/user.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvane {

// The account endpoints. Every operation fails with an AppException holding the translated text.
class RepoAuth {
public:
    virtual ~RepoAuth() = default;

    // The phone step: whether the number has an account.
    virtual QCoro::Task<AuthResponse> authenticate(QString phoneNumber) = 0;
    // Signs in an existing account (the tokens are stored) or registers a new one (nothing stored).
    virtual QCoro::Task<> completeAuth(ParamsRegister params) = 0;
    // The sign-up code check; the tokens are stored.
    virtual QCoro::Task<> verifyOTP(ParamsVerifyOtp params) = 0;
    virtual QCoro::Task<> resendOtp(QString phoneNumber, AuthType type) = 0;
    virtual QCoro::Task<User> fetchCurrentUserData() = 0;
    // Sends only the fields that are set.
    virtual QCoro::Task<> updateProfile(UpdatePofileFormData data) = 0;
    virtual QCoro::Task<> deleteAccount() = 0;
};

} // namespace orvane
