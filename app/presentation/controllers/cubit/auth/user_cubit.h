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
    void clear();

private:
    RepoAuth& repository_;
};

} // namespace orvane
