#pragma once

#include "presentation/controllers/cubit/auth/user_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class RepoAuth;

// The signed-in account for the settings screen, and the profile language.
class UserCubit : public kit::Cubit<UserState> {
public:
    explicit UserCubit(RepoAuth& repository, QObject* parent = nullptr);

    // Loads the account once; does nothing while one is held.
    QCoro::Task<> fetchUser();
    // True when the service took the language; the state does not change.
    QCoro::Task<bool> setLanguage(QString languageCode);
    // Back to the initial state; a fetch still running is dropped when it ends.
    void clear();

private:
    RepoAuth& repository_;
    quint64 generation_ = 0; // bumped by clear; a fetch answers only for its own
};

} // namespace orvane
