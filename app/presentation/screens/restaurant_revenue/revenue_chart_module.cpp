#include "presentation/screens/restaurant_revenue/revenue_chart_module.h"

#include "infrastructure/services/logger_service.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace orvane {

namespace {

// The folder app.so was loaded from: the module sits beside it, wherever the bundle is.
QString appLibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&revenueChartModule), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

const RevenueChartModule* load() {
    // Never unloaded: the charts it made may outlive any one screen.
    static QLibrary library;
    library.setFileName(QDir(appLibraryFolder()).filePath(QStringLiteral("libapp_charts.so")));
    using Table = const RevenueChartModule* (*)();
    const auto table = reinterpret_cast<Table>(library.resolve(kRevenueChartModuleSymbol));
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
