#include "utils.h"

#include <kit/gui/engine/desktop_api.h>

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>

namespace host {

namespace {
// Re-opens one standard stream on the console; failing that, descriptor `fd` follows stdout.
void reopenOnConsole(FILE* stream, int fd) {
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), fd);
}
} // namespace

void AttachDebugConsole() {
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
    KitDesktopResyncOutputStreams();
}

std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf16ToUtf8(split[i]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> CommandLineArgumentsUtf8() {
    return SplitCommandLineUtf8(GetCommandLineW());
}

std::string Utf16ToUtf8(const wchar_t* text) {
    if (!text)
        return {};
    const int withTerminator =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // 0 is a failed query (an unpaired surrogate), 1 only the terminator.
    if (withTerminator <= 1)
        return {};
    std::string utf8(static_cast<size_t>(withTerminator - 1), '\0');
    // The text without its terminator, which the buffer has no room for.
    const int length = static_cast<int>(wcslen(text));
    const int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(),
                                            withTerminator - 1, nullptr, nullptr);
    if (written == 0)
        return {};
    return utf8;
}

} // namespace host
