#pragma once

#include "domain/json_read.h"

#include <QList>

#include <nlohmann/json.hpp>

namespace orvane::menuanswers {

// The menu and discount answers, apart from the requests so that they can be tried on any input.
// Each throws JsonReadError for an answer it cannot accept.

// Each element of a list body read as a record; no body gives an empty list.
template <typename T> QList<T> readList(const nlohmann::json& body, const char* what) {
    QList<T> items;
    if (body.is_null())
        return items;
    if (!body.is_array())
        throw JsonReadError(std::string(what) + ": expected a list, got " + body.type_name());
    jsonread::requireObjects(body, what);
    for (const auto& element : body)
        items.append(T::fromJson(element));
    return items;
}

// The category names' list: the body itself, or the "categories" list of an object; nullptr for
// a body of any other shape. Looked at in place, never copied.
const nlohmann::json* categoryList(const nlohmann::json& body);

} // namespace orvane::menuanswers
