#pragma once

#include "applications/repositories/repo_auth.h"

namespace orvane {

// Completes a sign-in or registration, or checks a new account's code. A failure of the
// repository passes through unchanged.
class CompleteAuthUseCase {
public:
    explicit CompleteAuthUseCase(RepoAuth& repo)
        : repo_(repo) {}
    // With justOtp and a new account: the code check; in every other case: the completion.
    QCoro::Task<> call(ParamsRegister params, bool justOtp);

private:
    RepoAuth& repo_;
};

} // namespace orvane
