/*
 * Chooses between the sign-up code check and the full completion call.
 */
#include "applications/usecases/auth/complete_auth_use_case.h"

namespace orvane {

QCoro::Task<> CompleteAuthUseCase::call(ParamsRegister params, bool justOtp) {
    // An unset type never equals newUser, so it goes to completion even with justOtp.
    if (justOtp && params.type == AuthType::newUser) {
        ParamsVerifyOtp check{params.phoneNumber, params.otp};
        co_await repo_.verifyOTP(std::move(check));
        co_return;
    }
    co_await repo_.completeAuth(std::move(params));
}

} // namespace orvane
