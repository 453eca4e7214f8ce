#include "infrastructure/repositories/repo_map_impl.h"

#include "config/settings.h"
#include "domain/app_exception.h"
#include "infrastructure/repositories/place_answers.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/prefs_service.h"
#include "presentation/resources/app_string.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/core/support/dotenv.h>
#include <kit/core/support/error_text.h>

#include <QDebug>

namespace orvane {

namespace {

const QString kPlacesPath = QStringLiteral("/geocoding/v5/mapbox.places/");
const QString kKeyName = QStringLiteral("MAPBOX_PK");

// The key travels in the address; whatever is logged is cleared of it first.
QString redacted(QString text, const QString& key) {
    if (!key.isEmpty())
        text.replace(key, QStringLiteral("***"));
    return text;
}

// A failed answer's body for the log: its first few hundred characters, cleared of the key before
// the cut, so that the cut cannot leave a piece of it.
QString loggedBody(const QByteArray& body, const QString& key) {
    constexpr qsizetype kMostChars = 300;
    const QString text = redacted(QString::fromUtf8(body), key);
    if (text.size() <= kMostChars)
        return text;
    const qsizetype cut = text.at(kMostChars - 1).isHighSurrogate() ? kMostChars - 1 : kMostChars;
    return text.left(cut) + QStringLiteral("… (%1 bytes)").arg(body.size());
}

QByteArray contentType(const kit::http::PlainResponse& response) {
    return response.headers.value("Content-Type").value_or(QByteArray());
}

// Logs at error level, cleared of the key, and fails with the search-failed text.
[[noreturn]] void failSearch(const QString& message, const QString& detail, const QString& key) {
    LoggerService::instance().error(redacted(message, key), redacted(detail, key));
    throw AppException(AppStrings::errorMapSearchFailed());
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
                           .arg(loggedBody(response.body, key)),
                       {}, key);
        }
        PlaceInfo place =
            placeanswers::readReversePlace(placeanswers::parseBody(response.body, contentType(response)));
        place.lat = latitude;
        place.lng = longitude;
        // Written before the place is handed back, so that whoever goes on from it reads them.
        // The place was found: a store that cannot write does not make the search fail.
        try {
            auto& prefs = PrefsService::instance();
            prefs.setString(PrefsService::kGeoHash, geohash_.encode(latitude, longitude));
            prefs.setString(PrefsService::kCity, place.city.toLower());
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("The place could not be kept in the preferences: ") +
                                        QString::fromUtf8(e.what());
        }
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
        co_return placeanswers::readSearchPlace(placeanswers::parseBody(response.body, contentType(response)),
                                                query);
    } catch (const AppException&) {
        throw;
    } catch (...) {
        failSearch(QStringLiteral("Place search failed"), kit::errorText(std::current_exception()), key);
    }
}

} // namespace orvane
