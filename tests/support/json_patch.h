#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace testsupport {

// The JSON of base with the members of patch set, and the member drop removed (when given).
inline nlohmann::json patchedJson(const char* base, const QByteArray& patch, const QString& drop = {}) {
    nlohmann::json j = nlohmann::json::parse(base);
    const nlohmann::json changes = nlohmann::json::parse(patch.toStdString());
    for (const auto& [key, value] : changes.items())
        j[key] = value;
    if (!drop.isEmpty())
        j.erase(drop.toStdString());
    return j;
}

} // namespace testsupport
