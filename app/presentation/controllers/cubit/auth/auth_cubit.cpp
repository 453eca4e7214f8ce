#include "presentation/controllers/cubit/auth/auth_cubit.h"

#include "applications/repositories/repo_auth.h"
#include "applications/usecases/auth/auth_use_case.h"
#include "applications/usecases/auth/complete_auth_use_case.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/secure_storage_service.h"
#include "infrastructure/services/socket_service.h"
#include "presentation/controllers/cubit/auth/user_cubit.h"
#include "presentation/controllers/cubit/auth/user_fetch.h"
#include "presentation/controllers/cubit/failure_text.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"

#include <kit/core/log/console_line.h>
#include <kit/core/support/detach.h>
#include <kit/core/support/error_text.h>
#include <kit/core/support/network_image.h>
#include <kit/core/support/single_flight.h>

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

namespace orvane {

namespace {

// The state every sign-out leaves: not signed in, nothing collected, no user.
AuthState signedOut() {
    return AuthState::init(AuthStatus::succeeded);
}

// The parameters with their registration details changed.
ParamsRegister withDetails(const ParamsRegister& params, const UserData::Changes& changes) {
    return params.copyWith(
        {.userData = std::make_shared<const UserData>(params.userData->copyWith(changes))});
}

} // namespace

AuthCubit::AuthCubit(RepoAuth& repository, SocketService* socket, SecureStorageService* store,
                     QObject* parent)
    : kit::Cubit<AuthState>(AuthState::init(), parent)
    , repository_(repository)
    , socket_(socket ? *socket : SocketService::instance())
    , store_(store ? *store : SecureStorageService::instance()) {
    // Whatever road ended the account (a refused renewal in the REST session among them), what
    // memory keeps of it ends in the same turn.
    connect(
        &store_, &SecureStorageService::accountEnded, this, [this] { onAccountEnded(); },
        Qt::DirectConnection);
}

void AuthCubit::publishFailure(const QString& message) {
    AuthState next = state().copyWith(AuthStatus::error);
    next.error = message;
    publish(std::move(next));
}

void AuthCubit::startSignOut() {
    // Not awaited: the sign-out runs on by itself and handles its own failures.
    [[maybe_unused]] auto running = signOut();
}

QCoro::Task<> AuthCubit::checkSignin() {
    QPointer<AuthCubit> self(this);
    const quint64 epoch = accountEpoch();
    // A sign-out whose deletion the store refused must not sign the account in again.
    co_await store_.retryPendingDeletes();
    if (!self)
        co_return;
    std::optional<QString> token;
    try {
        token = co_await store_.read(SecureStorageService::kAuthToken);
    } catch (...) {
        // The kind of the store's failure, so that a keyring that cannot be reached is told apart
        // from an ended session; never a value.
        const QString why = SecureStorageService::failureText(std::current_exception());
        kit::printLine(QStringLiteral("AuthCubit: checkSignin - error: ") + why);
        LoggerService::instance().error(QStringLiteral("AuthCubit: checkSignin - error: "), why);
        if (self)
            startSignOut();
        co_return;
    }
    if (!self)
        co_return;
    kit::printLine(QStringLiteral("AuthCubit: checkSignin - token: ") +
                   (token ? QStringLiteral("exists") : QStringLiteral("null")));
    // A sign-out since the read removed the token it found.
    if (token && !token->isEmpty() && epoch == accountEpoch()) {
        // The service is not asked whether the token still holds; a refused one ends in the
        // REST client's forced sign-out.
        kit::printLine(QStringLiteral("AuthCubit: checkSignin - fetching user data"));
        AuthState next = state().copyWith(AuthStatus::succeeded);
        next.isAuthenticated = true;
        publish(std::move(next));
        co_return;
    }
    kit::printLine(QStringLiteral("AuthCubit: checkSignin - no valid token found, signing out"));
    // The sign-in page need not wait for the store: nothing of an account is in memory once the
    // account has ended, and the store's clean-up follows.
    endAccountNow(QStringLiteral("AuthCubit: checkSignin"), SecureStorageService::AccountEnd::noSession);
    publish(signedOut());
    kit::detach(clearAfterSignedOutStart(store_));
}

QCoro::Task<> AuthCubit::clearAfterSignedOutStart(SecureStorageService& store) {
    const SecureStorageService::CleanUp cleaning(store);
    // What an earlier run left in the store (a refresh token, the device id) goes; a store with
    // nothing in it is not touched.
    if (!co_await store.holdsNothing()) {
        kit::printLine(QStringLiteral("AuthCubit: checkSignin - clearing secure storage"));
        // The account ended before this began: no token reads while the store is cleared, so
        // no channel opens, and nothing of a session begun since is given up.
        try {
            co_await store.deleteAll();
        } catch (...) {
            reportStep(QStringLiteral("AuthCubit: checkSignin - error during clearing: "),
                       std::current_exception());
        }
    }
    kit::NetworkImageCache::instance().clear();
}

QCoro::Task<> AuthCubit::authenticate(QString phoneNumber) {
    const SameAccount self(this);
    {
        AuthState next = state();
        next.params = next.params.copyWith({.phoneNumber = phoneNumber});
        publish(std::move(next));
    }
    const ParamsRegister params = state().params;
    publish(state().copyWith(AuthStatus::loading));
    try {
        const AuthResponse answer =
            co_await AuthUseCase(repository_, LoggerService::instance()).call(phoneNumber);
        if (!self)
            co_return;
        AuthState next = state().copyWith(AuthStatus::succeeded);
        next.params = params.copyWith({.type = answer.authType});
        next.pendingOnOtp = answer.authType == AuthType::existUser;
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishFailure(failureText(std::current_exception()));
    }
}

void AuthCubit::setOtp(const QString& code) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const qint64 otp = code.toLongLong(&ok, 10);
    if (!ok || !digits.match(code).hasMatch()) {
        kit::printLine(QStringLiteral("AuthCubit: setOtp - the code is not a number"));
        return;
    }
    AuthState next = state().copyWith(AuthStatus::succeeded);
    next.params = next.params.copyWith({.otp = otp});
    publish(std::move(next));
}

