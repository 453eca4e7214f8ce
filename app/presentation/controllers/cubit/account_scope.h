#pragma once

#include <QPointer>
#include <QtGlobal>

namespace orvane {

// The account a holder serves. A sign-out ends it: an answer to a request made before then
// belongs to the previous account and is dropped.
class AccountScope {
public:
    quint64 accountEpoch() const { return accountEpoch_; }

protected:
    void endAccount() { ++accountEpoch_; }

private:
    quint64 accountEpoch_ = 0;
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
