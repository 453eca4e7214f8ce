/*
 * Keeps the signed-in account for the settings screen and sends the profile language. fetchUser
 * passes its three publications to the shared fetch routine as steps, with a fourth step that
 * compares the generation taken at the start against generation_. clear bumps generation_ and
 * publishes the empty state, so a fetch still waiting when clear runs publishes neither the
 * account nor its failure. setLanguage touches no state and reports only through its bool and a
 * console line.
 */
#include "presentation/controllers/cubit/auth/user_cubit.h"

#include "applications/repositories/repo_auth.h"
#include "presentation/controllers/cubit/auth/user_fetch.h"
#include "presentation/controllers/cubit/failure_text.h"

#include <kit/core/log/console_line.h>
#include <kit/core/support/error_text.h>

#include <QDebug>

namespace orvane {

UserCubit::UserCubit(RepoAuth& repository, QObject* parent)
    : kit::Cubit<UserState>(UserState{}, parent)
    , repository_(repository) {}

QCoro::Task<> UserCubit::fetchUser() {
    // A held account is not asked for again; clear empties it, so the next call loads.
    if (state().currentUser)
        co_return;
    const quint64 generation = generation_;
    co_await fetchUserWithSteps(repository_, this,
                                {
                                    [this] { publish(state().copyWith(UserStatus::fetchingUser)); },
                                    [this](User user) {
                                        UserState next = state().copyWith(UserStatus::userFetched);
                                        next.currentUser = std::move(user);
                                        publish(std::move(next));
                                    },
                                    [this](const QString& failure) {
                                        UserState next = state().copyWith(UserStatus::failedFetchUser);
                                        next.error = failure;
                                        publish(std::move(next));
                                    },
                                    [this, generation] { return generation == generation_; },
                                });
}

QCoro::Task<bool> UserCubit::setLanguage(QString languageCode) {
    UpdatePofileFormData data;
    data.language = languageCode;
    try {
        co_await repository_.updateProfile(std::move(data));
    } catch (...) {
        // Any failure, AppException or not, ends here; the line carries the repository's text or
        // the generic one.
        kit::printLine(QStringLiteral("UserCubit: setLanguage - error updating language: ") +
                       failureText(std::current_exception()));
        co_return false;
    }
    kit::printLine(QStringLiteral("UserCubit: setLanguage - language updated successfully"));
    co_return true;
}

void UserCubit::clear() {
    ++generation_;
    publish(UserState{});
}

} // namespace orvane
