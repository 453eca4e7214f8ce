// With 1,000 orders listed, one NEW_ORDER text frame from its arrival to the published state,
// against decoding the same frame alone. Prints the ratio of the medians (goal <= 5).
#include <infrastructure/services/socket_codec.h>
#include <kit/engine/messenger.h>
#include <kit/support/audio_player.h>
#include <presentation/controllers/cubit/order/order_cubit.h>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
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
                                                      std::optional<QDateTime>,
                                                      std::optional<QString>) override {
        PaginatedResponse<Order> page;
        for (int i = 0; i < kListed; ++i)
            page.results.append(Order::fromJson(orderJson(100000 + i)));
        page.count = kListed;
        co_return page;
    }
    QCoro::Task<OrderDashboardStats> fetchOrderDailyReport() override { co_return OrderDashboardStats{}; }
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

void decodeOnly(benchmark::State& state) {
    const QString text = frame("NEW_ORDER", orderJson(1));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DecodedFrame decoded = decodeTextFrame(text);
        benchmark::DoNotOptimize(decoded);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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
        const auto start = std::chrono::steady_clock::now();
        {
            // The copy made for the new state; dropping it costs what releasing the previous does.
            QList<Order> next = listed;
            next.prepend(arrived);
            benchmark::DoNotOptimize(next);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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
    // Each frame brings an order not listed yet; the cancellation that follows it, outside the
    // measured time, brings the list back to 1,000.
    const QString arrival = frame("NEW_ORDER", orderJson(1));
    const QString cancellation = frame("ORDER_CANCELLED", {{"orderId", 1}, {"orderStatus", "cancelled"}});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        channel->arrive(arrival);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (shown != kListed + 1) {
            state.SkipWithError("the order was not listed");
            return;
        }
        channel->arrive(cancellation);
    }
}

BENCHMARK(decodeOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(listCopyAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(newOrderToPublishedState)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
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
    benchmark::Initialize(&argc, argv);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.medians.count("decodeOnly") && reporter.medians.count("newOrderToPublishedState")) {
        const double decode = reporter.medians["decodeOnly"],
                     handled = reporter.medians["newOrderToPublishedState"];
        std::printf("median decode %.2f us, arrival to published state %.2f us, ratio %.2f (goal <= 5)\n",
                    decode, handled, handled / decode);
        if (reporter.medians.count("listCopyAlone"))
            std::printf("a plain list copy of the listed orders alone: %.2f us (ratio %.2f)\n",
                        reporter.medians["listCopyAlone"], reporter.medians["listCopyAlone"] / decode);
    }
    benchmark::Shutdown();
    kit::Messenger::setCurrent(nullptr);
    return 0;
}
