#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <QString>
#include <QVariant>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// Makes the system's SQLite library available to the process (this library links it) and says
// which one it is: the version is written to the log on registration, and the channel answers
// "version" (the library's version text) and "sourceId".
class SqliteLibrariesPlugin {
public:
    static inline const QString kChannel = QStringLiteral("orvane/sqlite_libraries");
    static QString version();
    static QString sourceId();
    static QVariant handle(const QString& method);
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
SqliteLibrariesPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
SqliteLibrariesPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
