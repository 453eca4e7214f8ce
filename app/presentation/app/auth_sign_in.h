#pragma once

#include "presentation/app/sign_in_source.h"

namespace orvane {

class AuthCubit;

// The sign-in holder's state as the root view follows it.
class AuthSignIn : public SignInSource {
    Q_OBJECT
public:
    explicit AuthSignIn(AuthCubit& auth, QObject* parent = nullptr);
    SignInView current() const override;

private:
    AuthCubit& auth_;
};

} // namespace orvane
