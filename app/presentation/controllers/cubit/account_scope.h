#pragma once

#include "infrastructure/services/secure_storage_service.h"

#include <QPointer>
#include <QtGlobal>

namespace orvane {

// The account a holder serves: the store's account epoch, which every sign-out bumps before it
// waits, with the holder's own resets on top. An answer to a request made before either belongs
// to an account (or a state) that has ended and is dropped.
class AccountScope {
public:
    quint64 accountEpoch() const { return SecureStorageService::instance().accountEpoch() + resets_; }

protected:
    // The holder's own reset: ends what it started, as a sign-out does.
    void endAccount() { ++resets_; }

private:
    quint64 resets_ = 0;
};

// Taken by an operation before it waits: true while the holder lives and still serves the account
// the operation started for.
template <typename Holder> class SameAccount {
public:
    explicit SameAccount(Holder* holder)
        : holder_(holder)
        , epoch_(holder->accountEpoch()) {}

    explicit operator bool() const { return holder_ && holder_->accountEpoch() == epoch_; }
    Holder* operator->() const { return holder_.data(); }

private:
    QPointer<Holder> holder_;
    quint64 epoch_;
};

} // namespace orvane
