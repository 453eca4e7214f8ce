#pragma once

#include <QString>

namespace kit {

// The folder of the shared library (or program) that holds code: where a library finds the
// modules it loads on first use, wherever the bundle was put. Empty when the system cannot tell.
QString libraryFolderOf(const void* code);

} // namespace kit
