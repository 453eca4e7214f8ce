#pragma once

#include "applications/repositories/repo_auth.h"

namespace orvane {

class LoggerService;

// The phone step. A failure of the repository passes through unchanged.
class AuthUseCase {
public:
    AuthUseCase(RepoAuth& repo, const LoggerService& logger)
        : repo_(repo)
        , logger_(logger) {}
    // phoneNumber in international form.
    QCoro::Task<AuthResponse> call(QString phoneNumber);

private:
    RepoAuth& repo_;
    const LoggerService& logger_;
};

} // namespace orvane
