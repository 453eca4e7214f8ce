/*
 * Looks a setting up in the environment first, then in the build's defaults, by exact name.
 */
#include "config/settings.h"

#include <cstring>

namespace orvane::settings {

QString value(const char* name) {
    // A variable that is set but empty still wins over the default.
    if (qEnvironmentVariableIsSet(name))
        return qEnvironmentVariable(name);
    for (const auto& [key, fallback] : detail::defaults()) {
        if (std::strcmp(key, name) == 0)
            return QString::fromUtf8(fallback);
    }
    return {};
}

} // namespace orvane::settings
