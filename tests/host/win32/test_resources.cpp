// Checks the resources built into orvane_business.exe beside this program: the icon group 101
// with six sizes from 16 to 256 pixels, the manifest and the version block.
#include <windows.h>

#include "test_check.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

#pragma pack(push, 2)
// One entry of an icon group resource; packing to 2 makes it 14 bytes, matching the resource's
// layout.
struct IconDirectoryEntry {
    BYTE width, height, colors, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// The 6-byte header is followed by count entries; entries[1] only names where they start.
struct IconDirectory {
    WORD reserved, type, count;
    IconDirectoryEntry entries[1];
};
#pragma pack(pop)

// Returns the resource's raw bytes, or an empty string when it is not found.
std::string resourceText(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(module, found);
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
}

// Reads the program's version block and looks the field up in the 040904e4 string table; any
// failure gives an empty string.
std::wstring versionValue(const std::wstring& program, const wchar_t* field) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0)
        return {};
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data()))
        return {};
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + field;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return {};
    return std::wstring(value);
}

} // namespace

int wmain() {
    wchar_t self[MAX_PATH];
    std::wstring program(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    // The program under test sits beside this one.
    program = program.substr(0, program.find_last_of(L'\\')) + L"\\orvane_business.exe";
    // Loaded as data only, so none of the program's code runs.
    HMODULE module =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(module != nullptr, "the program loads as a resource file");
    if (!module)
        return 1;

    const std::string group = resourceText(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    const auto* icons = reinterpret_cast<const IconDirectory*>(group.data());
    // The size test guards reading the 6-byte header.
    check(group.size() >= 6 && icons->count == 6, "icon group 101 holds six images");
    std::set<int> sizes;
    for (int i = 0; group.size() >= 6 && i < icons->count; ++i)
        sizes.insert(icons->entries[i].width == 0 ? 256 : icons->entries[i].width);
    check(sizes == std::set<int>{16, 32, 48, 64, 128, 256}, "icon sizes 16 to 256");

    // Resource type 24, id 1 is the application manifest.
    const std::string manifest = resourceText(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    check(manifest.find("level=\"asInvoker\"") != std::string::npos, "manifest: asInvoker");
    check(manifest.find(">PerMonitorV2<") != std::string::npos, "manifest: per-monitor DPI awareness v2");
    check(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos,
          "manifest: Windows 10 and 11");
    check(manifest.find("Capability Name=\"location\"") != std::string::npos,
          "manifest: location capability");
    FreeLibrary(module);

    check(versionValue(program, L"ProductName") == L"Orvane Business", "version: product name");
    check(versionValue(program, L"FileVersion") == L"1.5.0+22", "version: file version");
    check(versionValue(program, L"ProductVersion") == L"1.5.0+22", "version: product version");

    // Turns any failed check into exit code 1.
    return checkSummary();
}
