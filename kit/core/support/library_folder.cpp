/*
 * Asks the dynamic loader which loaded object contains the address, and returns that object's
 * folder or empty.
 */
#include "kit/core/support/library_folder.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace kit {

QString libraryFolderOf(const void* code) {
    Dl_info info{};
    if (dladdr(code, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace kit
