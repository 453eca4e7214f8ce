/*
 * Finds libapp_charts.so in the folder of the library that holds revenueChartModule, resolves its
 * exported table function and calls it. revenueChartModule keeps the result in a function-local
 * static, so loading, and logging of any failure, happen only on the first call.
 */
#include "presentation/screens/restaurant_revenue/revenue_chart_module.h"

#include "infrastructure/services/logger_service.h"

#include <kit/core/support/library_folder.h>

#include <QDir>
#include <QLibrary>

namespace orvane {

namespace {

const RevenueChartModule* load() {
    // Never unloaded: the charts it made may outlive any one screen.
    static QLibrary library;
    // Beside app.so, wherever the bundle is.
    library.setFileName(QDir(kit::libraryFolderOf(reinterpret_cast<const void*>(&revenueChartModule)))
                            .filePath(QStringLiteral("libapp_charts.so")));
    using Table = const RevenueChartModule* (*)();
    const auto table = reinterpret_cast<Table>(library.resolve(kRevenueChartModuleSymbol));
    // Resolving loads the library if needed, so a missing file and a missing symbol both end here,
    // with the loader's error text logged.
    if (!table) {
        LoggerService::instance().error(QStringLiteral("The revenue charts could not be loaded"),
                                        library.errorString());
        return nullptr;
    }
    return table();
}

} // namespace

const RevenueChartModule* revenueChartModule() {
    static const RevenueChartModule* const module = load();
    return module;
}

} // namespace orvane
