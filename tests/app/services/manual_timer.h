#pragma once

#include <infrastructure/services/reconnect_timer.h>

#include <QList>
#include <QTest>

// A reconnect timer the test fires by hand: no test waits out a delay.
class ManualTimer : public orvane::ReconnectTimer {
public:
    QList<qint64> delays; // seconds, one per start
    QList<qint64> delaysMs;
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override {
        delays.append(std::chrono::duration_cast<std::chrono::seconds>(delay).count());
        delaysMs.append(delay.count());
        run_ = std::move(onTimeout);
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }
    void fire() {
        QVERIFY(active_);
        active_ = false;
        auto run = run_; // the run may start the timer again
        run();
    }

private:
    std::function<void()> run_;
    bool active_ = false;
};
