#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace kit {

// One pending run after a delay, such as a search that waits for the typing to pause. Tests put
// in one they fire themselves.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Replaces a pending run.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> run) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// On the event loop's clock.
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> run) override;
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> run_;
};

} // namespace kit
