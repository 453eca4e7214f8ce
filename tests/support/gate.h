#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace testsupport {

// Holds every coroutine that waits on it until the test opens it; opening resumes them at once,
// in the order they came, so that a test stages overlapping requests step by step.
class Gate {
public:
    // Trivial on purpose: g++ 12 mishandles awaiters with destructors.
    struct Awaiter {
        Gate* gate;
        bool await_ready() const { return gate->open_; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->waiters_.push_back(waiter); }
        void await_resume() const {}
    };

    Awaiter wait() { return Awaiter{this}; }
    bool isWaited() const { return !waiters_.empty(); }
    void open() {
        open_ = true;
        for (auto waiter : std::exchange(waiters_, {}))
            waiter.resume();
    }

private:
    bool open_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace testsupport
