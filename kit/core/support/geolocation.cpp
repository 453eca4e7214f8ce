/*
 * Speaks to the geolocation plug-in over one method channel. It maps enums to their wire texts and
 * checks every answer, throwing ChannelError "invalid_answer" when an answer is malformed.
 */
#include "kit/core/support/geolocation.h"

#include "kit/core/engine/channels.h"
#include "kit/core/support/wire_names.h"

#include <QVariantMap>

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

// Each enum value paired with its wire text. The same table serves both directions, wireName() and
// permissionFrom().
constexpr std::array kPermissions{
    std::pair{LocationPermission::denied, "denied"},
    std::pair{LocationPermission::deniedForever, "deniedForever"},
    std::pair{LocationPermission::whileInUse, "whileInUse"},
    std::pair{LocationPermission::always, "always"},
    std::pair{LocationPermission::unableToDetermine, "unableToDetermine"},
};
constexpr std::array kAccuracies{
    std::pair{LocationAccuracy::lowest, "lowest"}, std::pair{LocationAccuracy::low, "low"},
    std::pair{LocationAccuracy::medium, "medium"}, std::pair{LocationAccuracy::high, "high"},
    std::pair{LocationAccuracy::best, "best"},
};

// Each call builds a fresh channel on kChannel with no messenger given.
QCoro::Task<QVariant> call(const QString& method, const QVariant& arguments = {}) {
    co_return co_await MethodChannel(Geolocation::kChannel).invokeMethod(method, arguments);
}

// Any text outside the table, an empty one included, throws rather than falling back to a default.
LocationPermission permissionFrom(const QVariant& answer) {
    if (const auto permission = wireValueIn<LocationPermission>(kPermissions, answer.toString()))
        return *permission;
    throw ChannelError(u"invalid_answer"_s, u"not a location permission: %1"_s.arg(answer.toString()));
}

// Only a real Bool is accepted: the number 1 or the text "true" throws.
bool flagFrom(const QVariant& answer) {
    if (answer.typeId() != QMetaType::Bool)
        throw ChannelError(u"invalid_answer"_s, u"expected true or false"_s);
    return answer.toBool();
}

// A missing or non-numeric value fails through ok. NaN, infinity or a value beyond the limit also
// throws, so 90.5 for latitude or 181 for longitude fails.
double coordinate(const QVariantMap& map, const QString& key, double limit) {
    bool ok = false;
    const double v = map.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > limit)
        throw ChannelError(u"invalid_answer"_s, u"no valid %1 in the position"_s.arg(key));
    return v;
}

} // namespace

QString Geolocation::wireName(LocationPermission permission) {
    return wireNameIn(kPermissions, permission);
}

QString Geolocation::wireName(LocationAccuracy accuracy) {
    return wireNameIn(kAccuracies, accuracy);
}

QCoro::Task<LocationPermission> Geolocation::checkPermission() {
    co_return permissionFrom(co_await call(u"checkPermission"_s));
}

QCoro::Task<LocationPermission> Geolocation::requestPermission() {
    co_return permissionFrom(co_await call(u"requestPermission"_s));
}

QCoro::Task<bool> Geolocation::isLocationServiceEnabled() {
    co_return flagFrom(co_await call(u"isLocationServiceEnabled"_s));
}

QCoro::Task<bool> Geolocation::requestLocationService() {
    co_return flagFrom(co_await call(u"requestLocationService"_s));
}

QCoro::Task<Position> Geolocation::currentPosition(LocationAccuracy accuracy, int distanceFilterMetres) {
    QVariantMap arguments;
    arguments.insert(u"accuracy"_s, wireName(accuracy));
    // A filter of 0 or less leaves the key out, leaving the plug-in's own default in effect.
    if (distanceFilterMetres > 0)
        arguments.insert(u"distanceFilter"_s, distanceFilterMetres);
    const QVariantMap map = (co_await call(u"getCurrentPosition"_s, arguments)).toMap();
    Position position;
    position.latitude = coordinate(map, u"latitude"_s, 90.0);
    position.longitude = coordinate(map, u"longitude"_s, 180.0);
    // Unlike the coordinates, accuracy and timestamp are not checked: when absent they read as 0,
    // and the timestamp as the epoch start.
    position.accuracy = map.value(u"accuracy"_s).toDouble();
    // The milliseconds are read as UTC.
    position.timestamp = QDateTime::fromMSecsSinceEpoch(map.value(u"timestamp"_s).toLongLong(), Qt::UTC);
    co_return position;
}

} // namespace kit
