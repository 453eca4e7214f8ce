#include "sqlite_libraries_plugin.h"

#include <kit/core/engine/messenger.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QDebug>

#include <sqlite3.h>

namespace plugins {

QString SqliteLibrariesPlugin::version() {
    return QString::fromLatin1(sqlite3_libversion());
}

QString SqliteLibrariesPlugin::sourceId() {
    return QString::fromLatin1(sqlite3_sourceid());
}

QVariant SqliteLibrariesPlugin::handle(const QString& method) {
    if (method == QLatin1String("version"))
        return version();
    if (method == QLatin1String("sourceId"))
        return sourceId();
    throw kit::ChannelError(kit::kNotImplemented, method);
}

} // namespace plugins

void SqliteLibrariesPluginRegister(kit::PluginRegistrar* registrar) {
    qInfo().noquote() << "SQLite" << plugins::SqliteLibrariesPlugin::version();
    registrar->messenger()->setMethodHandler(
        plugins::SqliteLibrariesPlugin::kChannel,
        [](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
            co_return plugins::SqliteLibrariesPlugin::handle(method);
        });
}

void SqliteLibrariesPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    SqliteLibrariesPluginRegister(kit::registrarFrom(registrar));
}
