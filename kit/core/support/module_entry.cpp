/*
 * Loads a library on demand and resolves one entry symbol, reporting failure as text rather than
 * throwing. The beside variant first locates the folder of an already loaded library.
 */
#include "kit/core/support/module_entry.h"

#include "kit/core/support/library_folder.h"

#include <QLibrary>

using namespace Qt::Literals::StringLiterals;

namespace kit {

ModuleEntry loadModuleEntry(const QString& path, const char* symbol) {
    ModuleEntry loaded;
    QLibrary library(path); // never unloaded: QLibrary's destructor leaves it mapped
    if (!library.load()) {
        loaded.error = u"%1 could not be loaded: %2"_s.arg(path, library.errorString());
        return loaded;
    }
    loaded.function = library.resolve(symbol);
    if (!loaded.function)
        loaded.error = u"%1 has no %2"_s.arg(path, QLatin1String(symbol));
    return loaded;
}

ModuleEntry loadModuleEntryBeside(const void* anchor, const QString& fileName, const char* symbol) {
    const QString folder = libraryFolderOf(anchor);
    if (folder.isEmpty())
        return {nullptr, u"no folder to load %1 from"_s.arg(fileName)};
    return loadModuleEntry(folder + u'/' + fileName, symbol);
}

} // namespace kit
