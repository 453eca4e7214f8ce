// Appending pages of 100 orders to the order list in-process, one after another, from the holder's
// next-page call over a fake repository that answers at once to the drawn list. Each page should
// cost about as much as the first, whatever the list already shows: measures of the tenth and the
// hundredth (10,000 cards) against the first, without a goal (paging as the user waits, from the
// scroll, is bench/live). A run whose list holds another number of cards than it should measures
// nothing and fails. Each page is timed on the main thread's own clock, and the repetitions of the
// pages run interleaved, so that a shared machine's load weighs on all alike.
#include "support/fake_repo_order.h"
#include "support/sample_orders.h"

#include <presentation/components/order/order_list_model.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/screens/home/screen_home.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QApplication>
#include <QVBoxLayout>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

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

bool cardCountWrong = false;

// Shows the list, appends pages 1..pages one after another, and gives the time the last one took
// from the request to the drawn list; nothing when the list does not hold every card.
std::optional<double> appendUpTo(int pages) {
    testsupport::FakeRepoOrder repo;
    const auto pageUrl = [](int page) {
        return QStringLiteral("http://127.0.0.1/orders/?page=%1").arg(page);
    };
    // The list opens empty with a next page, so that every page arrives the same way.
    repo.pages.answer(testsupport::samplePage(1, 0, pageUrl(1)));
    for (int page = 1; page <= pages; ++page)
        repo.pages.answer(
            testsupport::samplePage(qint64(page - 1) * kPageSize + 1, kPageSize, pageUrl(page + 1)));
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
            const double start = benchsupport::threadSeconds();
            cubit.loadNextPage();
            settle();
            seconds = benchsupport::threadSeconds() - start;
        }
        const qsizetype listed = cubit.state().orders.results.size();
        if (home->orders()->rowCount() != pages * kPageSize || listed != pages * kPageSize) {
            std::fprintf(stderr, "WRONG CARD COUNT: expected %d cards, the list shows %lld of %lld orders\n",
                         pages * kPageSize, static_cast<long long>(home->orders()->rowCount()),
                         static_cast<long long>(listed));
            return std::nullopt;
        }
    }
    return seconds;
}

void appendPage(benchmark::State& state, int page) {
    for (auto _ : state) {
        const std::optional<double> seconds = appendUpTo(page);
        if (!seconds) {
            cardCountWrong = true;
            state.SkipWithError("wrong card count");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["cards"] = page * kPageSize;
}

void registerPage(const char* name, int page, int iterations) {
    benchmark::RegisterBenchmark(name, appendPage, page)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// The median of later against the one of first; false when either is missing.
bool reportRatio(benchsupport::MedianReporter& reporter, const char* first, const char* later,
                 const char* what) {
    if (!reporter.medians.count(first) || !reporter.medians.count(later))
        return false;
    benchsupport::printMeasure(what, reporter.medians[later], reporter.medians[first], "ms");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerPage("firstPage", 1, 3);
    registerPage("fifthPage", 5, 3);
    registerPage("tenthPage", 10, 3);
    // Each run lists 10,000 cards first: one page timed per run.
    registerPage("hundredthPage", 100, 1);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    reportRatio(reporter, "firstPage", "tenthPage",
                "the order list's page 10 (1,000 cards) appended in-process against page 1");
    reportRatio(reporter, "firstPage", "hundredthPage",
                "the order list's page 100 (10,000 cards) appended in-process against page 1");
    benchmark::Shutdown();
    if (cardCountWrong) {
        std::fprintf(stderr, "FAILED: a run listed the wrong number of cards; its figures mean nothing\n");
        return 1;
    }
    return 0;
}
