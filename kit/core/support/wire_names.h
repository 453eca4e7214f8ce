#pragma once

#include <QLatin1String>
#include <QString>

#include <optional>

namespace kit {

// Tables of (value, wire name) pairs for the enums that cross a channel.
template <typename Table, typename E> QString wireNameIn(const Table& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value)
            return QLatin1String(name);
    return {};
}

template <typename E, typename Table> std::optional<E> wireValueIn(const Table& table, const QString& name) {
    for (const auto& [v, n] : table)
        if (name == QLatin1String(n))
            return v;
    return std::nullopt;
}

} // namespace kit
