/*
 * Scripts the map repository. Each lookup keeps what it was asked, coordinates in positions or
 * text in queries, and answers from places or searches, where a search may answer with no place.
 */
#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_map.h>

#include <QList>

#include <optional>
#include <utility>

namespace testsupport {

// A RepoMap that answers from scripts and records every call.
class FakeRepoMap : public orvane::RepoMap {
public:
    QCoro::Task<orvane::PlaceInfo> fetchPlace(double latitude, double longitude) override {
        // Recorded before answering, so even a failed lookup leaves its position.
        positions.append({latitude, longitude});
        return places.next();
    }
    QCoro::Task<std::optional<orvane::PlaceInfo>> searchPlace(QString query) override {
        queries.append(query);
        return searches.next();
    }

    Script<orvane::PlaceInfo> places;
    Script<std::optional<orvane::PlaceInfo>> searches;
    QList<std::pair<double, double>> positions; // latitude, longitude
    QStringList queries;
};

} // namespace testsupport
