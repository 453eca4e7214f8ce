// A page of 1,000 orders: parsing its bytes, and reading the already parsed page into records.
// Prints both medians and the ratio of reading to parsing; the goal is at most 0.3. Then the app's
// own road, from the bytes to the records with no parse tree, as a measure against both.
#include <applications/models/paginated_response.h>
#include <domain/order/order.h>
#include <infrastructure/repositories/order_page_reader.h>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// A page as the service sends it: the fields of every order, two lines each, mixed number forms.
std::string orderPage(int n) {
    static const char* kStatuses[] = {"waiting", "preparing", "delivered", "carrying", "cancelled"};
    nlohmann::json results = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        nlohmann::json items = nlohmann::json::array();
        for (int k = 0; k < 2; ++k) {
            items.push_back(
                {{"image", "https://cdn.example.af/media/foods/" + std::to_string(i * 2 + k) + ".jpg"},
                 {"food_name", "Kabuli Palaw " + std::to_string(k)},
                 {"quantity", k + 1},
                 {"price", 180.5 + k},
                 {"subtotal", (180.5 + k) * (k + 1)}});
        }
        // Both number forms appear: order 3 has a total_price of 541.5 and a delivery_cost of
        // 50.0, and order 4 has "541.50" and 50.
        results.push_back({{"id", 100000 + i},
                           {"customer_name", "Customer " + std::to_string(i)},
                           {"payment_type", i % 7 == 0 ? "dirid_payment" : "cash"},
                           {"user_phone", "+9370" + std::to_string(1000000 + i)},
                           {"destination", {34.5553 + i * 1e-4, 69.2075 - i * 1e-4}},
                           {"total_items", 3},
                           {"total_price", i % 2 ? nlohmann::json(541.5) : nlohmann::json("541.50")},
                           {"delivery_cost", i % 3 ? nlohmann::json(50) : nlohmann::json(50.0)},
                           {"status", kStatuses[i % 5]},
                           {"paid", i % 2 == 0},
                           {"created_at", "2024-05-01T10:20:30.123456+04:30"},
                           {"user", 700 + i},
                           {"items", items}});
    }
    // A count of 3,000 with a next link and no previous one, so the page reads as the first of
    // three.
    nlohmann::json page = {{"count", n * 3},
                           {"next", "https://api.example.af/api/vendor/vendor-orders/?page=2"},
                           {"previous", nullptr},
                           {"results", results}};
    return page.dump();
}

// Built once and shared by all three benchmarks, so each one works on the same bytes.
const std::string& page() {
    static const std::string bytes = orderPage(1000);
    return bytes;
}

void parseOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto j = nlohmann::json::parse(page());
        benchmark::DoNotOptimize(j);
    }
    // Throughput is counted over the serialized page's size.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size()));
}

const nlohmann::json& parsedPage() {
    // Parsed once, outside readOnly's loop, so its samples hold only the conversion from the tree
    // to records.
    static const nlohmann::json parsed = nlohmann::json::parse(page());
    return parsed;
}

void readOnly(benchmark::State& state) {
    const nlohmann::json& parsed = parsedPage();
    for (auto _ : state) {
        // Each iteration rebuilds the whole page of 1,000 records from the same tree.
        auto p = orvane::PaginatedResponse<orvane::Order>::fromJson(parsed, orvane::Order::fromJson);
        benchmark::DoNotOptimize(p);
    }
    // The same byte count as parseOnly, so the throughputs of all three benchmarks compare
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size()));
}

// What the list waits for: the answer's bytes to the page of records.
void bytesToRecords(benchmark::State& state) {
    // Copied into a QByteArray before the loop, so this copy is not part of the timed work.
    const QByteArray bytes = QByteArray::fromStdString(page());
    for (auto _ : state) {
        // Goes straight from the bytes to the records, with no nlohmann tree in between.
        auto p = orvane::readOrderPage(bytes, "application/json");
        benchmark::DoNotOptimize(p);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page().size()));
}

// Twenty-one repetitions each, with only the aggregates reported; main reads the medians from
// them.
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond)->Repetitions(21)->ReportAggregatesOnly(true);
BENCHMARK(readOnly)->Unit(benchmark::kMillisecond)->Repetitions(21)->ReportAggregatesOnly(true);
BENCHMARK(bytesToRecords)->Unit(benchmark::kMillisecond)->Repetitions(21)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Calling page() here builds the bytes before any benchmark runs.
    std::printf("page: %zu bytes, 1000 orders\n", page().size());
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    // Skipped when a filter ran only one of the two benchmarks.
    if (reporter.medians.count("parseOnly") && reporter.medians.count("readOnly")) {
        const double parse = reporter.medians["parseOnly"], read = reporter.medians["readOnly"];
        std::printf("median parse %.3f ms, read %.3f ms\n", parse, read);
        // Reading is set against parsing: for example, 3 ms of reading against 12 ms of parsing
        // gives 0.25, which is within the 0.3 goal.
        benchsupport::printFigure("reading a parsed page of 1,000 orders against parsing it", read, parse,
                                  "ms", 0.3);
        if (reporter.medians.count("bytesToRecords")) {
            // The direct road is measured against parsing plus reading, the full cost of going
            // through the parse tree.
            benchsupport::printMeasure(
                "the list's page of 1,000 orders from its bytes to records, against parsing "
                "and reading the parsed page",
                reporter.medians["bytesToRecords"], parse + read, "ms");
        }
    }
    benchmark::Shutdown();
    return 0;
}