void AuthCubit::setFullName(const std::optional<QString>& name) {
    if (!name)
        return;
    AuthState next = state().copyWith(AuthStatus::succeeded);
    next.params = withDetails(next.params, {.fullName = *name});
    publish(std::move(next));
}

void AuthCubit::setLocation(const PlaceInfo& place) {
    AuthState next = state().copyWith(AuthStatus::succeeded);
    next.params = withDetails(next.params, {
                                               .city = place.city,
                                               .country = place.country,
                                               .address = place.address,
                                               .latitude = place.lat,
                                               .longitude = place.lng,
                                           });
    publish(std::move(next));
}

QCoro::Task<> AuthCubit::completeProfile(QString languageCode, bool justOtp) {
    const SameAccount self(this);
    publish(state().copyWith(AuthStatus::loading));
    const ParamsRegister params = withDetails(state().params, {.language = languageCode});
    // The sign-in stores its tokens: the deletes of the account that ended before (a sign-out's,
    // a signed-out start's) must have landed by then.
    if (store_.isCleaningUp()) {
        SecureStorageService& store = store_;
        co_await store.cleanedUp();
        if (!self)
            co_return;
    }
    try {
        co_await CompleteAuthUseCase(repository_).call(params, justOtp);
        if (!self)
            co_return;
        if (!justOtp && state().params.type == AuthType::newUser) {
            // Registered; the code the service sent is checked next.
            AuthState next = state().copyWith(AuthStatus::succeeded);
            next.pendingOnOtp = true;
            next.params = params;
            publish(std::move(next));
            co_return;
        }
        AuthState next = state().copyWith(AuthStatus::succeeded);
        next.isAuthenticated = true;
        publish(std::move(next));
        [[maybe_unused]] auto check = checkSignin();
    } catch (...) {
        if (self)
            publishFailure(failureText(std::current_exception()));
    }
}

QCoro::Task<> AuthCubit::resendOtp() {
    const SameAccount self(this);
    publish(state().copyWith(AuthStatus::loading));
    try {
        co_await repository_.resendOtp(state().params.phoneNumber,
                                       state().params.type.value_or(AuthType::existUser));
        if (self)
            publish(state().copyWith(AuthStatus::succeeded));
    } catch (...) {
        if (self)
            publishFailure(failureText(std::current_exception()));
    }
}

void AuthCubit::resetStatus() {
    publish(AuthState::init(AuthStatus::succeeded));
}

QCoro::Task<> AuthCubit::fetchUser() {
    if (state().currentUser)
        co_return;
    const quint64 epoch = accountEpoch();
    co_await fetchUserWithSteps(repository_, this,
                                {
                                    [this] { publish(state().copyWith(AuthStatus::fetchingUser)); },
                                    [this](User user) {
                                        AuthState next = state().copyWith(AuthStatus::userFetched);
                                        next.currentUser = std::move(user);
                                        publish(std::move(next));
                                    },
                                    [this](const QString& failure) {
                                        AuthState next = state().copyWith(AuthStatus::failedFetchUser);
                                        next.error = failure;
                                        publish(std::move(next));
                                    },
                                    [this, epoch] { return epoch == accountEpoch(); },
                                });
}

