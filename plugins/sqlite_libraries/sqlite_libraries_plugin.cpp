/*
 * Loads the companion library that hands out two SQLite calls and answers the channel from it.
 * libraryFrom turns a module entry, which holds either a function or an error, into a
 * SqliteLibrary. library caches one load beside this plug-in for the life of the process. answer
 * maps the method name to a field or to a channel error.
 */
#include "sqlite_libraries_plugin.h"

#include "sqlite_library.h"

#include <kit/core/engine/messenger.h>
#include <kit/core/support/module_entry.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QDebug>

namespace plugins {

namespace {

// Without a function, the loader's error is kept and both texts stay empty. Otherwise the entry
// function gives the table of calls, and each text is copied from it as Latin-1.
SqliteLibrary libraryFrom(const kit::ModuleEntry& entry) {
    SqliteLibrary library;
    if (!entry.function) {
        library.error = entry.error;
        return library;
    }
    const SqliteLibraryCalls* calls = reinterpret_cast<SqliteLibraryFunction>(entry.function)();
    library.version = QString::fromLatin1(calls->version());
    library.sourceId = QString::fromLatin1(calls->sourceId());
    return library;
}

} // namespace

// Unlike library, each call loads again and nothing is cached.
SqliteLibrary SqliteLibrariesPlugin::loadLibrary(const QString& path) {
    return libraryFrom(kit::loadModuleEntry(path, kSqliteLibrarySymbol));
}

// A function-local static: the load runs once, on the first call, and a failed load is cached too,
// so it is never retried. The address of this plug-in's own register function tells the loader
// which module to look beside.
const SqliteLibrary& SqliteLibrariesPlugin::library() {
    static const SqliteLibrary loaded = [] {
        SqliteLibrary library = libraryFrom(
            kit::loadModuleEntryBeside(reinterpret_cast<const void*>(&SqliteLibrariesPluginRegister),
                                       QLatin1String(kSqliteLibraryName), kSqliteLibrarySymbol));
        if (library.error.isEmpty())
            qInfo().noquote() << "SQLite" << library.version;
        else
            qWarning().noquote() << "SQLite:" << library.error;
        return library;
    }();
    return loaded;
}

QString SqliteLibrariesPlugin::version() {
    return library().version;
}

QString SqliteLibrariesPlugin::sourceId() {
    return library().sourceId;
}

// The method is checked before the library, so an unknown method fails as not implemented even
// when the library is missing; a missing library gives library_unavailable with the loader's error
// text.
QVariant SqliteLibrariesPlugin::answer(const SqliteLibrary& library, const QString& method) {
    const bool version = method == QLatin1String("version");
    if (!version && method != QLatin1String("sourceId"))
        throw kit::ChannelError(kit::kNotImplemented, method);
    if (!library.error.isEmpty())
        throw kit::ChannelError(QStringLiteral("library_unavailable"), library.error);
    return version ? library.version : library.sourceId;
}

QVariant SqliteLibrariesPlugin::handle(const QString& method) {
    return answer(library(), method);
}

} // namespace plugins

// The channel's arguments are ignored, and the synchronous answer is wrapped in a coroutine.
void SqliteLibrariesPluginRegister(kit::PluginRegistrar* registrar) {
    registrar->messenger()->setMethodHandler(
        plugins::SqliteLibrariesPlugin::kChannel,
        [](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
            co_return plugins::SqliteLibrariesPlugin::handle(method);
        });
}

void SqliteLibrariesPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    SqliteLibrariesPluginRegister(kit::registrarFrom(registrar));
}
