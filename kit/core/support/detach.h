#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace kit {

// Lets a started task run on by itself: the caller deliberately does not wait for it. The task's
// own code guards whatever it touches after its awaits (it may outlive the caller).
template <typename T> void detach(QCoro::Task<T>&& task) {
    [[maybe_unused]] QCoro::Task<T> running = std::move(task);
}

} // namespace kit