QCoro::Task<> AuthCubit::updateProfile(UpdatePofileFormData data) {
    const SameAccount self(this);
    publish(state().copyWith(AuthStatus::loading));
    try {
        co_await repository_.updateProfile(std::move(data));
    } catch (...) {
        if (self)
            publishFailure(failureText(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    publish(state().copyWith(AuthStatus::succeeded));
    [[maybe_unused]] auto fetch = fetchUser();
}

QCoro::Task<> AuthCubit::deleteAccount() {
    const SameAccount self(this);
    publish(state().copyWith(AuthStatus::loading));
    try {
        co_await repository_.deleteAccount();
    } catch (...) {
        if (self)
            publishFailure(failureText(std::current_exception()));
        co_return;
    }
    if (self)
        startSignOut();
}

void AuthCubit::reportStep(const QString& line, const std::exception_ptr& error) {
    const QString text = kit::errorText(error);
    kit::printLine(line + text);
    LoggerService::instance().error(line, text);
}

void AuthCubit::endAccountNow(const QString& caller, SecureStorageService::AccountEnd how) {
    endingCaller_ = caller;
    store_.endAccount(how); // onAccountEnded runs inside
    endingCaller_.clear();
}

void AuthCubit::onAccountEnded() {
    endAccount();
    if (accountReset_) {
        try {
            accountReset_();
        } catch (...) {
            const QString caller =
                endingCaller_.isEmpty() ? QStringLiteral("AuthCubit: session ended") : endingCaller_;
            reportStep(caller + QStringLiteral(" - error resetting the account's holders: "),
                       std::current_exception());
        }
    }
    // No channel of the old account stays open or is reopened, and the next account's first
    // channel is a first opening.
    socket_.endSession();
    // Ended elsewhere (a refused renewal): the screens of the ended session go in this turn too,
    // before its deletes wait for the keyring.
    if (endingCaller_.isEmpty() && state().isAuthenticated)
        publish(signedOut());
}

QCoro::Task<> AuthCubit::signOut() {
    kit::printLine(QStringLiteral("AuthCubit: signOut - starting comprehensive app data clearing"));
    // The channel ends here too: no token reads from now on, so none opens while the store is
    // cleared.
    endAccountNow(QStringLiteral("AuthCubit: signOut"));
    // The signed-out state before anything waits: the ended session's screens go now, not when
    // the keyring has answered, and send nothing more.
    kit::printLine(QStringLiteral("AuthCubit: signOut - resetting app state"));
    publish(signedOut());
    co_await clearAfterSignOut(store_);
}

QCoro::Task<> AuthCubit::clearAfterSignOut(SecureStorageService& store) {
    const SecureStorageService::CleanUp cleaning(store);
    kit::printLine(QStringLiteral("AuthCubit: signOut - clearing secure storage"));
    try {
        co_await store.deleteAll();
    } catch (...) {
        // A store that refuses must not keep the channel open or the app signed in.
        reportStep(QStringLiteral("AuthCubit: signOut - error during clearing: "), std::current_exception());
    }
    kit::printLine(QStringLiteral("AuthCubit: signOut - database clearing should be handled at app level"));
    kit::printLine(QStringLiteral("AuthCubit: signOut - disconnecting socket service"));
    kit::printLine(QStringLiteral("AuthCubit: signOut - clearing image cache"));
    kit::NetworkImageCache::instance().clear();
    kit::printLine(QStringLiteral("AuthCubit: signOut - comprehensive app data clearing completed"));
}

QCoro::Task<> AuthCubit::wipeSecureStore() {
    SecureStorageService& store = store_;
    // The not-registered page's sign-out begins here; the page publishes it through signOut.
    endAccountNow(QStringLiteral("AuthCubit: wipeSecureStore"));
    const SecureStorageService::CleanUp cleaning(store);
    co_await store.deleteAll();
}

QCoro::Task<> AuthCubit::signOutAndClearAll(std::function<SignedInHolders()> lookup) {
    endAccountNow(QStringLiteral("AuthCubit: signOutAndClearAll"));
    // The holders and the signed-out state before anything waits, as every sign-out does.
    kit::printLine(QStringLiteral("AuthCubit: signOutAndClearAll - clearing other cubits state"));
    try {
        const SignedInHolders holders = lookup();
        holders.user.clear();
        holders.vendor.clearState();
        kit::printLine(QStringLiteral("AuthCubit: signOutAndClearAll - other cubits cleared"));
    } catch (...) {
        kit::printLine(QStringLiteral("AuthCubit: signOutAndClearAll - error clearing other cubits: ") +
                       kit::errorText(std::current_exception()));
    }
    kit::printLine(
        QStringLiteral("AuthCubit: signOutAndClearAll - emitting state with isAuthenticated: false"));
    publish(signedOut());
    co_await deleteSignInKeys(store_);
}

QCoro::Task<> AuthCubit::deleteSignInKeys(SecureStorageService& store) {
    const SecureStorageService::CleanUp cleaning(store);
    kit::printLine(QStringLiteral("AuthCubit: signOutAndClearAll - clearing tokens"));
    // Each key on its own: one that the store refuses leaves the others to go. The device id stays.
    const QStringList keys{SecureStorageService::kAuthToken, SecureStorageService::kAuthId,
                           SecureStorageService::kRefreshToken, SecureStorageService::kLastFcmToken};
    for (const QString& key : keys) {
        try {
            co_await store.remove(key);
        } catch (...) {
            reportStep(QStringLiteral("AuthCubit: signOutAndClearAll - error deleting ") + key +
                           QStringLiteral(": "),
                       std::current_exception());
        }
    }
    // The channel ended with the account, before the first delete.
    kit::printLine(QStringLiteral("AuthCubit: signOutAndClearAll - disconnecting socket service"));
}

} // namespace orvane
