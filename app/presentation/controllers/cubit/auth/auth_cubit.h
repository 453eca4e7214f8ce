#pragma once

#include "applications/models/update_pofile_form_data.h"
#include "domain/user/place_info.h"
#include "presentation/controllers/cubit/auth/auth_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace orvane {

class RepoAuth;
class SecureStorageService;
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
class AuthCubit : public kit::Cubit<AuthState> {
public:
    // Uses the app's realtime channel and secure store unless given others.
    explicit AuthCubit(RepoAuth& repository, SocketService* socket = nullptr,
                       SecureStorageService* store = nullptr, QObject* parent = nullptr);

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
    // Clears the whole secure store, closes the realtime channel, empties the picture cache and
    // publishes the signed-out state; a failing step never keeps the later ones from running.
    QCoro::Task<> signOut();
    // Clears the whole secure store and nothing else. Throws what the store throws, so that the
    // caller knows nothing was wiped for sure.
    QCoro::Task<> wipeSecureStore();
    // Deletes the sign-in keys (the device id stays), closes the realtime channel, resets the
    // holders that lookup gives and publishes the signed-out state, whatever step fails.
    QCoro::Task<> signOutAndClearAll(std::function<SignedInHolders()> lookup);

private:
    void publishFailure(const QString& message);
    // A step of a sign-out failed: printed and logged, and the sign-out goes on.
    static void reportStep(const QString& line, const std::exception_ptr& error);
    void startSignOut();

    RepoAuth& repository_;
    SocketService& socket_;
    SecureStorageService& store_;
};

} // namespace orvane
