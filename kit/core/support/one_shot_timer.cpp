#include "kit/core/support/one_shot_timer.h"

namespace kit {

QtOneShotTimer::QtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A copy: the run may start the timer again and replace run_.
        if (auto run = run_)
            run();
    });
}

void QtOneShotTimer::start(std::chrono::milliseconds delay, std::function<void()> run) {
    run_ = std::move(run);
    timer_.start(delay);
}

} // namespace kit
