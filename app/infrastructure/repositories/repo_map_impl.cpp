#include "infrastructure/repositories/repo_map_impl.h"

#include "config/settings.h"
#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/prefs_service.h"
#include "presentation/resources/app_string.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/support/dotenv.h>
#include <kit/support/error_text.h>

#include <QStringDecoder>

namespace orvane {

namespace {

using nlohmann::json;

const QString kPlacesPath = QStringLiteral("/geocoding/v5/mapbox.places/");
const QString kKeyName = QStringLiteral("MAPBOX_PK");

// The key travels in the address; whatever is logged is cleared of it first.
QString redacted(QString text, const QString& key) {
    if (!key.isEmpty())
        text.replace(key, QStringLiteral("***"));
    return text;
}

// The charset parameter of a content type, lower-cased; empty when it names none.
QByteArray charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

// The body as text in the charset its content type names, else UTF-8, which is what JSON is
// written in: Latin-1 would turn every letter outside ASCII into two wrong ones.
QString bodyText(const kit::http::PlainResponse& response) {
    const QByteArray charset = charsetOf(response.headers.value("Content-Type").value_or(QByteArray()));
    if (charset.isEmpty())
        return QString::fromUtf8(response.body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw std::runtime_error("answer in an unknown charset: " + charset.toStdString());
    return decoder.decode(response.body);
}

json parseBody(const kit::http::PlainResponse& response) {
    const std::string text = bodyText(response).toStdString();
    json body = json::parse(text, nullptr, false);
    if (body.is_discarded())
        throw JsonReadError("the answer is no JSON");
    if (!body.is_object())
        throw JsonReadError(std::string("expected an object, got ") + body.type_name());
    return body;
}

// Logs at error level, cleared of the key, and fails with the search-failed text.
[[noreturn]] void failSearch(const QString& message, const QString& detail, const QString& key) {
    LoggerService::instance().error(redacted(message, key), redacted(detail, key));
    throw AppException(AppStrings::errorMapSearchFailed());
}

bool hasPrefix(const QString& id, const char* kind) {
    return id.startsWith(QLatin1String(kind));
}

// The context entries of a feature: absent gives none, otherwise a list of objects.
QList<const json*> contextOf(const json& feature) {
    QList<const json*> entries;
    if (const json* list = jsonread::optionalList(feature, "context")) {
        for (const auto& entry : *list) {
            if (!entry.is_object())
                throw JsonReadError(std::string("context: expected objects, got ") + entry.type_name());
            entries.append(&entry);
        }
    }
    return entries;
}

// The first feature of a non-empty "features" list; none when the list is absent or empty.
const json* firstFeature(const json& body) {
    const json* features = jsonread::optionalList(body, "features");
    if (!features || features->empty())
        return nullptr;
    const json& first = features->front();
    if (!first.is_object())
        throw JsonReadError(std::string("feature: expected an object, got ") + first.type_name());
    return &first;
}

// Reverse answer: the country and the region's names from the context, the region's English name
// as the city, else the feature's own name.
PlaceInfo readReversePlace(const json& body) {
    const json* feature = firstFeature(body);
    if (!feature)
        throw JsonReadError("no features in the answer");
    PlaceInfo place;
    place.address = jsonread::text(*feature, "place_name");
    for (const json* entry : contextOf(*feature)) {
        const QString id = jsonread::text(*entry, "id");
        if (hasPrefix(id, "country")) {
            place.country = jsonread::text(*entry, "text");
        } else if (hasPrefix(id, "region")) {
            place.state = jsonread::text(*entry, "text");
            place.city = jsonread::optionalText(*entry, "text_en").value_or(place.state);
        }
    }
    if (place.city.isEmpty()) {
        if (const auto text = jsonread::optionalText(*feature, "text"))
            place.city = *text;
    }
    return place;
}

// A coordinate of the feature's geometry: it must be a JSON real.
double coordinate(const json& coordinates, std::size_t index) {
    if (coordinates.size() <= index || !coordinates[index].is_number_float())
        throw JsonReadError("geometry: coordinates must be two reals");
    return coordinates[index].get<double>();
}

QString contextText(const json& entry) {
    const json* text = jsonread::field(entry, "text");
    if (!text || !text->is_string())
        throw JsonReadError("context: \"text\" must be text");
    return QString::fromStdString(text->get<std::string>());
}

bool listContains(const json& list, const char* value) {
    for (const auto& element : list) {
        if (element.is_string() && element.get<std::string>() == value)
            return true;
    }
    return false;
}

// Forward answer: the position of the first feature, the names of its context, else the names
// its own kind gives.
std::optional<PlaceInfo> readSearchPlace(const json& body, const QString& query) {
    const json* feature = firstFeature(body);
    if (!feature)
        return std::nullopt;
    const json* geometry = jsonread::field(*feature, "geometry");
    if (!geometry || !geometry->is_object())
        throw JsonReadError("feature: \"geometry\" must be an object");
    const json* coordinates = jsonread::field(*geometry, "coordinates");
    if (!coordinates || !coordinates->is_array())
        throw JsonReadError("geometry: \"coordinates\" must be a list");
    PlaceInfo place;
    place.lng = coordinate(*coordinates, 0);
    place.lat = coordinate(*coordinates, 1);
    for (const json* entry : contextOf(*feature)) {
        const QString id = jsonread::text(*entry, "id");
        if (hasPrefix(id, "country"))
            place.country = contextText(*entry);
        if (hasPrefix(id, "region"))
            place.state = contextText(*entry);
        if (hasPrefix(id, "place"))
            place.city = contextText(*entry);
    }
    if (place.city.isEmpty()) {
        if (const json* types = jsonread::optionalList(*feature, "place_type")) {
            const QString text = jsonread::text(*feature, "text");
            if (listContains(*types, "place"))
                place.city = text;
            if (listContains(*types, "region"))
                place.state = text;
            if (listContains(*types, "country"))
                place.country = text;
        }
    }
    place.address = jsonread::optionalText(*feature, "place_name").value_or(query);
    return place;
}

} // namespace

QString RepoMapImpl::searchSegment(const QString& text) {
    // Sub-delimiters, ":" and "@" may stand in a path as typed; ";" is left out of them, since some
    // servers cut a path segment there.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!$&'()*+,=:@"));
}

QUrl RepoMapImpl::placesUrl(const QString& item, const QList<std::pair<QString, QString>>& query) {
    QString address = settings::geocodingUrl();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address += kPlacesPath + item;
    QChar separator = QLatin1Char('?');
    for (const auto& [name, value] : query) {
        address += separator + QString::fromLatin1(QUrl::toPercentEncoding(name)) + QLatin1Char('=') +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
        separator = QLatin1Char('&');
    }
    return QUrl(address, QUrl::StrictMode);
}

QCoro::Task<PlaceInfo> RepoMapImpl::fetchPlace(double latitude, double longitude) {
    const QString key = kit::DotEnv::get(kKeyName);
    try {
        if (key.isEmpty())
            throw std::runtime_error("MAPBOX_PK is missing from the environment file");
        const QString item = Formatting::shortestDecimal(longitude) + QLatin1Char(',') +
                             Formatting::shortestDecimal(latitude) + QStringLiteral(".json");
        const QUrl url = placesUrl(item, {{QStringLiteral("access_token"), key},
                                          {QStringLiteral("limit"), QStringLiteral("1")},
                                          {QStringLiteral("language"), QStringLiteral("en")}});
        const auto response = co_await client_.get(url);
        if (response.status != 200) {
            failSearch(QStringLiteral("Mapbox API error: %1 - %2")
                           .arg(response.status)
                           .arg(QString::fromUtf8(response.body)),
                       {}, key);
        }
        PlaceInfo place = readReversePlace(parseBody(response));
        place.lat = latitude;
        place.lng = longitude;
        // Written before the place is handed back, so that whoever goes on from it reads them.
        auto& prefs = PrefsService::instance();
        prefs.setString(PrefsService::kGeoHash, geohash_.encode(latitude, longitude));
        prefs.setString(PrefsService::kCity, place.city.toLower());
        co_return place;
    } catch (const AppException&) {
        throw;
    } catch (...) {
        failSearch(QStringLiteral("Reverse geocoding failed"), kit::errorText(std::current_exception()), key);
    }
}

QCoro::Task<std::optional<PlaceInfo>> RepoMapImpl::searchPlace(QString query) {
    const QString key = kit::DotEnv::get(kKeyName);
    if (key.isEmpty()) {
        LoggerService::instance().error(
            QStringLiteral("Place search: MAPBOX_PK is missing from the environment file"));
        throw AppException(AppStrings::errorMapServiceUnavailable());
    }
    try {
        const QUrl url = placesUrl(searchSegment(query) + QStringLiteral(".json"),
                                   {{QStringLiteral("access_token"), key},
                                    {QStringLiteral("limit"), QStringLiteral("1")},
                                    {QStringLiteral("types"), QStringLiteral("place,address,region,country")},
                                    {QStringLiteral("autocomplete"), QStringLiteral("true")}});
        const auto response = co_await client_.get(url);
        if (response.status != 200) {
            // Never the address: it holds the key.
            failSearch(QStringLiteral("Mapbox API error: %1 %2")
                           .arg(response.status)
                           .arg(QString::fromUtf8(response.reasonPhrase)),
                       {}, key);
        }
        co_return readSearchPlace(parseBody(response), query);
    } catch (const AppException&) {
        throw;
    } catch (...) {
        failSearch(QStringLiteral("Place search failed"), kit::errorText(std::current_exception()), key);
    }
}

} // namespace orvane
