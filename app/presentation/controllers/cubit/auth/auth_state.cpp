/*
 * Builds sign-in states: a fresh one at a chosen status, or a copy that differs from this one only
 * in its status.
 */
#include "presentation/controllers/cubit/auth/auth_state.h"

namespace orvane {

AuthState AuthState::init(AuthStatus status) {
    AuthState state;
    state.status = status;
    return state;
}

AuthState AuthState::copyWith(AuthStatus newStatus) const {
    AuthState copy = *this;
    copy.status = newStatus;
    return copy;
}

} // namespace orvane
