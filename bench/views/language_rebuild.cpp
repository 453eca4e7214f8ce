// The order list screen rebuilt in-process for another language, with 50 and with 1,000 orders
// listed: the theme applied for the other language (its font changes), the layout direction turned,
// and the screen built anew over the orders a holder with a fake repository keeps, until the list is
// painted. No service call and no fetch: a measure of the rebuild alone, without a goal (the switch
// as the user waits is bench/live). Timed on the main thread's clock.
#include "support/fake_repo_order.h"
#include "support/median_reporter.h"
#include "support/sample_orders.h"
#include "support/view_bench.h"

#include <presentation/components/order/order_list_model.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/screens/home/order_list_view.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/engine/messenger.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using benchsupport::NoNavigator;
using benchsupport::settle;

const kit::AppLocale kEnglish{QStringLiteral("en"), QStringLiteral("US")};
const kit::AppLocale kDari{QStringLiteral("fa"), QStringLiteral("AF")};

void useLocale(const kit::AppLocale& locale) {
    QGuiApplication::setLayoutDirection(locale.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    orvane::applyTheme(orvane::getLightTheme(locale));
}

bool wrong = false;

void languageSwitch(benchmark::State& state, int listed) {
    testsupport::FakeRepoOrder repo;
    repo.pages.fallback.value = testsupport::samplePage(1, listed);
    QWidget window;
    kit::provide<orvane::OrderCubit>(&window, [&](QWidget*) {
        return std::make_unique<orvane::OrderCubit>(repo, std::make_unique<testsupport::FakeOrderChannel>());
    });
    kit::provide<kit::Navigator>(&window, [](QWidget*) { return std::make_unique<NoNavigator>(); });
    auto* column = new QVBoxLayout(&window);
    window.resize(1280, 720);
    useLocale(kDari);
    auto* home = new orvane::ScreenHome(&window);
    column->addWidget(home);
    window.show();
    settle();
    bool dari = true;
    for (auto _ : state) {
        dari = !dari;
        const double start = benchsupport::threadSeconds();
        useLocale(dari ? kDari : kEnglish);
        delete home;
        home = new orvane::ScreenHome(&window);
        column->addWidget(home);
        settle();
        home->list()->viewport()->repaint();
        state.SetIterationTime(benchsupport::threadSeconds() - start);
        if (home->orders()->rowCount() != listed) {
            wrong = true;
            state.SkipWithError("the list did not load");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    kit::Messenger messenger;
    kit::Messenger::setCurrent(&messenger);
    benchsupport::registerTimed("listed50", languageSwitch, 50, benchmark::kMillisecond, 6);
    benchsupport::registerTimed("listed1000", languageSwitch, 1000, benchmark::kMillisecond, 6);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    auto& m = reporter.medians;
    if (m.count("listed50") && m.count("listed1000"))
        benchsupport::printMeasure(
            "the order list screen rebuilt in-process for another language, 1,000 listed against 50 listed",
            m["listed1000"], m["listed50"], "ms");
    benchmark::Shutdown();
    kit::Messenger::setCurrent(nullptr);
    if (wrong) {
        std::fprintf(stderr, "FAILED: a run did not list what it should; its figures mean nothing\n");
        return 1;
    }
    return 0;
}
