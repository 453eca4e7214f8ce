#include "infrastructure/services/reconnect_timer.h"

namespace orvane {

QtReconnectTimer::QtReconnectTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A copy: the run may start the timer again and replace onTimeout_.
        if (auto run = onTimeout_)
            run();
    });
}

void QtReconnectTimer::start(std::chrono::milliseconds delay, std::function<void()> onTimeout) {
    onTimeout_ = std::move(onTimeout);
    timer_.start(delay);
}

} // namespace orvane
