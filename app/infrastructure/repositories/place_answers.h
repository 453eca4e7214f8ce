#pragma once

#include "domain/user/place_info.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane::placeanswers {

// The readers of the geocoding service's answers, apart from the requests so that they can be
// tried on any input. Each throws JsonReadError for an answer it cannot accept.

// The body as a JSON object: its text in the charset the content type names, else UTF-8.
nlohmann::json parseBody(const QByteArray& body, const QByteArray& contentType);
// A reverse answer: the country and the region's names from the context, the region's English
// name as the city, else the feature's own name. The coordinates are left to the caller.
PlaceInfo readReversePlace(const nlohmann::json& body);
// A forward answer: the position of the first feature and its names; none without a feature.
// The address is the feature's full name, else query.
std::optional<PlaceInfo> readSearchPlace(const nlohmann::json& body, const QString& query);

} // namespace orvane::placeanswers
