// Unit tests of the host's text helpers, run under Wine: the conversion to UTF-8 and the split of a
// command line by the shell's rules.
#include "utils.h"

#include "test_check.h"

#include <cstdio>
#include <string>
#include <vector>

int main() {
    struct Utf8Row {
        const char* name;
        const wchar_t* text;
        std::string expected;
    };
    // A high surrogate followed by an ordinary letter; the rows expect an unpaired surrogate
    // anywhere to empty the whole result, not just drop that unit.
    const wchar_t unpairedHigh[] = {L'a', 0xD83D, L'b', 0};
    const wchar_t unpairedLow[] = {0xDE00, 0};
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};
    const Utf8Row utf8Rows[] = {
        {"no text", nullptr, ""},
        {"empty text", L"", ""},
        {"ascii", L"--verbose", "--verbose"},
        {"dari", L"\x0633\x0644\x0627\x0645", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"surrogate pair", pair, "\xf0\x9f\x98\x80"},
        {"unpaired high surrogate", unpairedHigh, ""},
        {"unpaired low surrogate", unpairedLow, ""},
    };
    for (const Utf8Row& row : utf8Rows)
        check(host::Utf16ToUtf8(row.text) == row.expected, row.name);

    struct SplitRow {
        const char* name;
        const wchar_t* commandLine;
        std::vector<std::string> expected;
    };
    // The program name is never part of the result, so "program only" and a quoted path with
    // spaces both give no arguments; backslash-quote gives a literal quote, and "" gives an empty
    // argument.
    const SplitRow splitRows[] = {
        {"program only", L"orvane_business.exe", {}},
        {"quoted program path", L"\"C:\\Program Files\\Orvane\\orvane_business.exe\"", {}},
        {"switch and quoted text", L"orvane_business.exe --flag \"two words\"", {"--flag", "two words"}},
        {"escaped quote", L"orvane_business.exe \"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"empty quoted argument", L"orvane_business.exe \"\" x", {"", "x"}},
    };
    // Each row is checked by name, so one mismatch fails only its own row.
    for (const SplitRow& row : splitRows)
        check(host::SplitCommandLineUtf8(row.commandLine) == row.expected, row.name);

    return checkSummary();
}
