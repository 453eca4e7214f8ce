#pragma once

#include <kit/core/support/one_shot_timer.h>

#include <QList>
#include <QTest>

namespace testsupport {

// A one-shot timer the test fires by hand: no test waits out a delay.
class ManualOneShotTimer : public kit::OneShotTimer {
public:
    QList<qint64> delaysMs; // one per start
    void start(std::chrono::milliseconds delay, std::function<void()> run) override {
        delaysMs.append(delay.count());
        run_ = std::move(run);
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

} // namespace testsupport
