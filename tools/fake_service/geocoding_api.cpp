/*
 * Serves a single GET route that answers place lookups from the features held in the service's
 * store. places first checks the request's access token against the stored one. It then strips
 * ".json" from the path item and requires a positive limit. Items that read as "lng,lat" go to a
 * reverse lookup, and any other text goes to a name search. Both read the feature list from the
 * store on every call, so store edits show at once. Both wrap their results in a FeatureCollection
 * that echoes the query, and failures come back as a one-field message with 401, 404 or 422.
 */
#include "geocoding_api.h"

#include "service.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace fake {

namespace {

// Store keys: the key a request must carry, and the features the service knows. Each feature is
// answered as stored, less the "names" it is also found by.
const QString kAccessToken = QStringLiteral("geocoding_access_token");
const QString kFeatures = QStringLiteral("geocoding_features");
const QString kNames = QStringLiteral("names");
const QString kSuffix = QStringLiteral(".json");
// How far from a feature's centre, in degrees, a position still counts as that feature.
constexpr double kReverseReach = 0.5;

// Every error reply carries an explicit utf-8 content type along with its single "message" field.
Reply message(const QString& text, int status) {
    Reply reply = Reply::json(QJsonObject{{QStringLiteral("message"), text}}, status);
    reply.contentType = "application/json; charset=utf-8";
    return reply;
}

Reply featureCollection(const QJsonArray& features, const QJsonArray& query) {
    Reply reply = Reply::json(QJsonObject{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                          {QStringLiteral("query"), query},
                                          {QStringLiteral("features"), features}});
    reply.contentType = "application/json; charset=utf-8";
    return reply;
}

// Takes the feature by value, so the stored feature keeps its names for later searches.
QJsonObject answered(QJsonObject feature) {
    feature.remove(kNames);
    return feature;
}

// A whole number (1 and up); 0 when it is none.
int limitOf(const QUrlQuery& query) {
    // A missing or non-numeric "limit" fails toInt and gives 0, as do "0" and "-3", while "5"
    // gives 5; the caller turns 0 into a 422.
    bool ok = false;
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
    return ok && limit > 0 ? limit : 0;
}

class GeocodingApi {
public:
    explicit GeocodingApi(Service& service)
        : service_(service) {}

    Reply places(const Call& call) {
        const QString key = service_.store().value(kAccessToken).toString();
        const QString given =
            call.request.query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
        // A missing token is told apart from a wrong one. When the store holds no key, every given
        // token is rejected with 401.
        if (given.isEmpty())
            return message(QStringLiteral("Not Authorized - No Token"), 401);
        if (key.isEmpty() || given != key)
            return message(QStringLiteral("Not Authorized - Invalid Token"), 401);
        // The router's <item> capture: "paris.json" becomes "paris", and "69.2,34.5.json" becomes
        // "69.2,34.5". An item without the suffix is a 404 before the limit is looked at.
        QString item = call.args.first();
        if (!item.endsWith(kSuffix))
            return message(QStringLiteral("Not Found"), 404);
        item.chop(kSuffix.size());
        // The limit is checked before the split, so a reverse lookup needs it too, even though it
        // returns at most one feature.
        const int limit = limitOf(call.request.query);
        if (limit == 0)
            return message(QStringLiteral("limit must be a whole number from 1"), 422);
        if (const auto position = positionIn(item))
            return reverse(position->first, position->second, limit);
        return search(item, limit);
    }

private:
    // "lng,lat" when the item is two numbers in range.
    static std::optional<std::pair<double, double>> positionIn(const QString& item) {
        // "69.17,34.52" gives lng 69.17 and lat 34.52. "1,2,3", "abc,5" or "200,10" (lng over 180)
        // give nullopt, and the item is then searched as text.
        const QStringList parts = item.split(QLatin1Char(','));
        if (parts.size() != 2)
            return std::nullopt;
        bool lngOk = false;
        bool latOk = false;
        const double lng = parts[0].toDouble(&lngOk);
        const double lat = parts[1].toDouble(&latOk);
        if (!lngOk || !latOk || std::abs(lng) > 180.0 || std::abs(lat) > 90.0)
            return std::nullopt;
        return std::pair{lng, lat};
    }

    QJsonArray features() { return service_.store().value(kFeatures).toArray(); }

    // The feature whose centre is nearest, within reach.
    Reply reverse(double lng, double lat, int limit) {
        QJsonObject nearest;
        // The first feature within reach beats the starting value. The strict < keeps the earlier
        // feature of two at equal distance.
        double best = std::numeric_limits<double>::max();
        for (const auto& value : features()) {
            const QJsonObject feature = value.toObject();
            const QJsonArray center = feature.value(QStringLiteral("center")).toArray();
            // Plain Euclidean distance in degrees. A feature without "center" reads as (0,0),
            // because out-of-range array entries give 0. With centre (69.2,34.5) and query
            // (69.5,34.9), the distance is hypot(0.3,0.4) = 0.5, which is still within reach.
            const double distance = std::hypot(center.at(0).toDouble() - lng, center.at(1).toDouble() - lat);
            if (distance <= kReverseReach && distance < best) {
                best = distance;
                nearest = feature;
            }
        }
        QJsonArray found;
        if (!nearest.isEmpty() && limit > 0)
            found.append(answered(nearest));
        return featureCollection(found, QJsonArray{lng, lat});
    }

    // Features one of whose names holds the text, case aside, in the store's order.
    Reply search(const QString& text, int limit) {
        // The text is trimmed only for matching, and the echoed query keeps it as sent. A blank
        // text breaks at the first feature and gives an empty collection.
        const QString wanted = text.trimmed();
        QJsonArray found;
        for (const auto& value : features()) {
            if (found.size() >= limit || wanted.isEmpty())
                break;
            const QJsonObject feature = value.toObject();
            // The break after a hit adds a feature once, even when several of its names match.
            for (const auto& name : feature.value(kNames).toArray()) {
                if (name.toString().contains(wanted, Qt::CaseInsensitive)) {
                    found.append(answered(feature));
                    break;
                }
            }
        }
        return featureCollection(found, QJsonArray{text});
    }

    Service& service_;
};

} // namespace

void addGeocodingRoutes(Service& service) {
    // The route's lambda holds the shared pointer, which keeps the api alive with the route. The
    // api keeps only a reference to the service, so the service must outlive the handler.
    auto api = std::make_shared<GeocodingApi>(service);
    service.router().add("GET", QStringLiteral("/geocoding/v5/mapbox.places/<item>"),
                         [api](const Call& c) { return api->places(c); });
}

} // namespace fake
