// Starts a program with the exact command line in ORVANE_TEST_COMMAND_LINE, where each
// "<lone-surrogate>" stands for an unpaired UTF-16 surrogate that no Unix command line can carry,
// waits for it and exits with its exit code.
#include <windows.h>

#include <string>

int wmain() {
    wchar_t buffer[8192];
    const DWORD length = GetEnvironmentVariableW(L"ORVANE_TEST_COMMAND_LINE", buffer, 8192);
    if (length == 0 || length >= 8192)
        return 90;
    std::wstring commandLine(buffer, length);
    const std::wstring token = L"<lone-surrogate>";
    for (size_t at = commandLine.find(token); at != std::wstring::npos; at = commandLine.find(token))
        commandLine.replace(at, token.size(), 1, wchar_t(0xD800));

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 91;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 92;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
