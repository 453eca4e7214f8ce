#pragma once

#include "applications/models/update_pofile_form_data.h"
#include "domain/user/place_info.h"
#include "infrastructure/services/secure_storage_service.h"
#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/auth/auth_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class RepoAuth;
class SocketService;
class UserCubit;
class VendorCubit;

// The holders a full sign-out resets, as the caller finds them in its view tree.
struct SignedInHolders {
    UserCubit& user;
    VendorCubit& vendor;
};

// The vendor's sign-in: the stored-token check, the phone, code and profile steps, the account
// operations and the sign-outs. Operations publish their progress and failures; none gives a
// result.
class AuthCubit : public kit::Cubit<AuthState>, public AccountScope {
public:
    // Uses the app's realtime channel and secure store unless given others.
    explicit AuthCubit(RepoAuth& repository, SocketService* socket = nullptr,
                       SecureStorageService* store = nullptr, QObject* parent = nullptr);

    // Every sign-out runs this first, whatever the road to it: it resets what the other holders
    // keep of the signed-in account.
    void setAccountReset(std::function<void()> reset) { accountReset_ = std::move(reset); }

    // Tries again the deletions the secure store refused at an earlier sign-out, then reads the
    // stored sign-in. With none stored, the account ends and the signed-out state is published
    // at once; the store is cleared afterwards unless it holds nothing, the picture cache always.
    QCoro::Task<> checkSignin();
    QCoro::Task<> authenticate(QString phoneNumber);
    // A code that is not a decimal number changes nothing.
    void setOtp(const QString& code);
    void setFullName(const std::optional<QString>& name);
    void setLocation(const PlaceInfo& place);
    QCoro::Task<> completeProfile(QString languageCode, bool justOtp = false);
    QCoro::Task<> resendOtp();
    void resetStatus();
    QCoro::Task<> fetchUser();
    QCoro::Task<> updateProfile(UpdatePofileFormData data);
    QCoro::Task<> deleteAccount();
    // Ends the account in memory at once (the other holders' reset, the channel and its openings)
    // and publishes the signed-out state in the same turn; then, as the clean-up a new sign-in
    // waits for, clears the whole secure store and empties the picture cache. A failing step never
    // keeps the later ones from running.
    QCoro::Task<> signOut();
    // Ends the account and clears the whole secure store; a key the store refuses to delete
    // reads as none and is deleted at the next start.
    QCoro::Task<> wipeSecureStore();
    // Ends the account in memory as signOut does, resets the holders that lookup gives and
    // publishes the signed-out state, all in the same turn; then, as the clean-up a new sign-in
    // waits for, deletes the sign-in keys (the device id stays), whatever step fails.
    QCoro::Task<> signOutAndClearAll(std::function<SignedInHolders()> lookup);

private:
    void publishFailure(const QString& message);
    // A step of a sign-out failed: printed and logged, and the sign-out goes on.
    static void reportStep(const QString& line, const std::exception_ptr& error);
    void startSignOut();
    // What every sign-out does before anything can fail or wait: ends the account (the store's
    // epoch), whose reaction follows in the same call.
    void endAccountNow(const QString& caller,
                       SecureStorageService::AccountEnd how = SecureStorageService::AccountEnd::signedIn);
    // Every end of the account, whichever road began it: the other holders' reset and the
    // channel's end.
    void onAccountEnded();
    // The clean-up after a start found no stored sign-in; a sign-in waits for it.
    static QCoro::Task<> clearAfterSignedOutStart(SecureStorageService& store);
    // The deletes of signOut and of signOutAndClearAll (the device id stays).
    static QCoro::Task<> clearAfterSignOut(SecureStorageService& store);
    static QCoro::Task<> deleteSignInKeys(SecureStorageService& store);

    RepoAuth& repository_;
    SocketService& socket_;
    SecureStorageService& store_;
    std::function<void()> accountReset_;
    QString endingCaller_; // the sign-out under way in this call, for its log lines
};

} // namespace orvane
