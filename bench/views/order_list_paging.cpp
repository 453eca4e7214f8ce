// Appending ten pages of 100 orders to the order list, one after another. Each page should cost
// about as much as the first, whatever the list already shows: the tenth at most 1.5 times the first.
#include "support/fake_repo_order.h"
#include "support/sample_orders.h"

#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/screens/home/screen_home.h>

#include <kit/lookup/lookup.h>
#include <kit/router/navigator.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kPageSize = 100;

class NoNavigator : public kit::Navigator {
public:
    void go(const QString&) override {}
    void push(const QString&) override {}
};

// Until the list has laid out and drawn what changed.
void settle() {
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Shows the list, appends pages 1..pages one after another, and gives the time
// the last one took from the request to the drawn list.
double appendUpTo(int pages) {
    testsupport::FakeRepoOrder repo;
    const auto pageUrl = [](int page) {
        return QStringLiteral("http://127.0.0.1/orders/?page=%1").arg(page);
    };
    // The list opens empty with a next page, so that every page arrives the same way.
    repo.pages.answer(testsupport::samplePage(1, 0, pageUrl(1)));
    for (int page = 1; page <= pages; ++page)
        repo.pages.answer(
            testsupport::samplePage(qint64(page - 1) * kPageSize + 1, kPageSize, pageUrl(page + 1)));
    QElapsedTimer timer;
    double seconds = 0;
    {
        QWidget window;
        kit::provide<orvane::OrderCubit>(&window, [&repo](QWidget*) {
            return std::make_unique<orvane::OrderCubit>(repo,
                                                        std::make_unique<testsupport::FakeOrderChannel>());
        });
        kit::provide<kit::Navigator>(&window, [](QWidget*) { return std::make_unique<NoNavigator>(); });
        auto* column = new QVBoxLayout(&window);
        window.resize(1280, 720);
        window.show();
        settle();
        auto* home = new orvane::ScreenHome(&window);
        column->addWidget(home);
        settle();
        auto& cubit = kit::lookup<orvane::OrderCubit>(&window);
        for (int page = 1; page <= pages; ++page) {
            timer.start();
            cubit.loadNextPage();
            settle();
            seconds = timer.nsecsElapsed() / 1e9;
        }
        if (home->cards().size() != pages * kPageSize)
            std::fprintf(stderr, "expected %d cards, got %lld\n", pages * kPageSize,
                         static_cast<long long>(home->cards().size()));
    }
    return seconds;
}

void appendPage(benchmark::State& state, int page) {
    for (auto _ : state)
        state.SetIterationTime(appendUpTo(page));
    state.counters["cards"] = page * kPageSize;
}

void registerPage(const char* name, int page) {
    benchmark::RegisterBenchmark(name, appendPage, page)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerPage("firstPage", 1);
    registerPage("fifthPage", 5);
    registerPage("tenthPage", 10);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.medians.count("firstPage") && reporter.medians.count("tenthPage")) {
        const double first = reporter.medians["firstPage"], tenth = reporter.medians["tenthPage"];
        std::printf("median first page %.2f ms, tenth page %.2f ms, ratio %.2f (goal <= 1.5)\n", first, tenth,
                    tenth / first);
    }
    benchmark::Shutdown();
    return 0;
}
