#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace orvane::settings {

// A deployment setting: the environment variable of the same name when set, else the value the
// build was configured with. Unknown names give an empty text.
QString value(const char* name);

inline QString pushApiKey() {
    return value("ORVANE_PUSH_API_KEY");
}
inline QString pushAppId() {
    return value("ORVANE_PUSH_APP_ID");
}
inline QString pushSenderId() {
    return value("ORVANE_PUSH_SENDER_ID");
}
inline QString pushProjectId() {
    return value("ORVANE_PUSH_PROJECT_ID");
}
inline QString pushAuthDomain() {
    return value("ORVANE_PUSH_AUTH_DOMAIN");
}
inline QString pushStorageBucket() {
    return value("ORVANE_PUSH_STORAGE_BUCKET");
}
inline QString pushMeasurementId() {
    return value("ORVANE_PUSH_MEASUREMENT_ID");
}
// The geocoding service's scheme and host (and port), without a path: the data set's path follows.
inline QString geocodingUrl() {
    return value("ORVANE_GEOCODING_URL");
}
inline QString webMapHost() {
    return value("ORVANE_WEB_MAP_HOST");
}
// The maker's pages are this address followed by "/privacy", "/terms", "/support" or "/about".
inline QString makerSiteUrl() {
    return value("ORVANE_MAKER_SITE_URL");
}
inline QString chatLinkUrl() {
    return value("ORVANE_CHAT_LINK_URL");
}

namespace detail {
const std::vector<std::pair<const char*, const char*>>& defaults();
}

} // namespace orvane::settings
