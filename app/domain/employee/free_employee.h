#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// A carrier that can take an order now. No value equality: each read is a carrier of its own.
struct FreeEmployee {
    qint64 id = 0;
    QString profile; // the picture's address
    QString name;

    // "id" and "return_time" must be JSON integers and "name" text; throws JsonReadError otherwise.
    static FreeEmployee fromJson(const nlohmann::json& json);
    bool sameInEveryField(const FreeEmployee& other) const {
        return id == other.id && profile == other.profile && name == other.name;
    }
};

} // namespace orvane
