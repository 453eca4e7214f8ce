#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace orvane {

// The realtime channel's one pending reconnect. Tests put in one they fire themselves.
class ReconnectTimer {
public:
    virtual ~ReconnectTimer() = default;
    // Replaces a pending run.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// On the event loop's clock.
class QtReconnectTimer : public ReconnectTimer {
public:
    QtReconnectTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTimeout_;
};

} // namespace orvane
