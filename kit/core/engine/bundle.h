#pragma once

#include <QString>
#include <QStringList>

namespace kit {

// What the host tells the engine about the app bundle. Relative paths are resolved against the
// folder that holds the program, never the current directory.
struct BundleDescription {
    QString assetsPath;     // e.g. "data/assets"
    QString icuDataPath;    // e.g. "data/icudtl.dat"
    QString appLibraryPath; // e.g. "data/app.so"
    QString entryPoint;     // empty: the library's default entry point, "main"
    QStringList arguments;  // entry point arguments, program name already dropped
    int gpuPreference = 0;
    int uiThreadPolicy = 0;

    // Resolves a bundle path against the program's folder (absolute paths stay as they are).
    static QString resolve(const QString& path);
};

// The exported C symbol an app library provides for an entry point name.
QString entryPointSymbol(const QString& entryPoint);

} // namespace kit
