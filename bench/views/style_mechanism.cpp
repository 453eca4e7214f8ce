// How a screen's labels should take their looks: a style sheet of their own, or a palette and a
// font from the theme under the app's style, with no sheet anywhere (as the app runs now). 1,000
// labels with a colour and a size are made, shown and drawn each way; each way is timed on the main
// thread's own clock, the repetitions interleaved.
#include <presentation/themes/app_theme.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "support/median_reporter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLabels = 1000;

enum class Way { sheets, palettes };

double makeLabels(Way way) {
    const bool withSheets = way == Way::sheets;
    const orvane::AppTheme& theme =
        orvane::getLightTheme(kit::AppLocale{QStringLiteral("en"), QStringLiteral("US")});
    const orvane::TextStyle look{13, QFont::DemiBold, orvane::colors::grey600};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    window.resize(400, 800);
    window.show();
    QCoreApplication::processEvents();
    const double start = benchsupport::threadSeconds();
    for (int i = 0; i < kLabels; ++i) {
        auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
        if (withSheets) {
            label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 600;")
                                     .arg(look.color.name())
                                     .arg(look.size));
        } else {
            label->setFont(theme.font(look));
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, look.color);
            label->setPalette(palette);
        }
        column->addWidget(label);
    }
    QCoreApplication::processEvents();
    window.repaint();
    return benchsupport::threadSeconds() - start;
}

void labels(benchmark::State& state, Way way) {
    for (auto _ : state)
        state.SetIterationTime(makeLabels(way));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvane::applyTheme(orvane::getLightTheme(kit::AppLocale{QStringLiteral("en"), QStringLiteral("US")}));
    benchmark::RegisterBenchmark("sheets", labels, Way::sheets)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("palettes", labels, Way::palettes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
    benchsupport::MedianReporter reporter;
    benchsupport::runInterleaved(argc, argv, &reporter);
    if (reporter.medians.count("sheets") && reporter.medians.count("palettes"))
        std::printf(
            "measure: 1,000 labels styled by sheets of their own against by palette and font: %.3f ms "
            "against %.3f ms, ratio %.2f\n",
            reporter.medians["sheets"], reporter.medians["palettes"],
            reporter.medians["sheets"] / reporter.medians["palettes"]);
    benchmark::Shutdown();
    return 0;
}
