// With 1,000 orders listed, one NEW_ORDER text frame from its arrival to the published state,
// against decoding the same frame alone (in batches of 25 frames, each for another order). Prints the ratio
// of the medians; the goal is at most 1.3: what the order holder adds to the decoding is proportional to the
// one order, not to the list. Each step is timed on its thread's own clock.
#include <infrastructure/services/socket_codec.h>
#include <kit/core/engine/messenger.h>
#include <kit/core/support/audio_player.h>
#include <presentation/controllers/cubit/order/order_cubit.h>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>

using namespace orvane;

namespace {

constexpr int kListed = 1000;

nlohmann::json orderJson(qint64 id) {
    nlohmann::json items = nlohmann::json::array();
    for (int k = 0; k < 2; ++k) {
        items.push_back(
            {{"image", "https://cdn.example.af/media/foods/" + std::to_string(id * 2 + k) + ".jpg"},
             {"food_name", "Kabuli Palaw " + std::to_string(k)},
             {"quantity", k + 1},
             {"price", 180.5 + k},
             {"subtotal", (180.5 + k) * (k + 1)}});
    }
    nlohmann::json order = {{"id", id},
                            {"customer_name", "Customer " + std::to_string(id)},
                            {"payment_type", "cash"},
                            {"user_phone", "+9370" + std::to_string(1000000 + id)},
                            {"destination", {34.5553, 69.2075}},
                            {"total_items", 3},
                            {"total_price", 541.5},
                            {"delivery_cost", 50},
                            {"status", "waiting"},
                            {"paid", false},
                            {"created_at", "2024-05-01T10:20:30.123+04:30"},
                            {"user", 700},
                            {"items", items}};
    return order;
}

QString frame(const char* type, const nlohmann::json& data) {
    nlohmann::json message = {{"type", type}, {"data", data}};
    return QString::fromStdString(message.dump());
}

// Answers at once: the first page holds the 1,000 listed orders.
class ListedRepo : public RepoOrder {
public:
    QCoro::Task<PaginatedResponse<Order>> fetchOrders(OrderStatus, std::optional<QDateTime>,
                                                      std::optional<QDateTime>, std::optional<QString>,
                                                      Cancel) override {
        PaginatedResponse<Order> page;
        for (int i = 0; i < kListed; ++i)
            page.results.append(Order::fromJson(orderJson(100000 + i)));
        page.count = kListed;
        co_return page;
    }
    QCoro::Task<OrderDashboardStats> fetchOrderDailyReport(Cancel) override {
        co_return OrderDashboardStats{};
    }
    QCoro::Task<Order> fetchOrderDetails(qint64) override { co_return Order{}; }
    QCoro::Task<OrderCalculation> estimateOrderTime(qint64, bool) override { co_return OrderCalculation{}; }
    QCoro::Task<> assignToCarrier(qint64, qint64) override { co_return; }
};

// The channel's decoding step and stream, fed by hand.
class FrameChannel : public OrderChannel {
public:
    bool send(const nlohmann::ordered_json&) override { return true; }
    void arrive(const QString& text) {
        const DecodedFrame decoded = decodeTextFrame(text);
        if (decoded.ok())
            emit messageReceived(decoded.value);
    }
};

// The thread's clock costs about as much to read as a tenth of a decoding: each sample times a
// batch of frames, and gives the time of one.
constexpr int kBatch = 25;

// The NEW_ORDER frames of a batch, each for an order not listed.
const QList<QString>& arrivals() {
    static const QList<QString> frames = [] {
        QList<QString> out;
        for (int id = 1; id <= kBatch; ++id)
            out.append(frame("NEW_ORDER", orderJson(id)));
        return out;
    }();
    return frames;
}

void decodeOnly(benchmark::State& state) {
    for (auto _ : state) {
        const double start = benchsupport::threadSeconds();
        for (const QString& text : arrivals()) {
            DecodedFrame decoded = decodeTextFrame(text);
            benchmark::DoNotOptimize(decoded);
        }
        state.SetIterationTime((benchsupport::threadSeconds() - start) / kBatch);
    }
}

// For scale: what a state holding the orders in a plain QList would pay, the listed orders copied
// with one more in front and the previous list released.
void listCopyAlone(benchmark::State& state) {
    QList<Order> listed;
    for (int i = 0; i < kListed; ++i)
        listed.append(Order::fromJson(orderJson(100000 + i)));
    const Order arrived = Order::fromJson(orderJson(1));
    for (auto _ : state) {
        const double start = benchsupport::threadSeconds();
        {
            // The copy made for the new state; dropping it costs what releasing the previous does.
            QList<Order> next = listed;
            next.prepend(arrived);
            benchmark::DoNotOptimize(next);
        }
        state.SetIterationTime(benchsupport::threadSeconds() - start);
    }
}

void newOrderToPublishedState(benchmark::State& state) {
    ListedRepo repo;
    auto owned = std::make_unique<FrameChannel>();
    FrameChannel* channel = owned.get();
    OrderCubit cubit(repo, std::move(owned));
    cubit.fetchOrders();
    if (cubit.state().orders.results.size() != kListed) {
        state.SkipWithError("the list did not load");
        return;
    }
    QObject view;
    qint64 shown = 0;
    cubit.listen(&view,
                 [&shown](const OrderState&, const OrderState& next) { shown = next.orders.results.size(); });
    // Each frame brings an order not listed yet; the cancellations that follow the batch, outside
    // the measured time, bring the list back to 1,000.
    // Newest first, each from the front of the list, as the arrivals went in.
    QList<QString> cancellations;
    for (int id = kBatch; id >= 1; --id)
        cancellations.append(frame("ORDER_CANCELLED", {{"orderId", id}, {"orderStatus", "cancelled"}}));
    for (auto _ : state) {
        const double start = benchsupport::threadSeconds();
        for (const QString& text : arrivals())
            channel->arrive(text);
        state.SetIterationTime((benchsupport::threadSeconds() - start) / kBatch);
        if (shown != kListed + kBatch) {
            state.SkipWithError("an order was not listed");
            return;
        }
        for (const QString& text : cancellations)
            channel->arrive(text);
        if (shown != kListed) {
            state.SkipWithError("a cancelled order stayed listed");
            return;
        }
    }
}

// Fixed iterations: each one also runs its untimed cancellations, which the manual time leaves out.
BENCHMARK(decodeOnly)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);
BENCHMARK(listCopyAlone)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);
BENCHMARK(newOrderToPublishedState)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The new-order sound's player answers at once, as a plug-in that has started playing.
    kit::Messenger messenger;
    messenger.setMethodHandler(
        kit::AudioPlayer::kChannel,
        [](const QString&, const QVariant&) -> QCoro::Task<QVariant> { co_return QVariant(); });
    kit::Messenger::setCurrent(&messenger);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    if (reporter.medians.count("decodeOnly") && reporter.medians.count("newOrderToPublishedState")) {
        const double decode = reporter.medians["decodeOnly"];
        benchsupport::printFigure("one NEW_ORDER with 1,000 listed, arrival to published state, against "
                                  "decoding the frame",
                                  reporter.medians["newOrderToPublishedState"], decode, "us", 1.3);
        if (reporter.medians.count("listCopyAlone"))
            std::printf("for scale, a plain list copy of the listed orders alone: %.2f us (ratio %.2f)\n",
                        reporter.medians["listCopyAlone"], reporter.medians["listCopyAlone"] / decode);
    }
    benchmark::Shutdown();
    kit::Messenger::setCurrent(nullptr);
    return 0;
}
