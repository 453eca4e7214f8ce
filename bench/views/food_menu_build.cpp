// The food menu screen built in-process with 500 foods against 5: the screen built over a fake
// repository that answers at once, and the window repainted once listing them all (the cards out of
// view are measured afterwards, a batch per turn of the event loop). No fetch and no reading of the
// answer: a measure of the screen alone, without a goal (the menu as the user waits is bench/live).
// A run whose menu lists another number of foods than it should measures nothing and fails. Each
// opening is timed on the main thread's own clock, the repetitions interleaved.
#include "support/fake_repo_food.h"

#include <presentation/controllers/cubit/food/food_cubit.h>
#include <presentation/screens/food_menu/screen_food_menu.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QVBoxLayout>

#include "support/median_reporter.h"
#include "support/view_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

using benchsupport::NoNavigator;

QList<orvane::Food> sampleFoods(int count) {
    QList<orvane::Food> foods;
    for (int i = 1; i <= count; ++i) {
        orvane::Food food;
        food.id = i;
        food.name = QStringLiteral("Food number %1 with a longer name").arg(i);
        food.prices = {100.0 + i, 250.5};
        food.isAvailable = i % 3 != 0;
        if (i % 4 == 0)
            food.discount = 10;
        foods << food;
    }
    return foods;
}

int listed(QWidget* screen) {
    auto* view = screen->findChild<QAbstractItemView*>(QStringLiteral("foodCards"));
    return view && view->model() ? view->model()->rowCount() : -1;
}

bool countWrong = false;

// The seconds from building the screen to the drawn window listing every food; none when the
// menu lists another number.
std::optional<double> openMenu(int count) {
    testsupport::FakeRepoFood repo;
    repo.foods.answer(sampleFoods(count));
    QWidget window;
    kit::provide<orvane::FoodCubit>(&window,
                                    [&repo](QWidget*) { return std::make_unique<orvane::FoodCubit>(repo); });
    kit::provide<kit::Navigator>(&window, [](QWidget*) { return std::make_unique<NoNavigator>(); });
    auto* column = new QVBoxLayout(&window);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    const double start = benchsupport::threadSeconds();
    auto* screen = new orvane::ScreenFoodMenu(&window);
    column->addWidget(screen);
    for (int pass = 0; pass < 100 && listed(screen) != count; ++pass)
        QCoreApplication::processEvents();
    window.repaint();
    const double seconds = benchsupport::threadSeconds() - start;
    if (listed(screen) != count) {
        std::fprintf(stderr, "WRONG COUNT: expected %d foods, the menu lists %d\n", count, listed(screen));
        return std::nullopt;
    }
    return seconds;
}

void open(benchmark::State& state, int count) {
    for (auto _ : state) {
        const std::optional<double> seconds = openMenu(count);
        if (!seconds) {
            countWrong = true;
            state.SkipWithError("wrong count");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["foods"] = count;
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    benchsupport::registerTimed("menu5", open, 5, benchmark::kMillisecond, 5);
    benchsupport::registerTimed("menu500", open, 500, benchmark::kMillisecond, 5);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    if (reporter.medians.count("menu5") && reporter.medians.count("menu500"))
        benchsupport::printMeasure("the menu screen built in-process, 500 foods against 5",
                                   reporter.medians["menu500"], reporter.medians["menu5"], "ms");
    benchmark::Shutdown();
    if (countWrong) {
        std::fprintf(stderr, "FAILED: a run listed the wrong number of foods; its figures mean nothing\n");
        return 1;
    }
    return 0;
}
