#pragma once

#include "domain/user/user.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

namespace orvane {

class RepoAuth;

// The steps both holders publish while they load the signed-in account.
struct UserFetchSteps {
    std::function<void()> started;
    std::function<void(User)> fetched;
    std::function<void(const QString& failure)> failed;
    // False once the holder was reset after the fetch began: the answer is then dropped, so that
    // it cannot put the previous account back. Empty: always current.
    std::function<bool()> current = {};
};

// Loads the account with the console lines of both holders, calling each step while owner lives
// and the fetch is current.
QCoro::Task<> fetchUserWithSteps(RepoAuth& repository, QPointer<QObject> owner, UserFetchSteps steps);

} // namespace orvane
