#pragma once

#include "domain/json_read.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

// One page of a list: the number of items over all pages, the full addresses of the pages around
// it, and this page's items, in a QList unless a holder of many pages needs another list.
template <typename T, typename List = QList<T>> struct PaginatedResponse {
    qint64 count = 0;
    std::optional<QString> next;
    std::optional<QString> previous;
    List results;

    // "count" must be a JSON integer and "results" a list of objects, each read by readItem;
    // anything else throws JsonReadError.
    template <typename Reader>
    static PaginatedResponse fromJson(const nlohmann::json& json, Reader&& readItem) {
        using namespace jsonread;
        if (!json.is_object())
            throw JsonReadError(std::string("page: expected an object, got ") + json.type_name());
        const nlohmann::json* count = field(json, "count");
        if (!count || !count->is_number_integer())
            throw JsonReadError("page: \"count\" must be an integer");
        PaginatedResponse page;
        page.count = intOrZero(json, "count");
        page.next = optionalText(json, "next");
        page.previous = optionalText(json, "previous");
        const nlohmann::json* results = field(json, "results");
        if (!results || !results->is_array())
            throw JsonReadError("page: \"results\" must be a list");
        page.results.reserve(qsizetype(results->size()));
        for (const auto& element : *results) {
            if (!element.is_object())
                throw JsonReadError(std::string("page: expected an object in \"results\", got ") +
                                    element.type_name());
            page.results.append(readItem(element));
        }
        return page;
    }

    // The same page with other results.
    PaginatedResponse copyWith(List newResults) const {
        PaginatedResponse copy = *this;
        copy.results = std::move(newResults);
        return copy;
    }

    bool operator==(const PaginatedResponse&) const = default;
};

} // namespace orvane
