// Compressing a 12-megapixel photo to the 200 KB limit of a logo or cover, against one plain
// decode, scale and save of the same photo to the size and quality the compressor ended with.
// Prints the ratio of the medians; the goal is at most 2.
#include <infrastructure/services/image_utils.h>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

// The compressor's byte budget in kilobytes, also printed beside the outcome.
constexpr int kLimitKB = 200;

// A photo-like 4000 x 3000 JPEG: smooth gradients under fine noise, as a phone camera gives.
const QByteArray& photo() {
    // Built once on first call, so making and encoding the photo stays out of every timed loop;
    // the fixed seed gives the same photo on each run.
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QRandomGenerator random(12);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Noise from -20 to 20 goes onto all three channels, each clamped into 0..255; at
                // x = 2000 the red gradient alone is 2000 * 255 / 4000 = 127.
                const int n = int(random.bounded(41)) - 20;
                line[x] = qRgb(std::clamp(x * 255 / 4000 + n, 0, 255), std::clamp(y * 255 / 3000 + n, 0, 255),
                               std::clamp(96 + (x ^ y) % 64 + n, 0, 255));
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 92);
        return out;
    }();
    return bytes;
}

// What the compressor produced for the photo: its size, the quality it ended with and its byte
// count. The plain baseline reuses the size and quality.
struct Outcome {
    QSize size;
    int quality = 0;
    qsizetype bytes = 0;
};

const Outcome& outcome() {
    // Run once with a trace and outside the timed loops, so both benchmarks and the printed line
    // refer to the same result.
    static const Outcome o = [] {
        orvane::ImageUtils::Trace trace;
        const QByteArray out =
            orvane::ImageUtils::_compressWhatsAppStyle(photo(), kLimitKB, 1280, 1280, &trace);
        // The size comes from decoding the output, so it is the size that was actually written.
        return Outcome{QImage::fromData(out).size(), trace.quality, out.size()};
    }();
    return o;
}

void plainScaleAndSave(benchmark::State& state) {
    for (auto _ : state) {
        const QImage decoded = QImage::fromData(photo());
        // Decoding, scaling straight to the compressor's final size and saving at its final
        // quality is the work of one pass with no search for size or quality.
        const QImage scaled = decoded.scaled(outcome().size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        scaled.save(&buffer, "JPG", outcome().quality);
        benchmark::DoNotOptimize(out);
    }
}

void compressToLimit(benchmark::State& state) {
    for (auto _ : state) {
        // Timed without the trace that outcome() passes.
        QByteArray out = orvane::ImageUtils::_compressWhatsAppStyle(photo(), kLimitKB, 1280, 1280);
        benchmark::DoNotOptimize(out);
    }
}

// One iteration per repetition over nine repetitions: each sample is a single full run, and main
// compares the medians of those samples.
BENCHMARK(plainScaleAndSave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(compressToLimit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Drops every Qt log message.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(quiet); // the compressor's console lines
    // Calling photo() and outcome() here builds both before any benchmark runs, keeping that
    // one-time cost out of the samples.
    std::printf("photo: 4000x3000, %lld bytes; compressed to %dx%d at quality %d, %lld bytes (limit %d KB)\n",
                static_cast<long long>(photo().size()), outcome().size.width(), outcome().size.height(),
                outcome().quality, static_cast<long long>(outcome().bytes), kLimitKB);
    benchsupport::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is printed only when both benchmarks ran, so it is skipped when a filter selects
    // just one of them.
    if (reporter.medians.count("plainScaleAndSave") && reporter.medians.count("compressToLimit")) {
        const double plain = reporter.medians["plainScaleAndSave"],
                     ours = reporter.medians["compressToLimit"];
        // For example, a compressor median of 180 ms against a plain median of 60 ms prints 3.00,
        // which misses the goal of 2.
        std::printf("median plain %.1f ms, compressor %.1f ms, ratio %.2f (goal <= 2)\n", plain, ours,
                    ours / plain);
    }
    benchmark::Shutdown();
    return 0;
}
