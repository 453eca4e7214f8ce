#pragma once

namespace fake {

class Service;

// The geocoding service's version 5 places data set: the reverse lookup of a position and the
// forward search of a text, each behind the access key of the fixture.
void addGeocodingRoutes(Service& service);

} // namespace fake
