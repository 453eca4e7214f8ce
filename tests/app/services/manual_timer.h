#pragma once

#include "support/manual_one_shot_timer.h"

#include <infrastructure/services/reconnect_timer.h>

#include <QList>

// A reconnect timer the test fires by hand, which also keeps each delay in whole seconds.
class ManualTimer : public testsupport::ManualOneShotTimer {
public:
    QList<qint64> delays; // seconds, one per start
    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override {
        delays.append(std::chrono::duration_cast<std::chrono::seconds>(delay).count());
        ManualOneShotTimer::start(delay, std::move(onTimeout));
    }
};
