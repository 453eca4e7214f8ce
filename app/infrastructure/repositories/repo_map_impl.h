#pragma once

#include "applications/repositories/repo_map.h"

#include <kit/core/http/plain_client.h>
#include <kit/core/support/geohash.h>

#include <QUrl>

namespace orvane {

// The geocoding service's version 5 places data set, over a plain HTTP client: no bearer token,
// no device header. The service's address is a setting and the access key the environment file's
// MAPBOX_PK, both read at each request. Holds nothing between calls.
class RepoMapImpl : public RepoMap {
public:
    RepoMapImpl(kit::http::PlainClient& client, kit::GeohashEncoder geohash = {})
        : client_(client)
        , geohash_(geohash) {}

    QCoro::Task<PlaceInfo> fetchPlace(double latitude, double longitude) override;
    QCoro::Task<std::optional<PlaceInfo>> searchPlace(QString query) override;

    // The address of one request: the service's address, the data set's path, the item (already
    // a path segment) and the query parameters, each value percent-encoded.
    static QUrl placesUrl(const QString& item, const QList<std::pair<QString, QString>>& query);
    // The search text as one path segment: what may not stand in a path, and the "/", "?", "#",
    // "%" and ";" that would change the request, percent-encoded in UTF-8; the rest as typed.
    static QString searchSegment(const QString& text);

private:
    kit::http::PlainClient& client_;
    kit::GeohashEncoder geohash_;
};

} // namespace orvane
