#include "presentation/controllers/cubit/auth/user_fetch.h"

#include "applications/repositories/repo_auth.h"
#include "presentation/controllers/cubit/failure_text.h"

#include <QDebug>

namespace orvane {

namespace {

void printLine(const QString& line) {
    qInfo().noquote() << line;
}

} // namespace

QCoro::Task<> fetchUserWithSteps(RepoAuth& repository, QPointer<QObject> owner, UserFetchSteps steps) {
    printLine(QStringLiteral("AuthCubit: _fetchUser - starting user fetch"));
    steps.started();
    try {
        User user = co_await repository.fetchCurrentUserData();
        printLine(QStringLiteral("AuthCubit: _fetchUser - user data fetched successfully"));
        if (!owner || (steps.current && !steps.current()))
            co_return;
        steps.fetched(std::move(user));
        printLine(QStringLiteral("AuthCubit: _fetchUser - authentication completed successfully"));
    } catch (...) {
        const QString failure = failureText(std::current_exception());
        printLine(QStringLiteral("AuthCubit: _fetchUser - error fetching user: ") + failure);
        if (owner && (!steps.current || steps.current()))
            steps.failed(failure);
    }
}

} // namespace orvane
