#pragma once

#include "domain/user/user.h"

#include <QString>

#include <optional>

namespace orvane {

// The step of the user holder's fetch; it is passed along with each publication but not kept.
enum class UserStatus {
    fetchingUser,
    failedFetchUser,
    userFetched,
};

// The signed-in account for the settings screen. No value equality: every publication reaches
// the listeners.
struct UserState {
    QString error;
    std::optional<User> currentUser;

    // The same state; the caller then changes the fields its step names. The status is not stored.
    UserState copyWith(UserStatus) const { return *this; }
};

} // namespace orvane
