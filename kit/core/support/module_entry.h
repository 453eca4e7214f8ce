#pragma once

#include <QString>

namespace kit {

// The entry point of a library loaded at its first use rather than with the program, or why there
// is none. The library stays loaded for the run: what it hands out lives as long.
struct ModuleEntry {
    QFunctionPointer function = nullptr;
    QString error;
};

// Loads the library at path and resolves symbol. The error reads "<path> could not be loaded:
// <the loader's text>" or "<path> has no <symbol>".
ModuleEntry loadModuleEntry(const QString& path, const char* symbol);

// The same for the library named fileName in the folder of the library that holds anchor, as the
// bundle lays them out side by side.
ModuleEntry loadModuleEntryBeside(const void* anchor, const QString& fileName, const char* symbol);

} // namespace kit
