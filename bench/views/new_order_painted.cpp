// One NEW_ORDER text frame from its arrival to its card painted in the order list, with 50 and with
// 10,000 orders listed (goal: at most 1.2 times), and the arrival with 50 listed against a bare item
// view inserting one row at its top and painting (goal: at most 2 times). Each arrival is timed on
// the main thread's own clock; the cancellation that brings the list back runs outside the time.
#include "support/fake_repo_order.h"
#include "support/median_reporter.h"
#include "support/sample_orders.h"
#include "support/view_bench.h"

#include <infrastructure/services/socket_codec.h>
#include <presentation/components/order/order_list_model.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/screens/home/order_list_view.h>
#include <presentation/screens/home/screen_home.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/audio_player.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QApplication>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using benchsupport::NoNavigator;
using benchsupport::settle;

// Builds the text of one NEW_ORDER message in the JSON shape the socket decoder reads. The id is
// the only part that changes between calls, and the arrival check looks for that id at the top of
// the list.
QString newOrderFrame(qint64 id) {
    nlohmann::json order = {
        {"id", id},
        {"customer_name", "Customer " + std::to_string(id)},
        {"payment_type", "cash"},
        {"status", "waiting"},
        {"total_price", 541.5},
        {"created_at", "2024-05-01T10:20:30.123+04:30"},
        {"items",
         {{{"food_name", "Kabuli Palaw"}, {"quantity", 2}, {"price", 180.5}, {"subtotal", 361.0}},
          {{"food_name", "Mantu"}, {"quantity", 1}, {"price", 180.5}, {"subtotal", 180.5}}}}};
    nlohmann::json message = {{"type", "NEW_ORDER"}, {"data", order}};
    return QString::fromStdString(message.dump());
}

bool wrong = false;

// Builds the home screen over a fake repository that answers with listed orders. Each iteration
// then decodes one frame, delivers it through the fake channel and repaints the list's viewport;
// only those three steps are timed.
void arrivalToPaintedCard(benchmark::State& state, int listed) {
    testsupport::FakeRepoOrder repo;
    repo.pages.fallback.value = testsupport::samplePage(1, listed);
    // Set only when the cubit factory below runs. It is read only after the screen has been built
    // and settled.
    testsupport::FakeOrderChannel* channel = nullptr;
    QWidget window;
    kit::provide<orvane::OrderCubit>(&window, [&](QWidget*) {
        auto fake = std::make_unique<testsupport::FakeOrderChannel>();
        channel = fake.get();
        return std::make_unique<orvane::OrderCubit>(repo, std::move(fake));
    });
    kit::provide<kit::Navigator>(&window, [](QWidget*) { return std::make_unique<NoNavigator>(); });
    auto* column = new QVBoxLayout(&window);
    window.resize(1280, 720);
    auto* home = new orvane::ScreenHome(&window);
    column->addWidget(home);
    window.show();
    settle();
    // The load is checked before anything is timed. A wrong count skips the benchmark and sets
    // wrong, so main returns 1 even after printing figures.
    if (home->orders()->rowCount() != listed) {
        wrong = true;
        state.SkipWithError("the list did not load");
        return;
    }
    QWidget* viewport = home->list()->viewport();
    // Ids grow by one each iteration, starting at 10000001, so every arrival carries an id not
    // seen before.
    qint64 id = 10000000;
    for (auto _ : state) {
        ++id;
        // The text is built outside the timed span, so only decoding counts toward the arrival.
        const QString text = newOrderFrame(id);
        const double start = benchsupport::threadSeconds();
        const orvane::DecodedFrame decoded = orvane::decodeTextFrame(text);
        channel->deliver(decoded.value);
        viewport->repaint();
        state.SetIterationTime(benchsupport::threadSeconds() - start);
        // The row count must grow by exactly one and row 0 must hold the new id; otherwise the
        // timing did not cover a real insertion.
        if (home->orders()->rowCount() != listed + 1 || home->orders()->orderAt(0).id != id) {
            wrong = true;
            state.SkipWithError("the new order is not listed first");
            return;
        }
        // The cancellation must take the row out again. Otherwise the next iteration's check for
        // listed + 1 rows fails.
        channel->deliver(
            {{"type", "ORDER_CANCELLED"}, {"data", {{"orderId", id}, {"orderStatus", "cancelled"}}}});
        settle();
    }
}

// The baseline for the second figure: a standard model and list view with the same number of rows.
// It times one insertion at row 0, the item layout and a viewport repaint.
void bareInsertAtTop(benchmark::State& state, int listed) {
    QStandardItemModel model;
    for (int i = 0; i < listed; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("Customer %1").arg(i)));
    QListView view;
    view.setModel(&model);
    view.resize(1280, 720);
    view.show();
    settle();
    for (auto _ : state) {
        const double start = benchsupport::threadSeconds();
        model.insertRow(0, new QStandardItem(QStringLiteral("Customer new")));
        // A list view lays out its rows on a timer: without this the repaint draws no row at all.
        view.doItemsLayout();
        view.viewport()->repaint();
        state.SetIterationTime(benchsupport::threadSeconds() - start);
        // Removing the row, untimed, puts the model back to listed rows, so every iteration
        // inserts into a list of the same size.
        model.removeRow(0);
        settle();
    }
}

} // namespace

int main(int argc, char** argv) {
    benchsupport::offscreenByDefault();
    QApplication app(argc, argv);
    // The new-order sound's player answers at once, as a plug-in that has started playing.
    kit::Messenger messenger;
    messenger.setMethodHandler(
        kit::AudioPlayer::kChannel,
        [](const QString&, const QVariant&) -> QCoro::Task<QVariant> { co_return QVariant(); });
    // The messenger stays current through every run and is cleared after the shutdown, before it
    // goes out of scope.
    kit::Messenger::setCurrent(&messenger);
    // Each benchmark runs 60 timed iterations per repetition, over the nine repetitions
    // registerTimed sets, and is reported in microseconds.
    benchsupport::registerTimed("listed50", arrivalToPaintedCard, 50, benchmark::kMicrosecond, 60);
    benchsupport::registerTimed("listed10000", arrivalToPaintedCard, 10000, benchmark::kMicrosecond, 60);
    benchsupport::registerTimed("bare50", bareInsertAtTop, 50, benchmark::kMicrosecond, 60);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    auto& m = reporter.medians;
    // Printed only when both medians were recorded. For example, 300 us against 250 us gives a
    // ratio of 1.20, which still meets the 1.2 goal.
    if (m.count("listed50") && m.count("listed10000"))
        benchsupport::printFigure("NEW_ORDER arrival to its card painted, 10,000 listed against 50 listed",
                                  m["listed10000"], m["listed50"], "us", 1.2);
    if (m.count("listed50") && m.count("bare50"))
        benchsupport::printFigure(
            "NEW_ORDER arrival to its card painted (50 listed) against a bare item view "
            "inserting one row at its top and painting",
            m["listed50"], m["bare50"], "us", 2.0);
    benchmark::Shutdown();
    kit::Messenger::setCurrent(nullptr);
    // Any failed check turns the whole run into a failure, whatever the printed figures said.
    if (wrong) {
        std::fprintf(stderr, "FAILED: a run did not list what it should; its figures mean nothing\n");
        return 1;
    }
    return 0;
}
