// libsqlite_libraries_sqlite.so: links the system's SQLite for the SQLite libraries plug-in, which
// loads it on its first call.
#include "sqlite_libraries/sqlite_library.h"

#include <sqlite3.h>

namespace {

const plugins::SqliteLibraryCalls calls{&sqlite3_libversion, &sqlite3_sourceid};

} // namespace

extern "C" __attribute__((visibility("default"))) const plugins::SqliteLibraryCalls* SqliteLibrariesCalls() {
    return &calls;
}
