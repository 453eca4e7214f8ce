/*
 * Loads the signed-in account for either holder: announces the start, awaits the repository, then
 * hands the user or the failure text to the matching step.
 */
#include "presentation/controllers/cubit/auth/user_fetch.h"

#include "applications/repositories/repo_auth.h"
#include "presentation/controllers/cubit/failure_text.h"

#include <kit/core/log/console_line.h>

#include <QDebug>

namespace orvane {

QCoro::Task<> fetchUserWithSteps(RepoAuth& repository, QPointer<QObject> owner, UserFetchSteps steps) {
    kit::printLine(QStringLiteral("AuthCubit: _fetchUser - starting user fetch"));
    steps.started();
    try {
        User user = co_await repository.fetchCurrentUserData();
        kit::printLine(QStringLiteral("AuthCubit: _fetchUser - user data fetched successfully"));
        // Checked after the wait: a destroyed owner (the QPointer reads null) or a stale fetch
        // drops the answer, though started has already run.
        if (!owner || (steps.current && !steps.current()))
            co_return;
        steps.fetched(std::move(user));
        kit::printLine(QStringLiteral("AuthCubit: _fetchUser - authentication completed successfully"));
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        kit::printLine(QStringLiteral("AuthCubit: _fetchUser - error fetching user: ") + failure);
        if (owner && (!steps.current || steps.current()))
            steps.failed(failure);
    }
}

} // namespace orvane
