#pragma once

#include "applications/models/params_register.h"
#include "domain/user/user.h"

#include <QString>

#include <optional>

namespace orvane {

// Progress of the sign-in holder's last operation; the last three belong to the user fetch.
enum class AuthStatus {
    loading,
    error,
    succeeded,
    idle,
    fetchingUser,
    failedFetchUser,
    userFetched,
};

// The vendor's sign-in as the sign-in holder publishes it. It has no value equality on purpose:
// every publication reaches the listeners, even one equal to the last (the root view and the
// sign-in screens react to each step).
struct AuthState {
    bool isAuthenticated = false;
    AuthStatus status = AuthStatus::idle;
    bool pendingOnOtp = false;
    ParamsRegister params = ParamsRegister::init();
    QString error;
    std::optional<User> currentUser;

    // Not signed in, nothing collected, at the given status.
    static AuthState init(AuthStatus status = AuthStatus::idle);
    // The same state at another status; the caller then changes the fields its step names.
    AuthState copyWith(AuthStatus newStatus) const;
};

} // namespace orvane
