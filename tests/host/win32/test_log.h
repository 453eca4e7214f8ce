#pragma once

// The Windows test doubles write what they were asked to do, one line each, to the file named by
// ORVANE_TEST_LOG, for the test on the other side of Wine to read.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

inline void testLog(const char* format, ...) {
    const char* path = std::getenv("ORVANE_TEST_LOG");
    if (!path)
        return;
    FILE* file = std::fopen(path, "ab");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

// The registrar the test engine hands out; the test plug-ins read its name.
struct KitDesktopPluginRegistrar {
    char name[64];
};
