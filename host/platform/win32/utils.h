#pragma once

#include <string>
#include <vector>

namespace host {

// Gives the process a new console for its standard output and error.
void AttachDebugConsole();

// The process's command line split by the shell's rules, as UTF-8, program name dropped.
std::vector<std::string> CommandLineArgumentsUtf8();
// The same for a given command line.
std::vector<std::string> SplitCommandLineUtf8(const wchar_t* commandLine);

// One wide text to UTF-8; no text, or one that is not valid UTF-16, gives an empty text.
std::string Utf16ToUtf8(const wchar_t* text);

} // namespace host
