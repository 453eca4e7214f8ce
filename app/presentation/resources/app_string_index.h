#pragma once

#include <QString>

#include <vector>

namespace orvane {

// Each static AppStrings member by its name, so that a check can read every member against the
// manifest row of the same name.
struct AppStringsIndexEntry {
    const char* member;
    QString (*read)();
};

const std::vector<AppStringsIndexEntry>& appStringsIndex();

} // namespace orvane
