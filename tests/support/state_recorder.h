#pragma once

#include <kit/core/state/cubit.h>

#include <QObject>

#include <vector>

namespace testsupport {

// Every state a holder publishes while the recorder lives, in order.
template <typename S> class StateRecorder {
public:
    explicit StateRecorder(kit::Cubit<S>& cubit)
        : initial_(cubit.state()) {
        cubit.listen(&context_, [this](const S&, const S& next) { states.push_back(next); });
    }
    // The state current when recording began.
    const S& initial() const { return initial_; }
    // The state before publication i.
    const S& before(std::size_t i) const { return i == 0 ? initial_ : states[i - 1]; }
    void restart(const S& current) {
        initial_ = current;
        states.clear();
    }

    std::vector<S> states;

private:
    S initial_;
    QObject context_; // last: it goes first, ending the listening before the states go
};

} // namespace testsupport
