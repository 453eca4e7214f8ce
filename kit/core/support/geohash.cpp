/*
 * Encodes a position by halving the longitude and latitude ranges in turn. Each halving gives one
 * bit, and every five bits become one character.
 */
#include "kit/core/support/geohash.h"

#include <algorithm>

namespace kit {

namespace {

constexpr char kAlphabet[] = "0123456789bcdefghjkmnpqrstuvwxyz";

} // namespace

QString GeohashEncoder::encode(double latitude, double longitude, int precision) const {
    QString out;
    if (precision < 1)
        return out;
    out.reserve(precision);
    // Not-a-number falls to the lower edge: every comparison below is false.
    latitude = std::clamp(latitude, -90.0, 90.0);
    longitude = std::clamp(longitude, -180.0, 180.0);
    // The cells being narrowed: each bit halves the range of its own coordinate.
    double lat[2] = {-90.0, 90.0};
    double lng[2] = {-180.0, 180.0};
    bool evenBit = true; // even bits are longitude bits
    int bit = 0;
    int value = 0;
    while (out.size() < precision) {
        double* range = evenBit ? lng : lat;
        const double coordinate = evenBit ? longitude : latitude;
        const double mid = (range[0] + range[1]) / 2.0;
        value <<= 1;
        // Taking ">=" puts a value on the midpoint in the upper half. At (0, 0) the first
        // longitude and latitude bits are both 1, then three 0s follow, giving 11000 = 24, which
        // is 's'.
        if (coordinate >= mid) {
            value |= 1;
            range[0] = mid;
        } else {
            range[1] = mid;
        }
        evenBit = !evenBit;
        // The sixth bit starts a new character, so the bits keep alternating across character
        // boundaries.
        if (++bit == 5) {
            out.append(QLatin1Char(kAlphabet[value]));
            bit = 0;
            value = 0;
        }
    }
    return out;
}

} // namespace kit
