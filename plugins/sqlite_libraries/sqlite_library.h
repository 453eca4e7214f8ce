#pragma once

namespace plugins {

// The system's SQLite library as libsqlite_libraries_sqlite.so beside the plug-in reaches it. The
// plug-in loads that library at its first call, not with the program: nothing of the first page
// needs SQLite.
struct SqliteLibraryCalls {
    const char* (*version)();
    const char* (*sourceId)();
};

using SqliteLibraryFunction = const SqliteLibraryCalls* (*)();
inline constexpr char kSqliteLibraryName[] = "libsqlite_libraries_sqlite.so";
inline constexpr char kSqliteLibrarySymbol[] = "SqliteLibrariesCalls";

} // namespace plugins
