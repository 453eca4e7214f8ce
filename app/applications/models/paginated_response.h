#pragma once

#include "domain/json_read.h"

#include <QDebug>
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

    // "count" must be a JSON integer and "results" a list, else JsonReadError is thrown; an
    // element that is no object or that readItem refuses is left out, with one console line.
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
            // One item that does not read must not hide the others: it is skipped with a line.
            try {
                if (!element.is_object())
                    throw JsonReadError(std::string("expected an object, got ") + element.type_name());
                page.results.append(readItem(element));
            } catch (const JsonReadError& e) {
                skipped(element, e);
            }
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

private:
    // The item's id when it has one, and the reason: nothing else of it (a customer's name or
    // phone) reaches the console.
    static void skipped(const nlohmann::json& element, const JsonReadError& e) {
        const nlohmann::json* id = jsonread::field(element, "id");
        const QString which = id && id->is_number_integer()
                                  ? QStringLiteral("item %1").arg(QString::fromStdString(id->dump()))
                                  : QStringLiteral("an item without an id");
        qWarning().noquote()
            << QStringLiteral("Skipped %1 of a page: %2").arg(which, QString::fromUtf8(e.what()));
    }
};

} // namespace orvane
