#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <QString>
#include <QVariant>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// The SQLite library as loaded, or why it could not be.
struct SqliteLibrary {
    QString version;
    QString sourceId;
    QString error;
};

// Makes the system's SQLite library available to the process (its own library beside this one
// links it, loaded at the first call) and says which one it is: the version is written to the log
// when it loads, and the channel answers "version" (the library's version text) and "sourceId".
// Without that library both calls fail with "library_unavailable".
class SqliteLibrariesPlugin {
public:
    static inline const QString kChannel = QStringLiteral("orvane/sqlite_libraries");
    // Loads the SQLite library at path, logging nothing.
    static SqliteLibrary loadLibrary(const QString& path);
    // The one beside this plug-in, loaded once, on first use, when its version is logged.
    static const SqliteLibrary& library();
    static QString version();
    static QString sourceId();
    static QVariant handle(const QString& method);
    // The channel's answer to method from library.
    static QVariant answer(const SqliteLibrary& library, const QString& method);
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
SqliteLibrariesPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
SqliteLibrariesPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
