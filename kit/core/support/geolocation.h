#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

namespace kit {

enum class LocationPermission { denied, deniedForever, whileInUse, always, unableToDetermine };
enum class LocationAccuracy { lowest, low, medium, high, best };

struct Position {
    double latitude = 0.0;
    double longitude = 0.0;
    double accuracy = 0.0; // metres; 0 when unknown
    QDateTime timestamp;
};

// The platform's location layer, answered by the geolocation plug-in. Every call fails with
// ChannelError when nothing answers or no position source exists.
class Geolocation {
public:
    static inline const QString kChannel = QStringLiteral("orvane/geolocation");

    static QCoro::Task<LocationPermission> checkPermission();
    static QCoro::Task<LocationPermission> requestPermission();
    static QCoro::Task<bool> isLocationServiceEnabled();
    // Asks the user to turn the location service on; true when it is on afterwards.
    static QCoro::Task<bool> requestLocationService();
    // A distance filter in metres is sent along when above 0 (a source that follows the position
    // reports again only after that distance).
    static QCoro::Task<Position> currentPosition(LocationAccuracy accuracy, int distanceFilterMetres = 0);

    static QString wireName(LocationPermission permission);
    static QString wireName(LocationAccuracy accuracy);
};

} // namespace kit
