/*
 * Turns relative bundle paths into paths under the program's folder and names entry point symbols;
 * an empty entry point gives kit_entrypoint_main.
 */
#include "kit/core/engine/bundle.h"

#include <QCoreApplication>
#include <QDir>

namespace kit {

QString BundleDescription::resolve(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
}

QString entryPointSymbol(const QString& entryPoint) {
    return QStringLiteral("kit_entrypoint_") + (entryPoint.isEmpty() ? QStringLiteral("main") : entryPoint);
}

} // namespace kit
