#pragma once

#include <kit/gui/router/navigator.h>

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

namespace benchsupport {

// Where the screens under measure ask to go: nowhere, so that only the screen is measured.
class NoNavigator : public kit::Navigator {
public:
    void go(const QString&) override {}
    void push(const QString&) override {}
};

// Lets rebuilt views settle: replaced widgets go, added ones show, are laid out and painted.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Offscreen, unless the caller chose a platform; before the application is made.
inline void offscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Registers fn(arg), timed by hand in unit: iterations runs per repetition, nine repetitions,
// reported as their aggregates (the median reporter takes the median).
inline void registerTimed(const char* name, void (*fn)(benchmark::State&, int), int arg,
                          benchmark::TimeUnit unit, int iterations) {
    benchmark::RegisterBenchmark(name, fn, arg)
        ->UseManualTime()
        ->Unit(unit)
        ->Iterations(iterations)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

} // namespace benchsupport
