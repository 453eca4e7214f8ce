#pragma once

#include <QString>

namespace kit {

// The standard geohash: longitude and latitude bits interleaved (longitude first), five bits to a
// character of the base-32 alphabet "0123456789bcdefghjkmnpqrstuvwxyz". Twelve characters hold 30
// bits of each. A value on a cell's lower edge belongs to the upper half, as everywhere else.
class GeohashEncoder {
public:
    static constexpr int kDefaultPrecision = 12;

    // Latitudes and longitudes outside -90..90 and -180..180 are clamped to the edge; a precision
    // below 1 gives an empty text.
    QString encode(double latitude, double longitude, int precision = kDefaultPrecision) const;
};

} // namespace kit
