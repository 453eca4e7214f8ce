/*
 * Adapts the sign-in holder's state for the root view. A listener emits authenticatedChanged only
 * when the signed-in flag flips, and rebuildNeeded when that flag, the current user or the status
 * changes. current() turns the holder's present state into a SignInView on demand.
 */
#include "presentation/app/auth_sign_in.h"

#include "presentation/controllers/cubit/auth/auth_cubit.h"

namespace orvane {

namespace {

// The enumerator's own name, as shown in the root view's log line.
QString statusName(AuthStatus status) {
    switch (status) {
    case AuthStatus::loading:
        return QStringLiteral("loading");
    case AuthStatus::error:
        return QStringLiteral("error");
    case AuthStatus::succeeded:
        return QStringLiteral("succeeded");
    case AuthStatus::idle:
        return QStringLiteral("idle");
    case AuthStatus::fetchingUser:
        return QStringLiteral("fetchingUser");
    case AuthStatus::failedFetchUser:
        return QStringLiteral("failedFetchUser");
    case AuthStatus::userFetched:
        return QStringLiteral("userFetched");
    }
    // Reached only by a value outside the listed statuses; it gives an empty name.
    return {};
}

SignInView viewOf(const AuthState& state) {
    // Settling while idle or loading keeps the loading page up. The error text is carried only in
    // the error status, so older errors never show.
    return SignInView{state.isAuthenticated,
                      state.status == AuthStatus::idle || state.status == AuthStatus::loading,
                      statusName(state.status), state.status == AuthStatus::error ? state.error : QString()};
}

} // namespace

AuthSignIn::AuthSignIn(AuthCubit& auth, QObject* parent)
    : SignInSource(parent)
    , auth_(auth) {
    auth_.listen(this, [this](const AuthState& previous, const AuthState& next) {
        // The listener first, then the builder, as the root view wraps one in the other.
        if (previous.isAuthenticated != next.isAuthenticated)
            emit authenticatedChanged(next.isAuthenticated);
        // A status change alone also rebuilds: loading to succeeded ends settling, though the
        // signed-in flag may stay the same.
        if (previous.isAuthenticated != next.isAuthenticated || previous.currentUser != next.currentUser ||
            previous.status != next.status)
            emit rebuildNeeded();
    });
}

SignInView AuthSignIn::current() const {
    return viewOf(auth_.state());
}

} // namespace orvane
