/*
 * Maps the phone step's two wire names to AuthType and back; the match is exact and
 * case-sensitive.
 */
#include "domain/enums/auth_type.h"

#include <stdexcept>

namespace orvane::AuthTypeExtension {

AuthType fromString(const QString& text) {
    if (text == QLatin1String("new_user"))
        return AuthType::newUser;
    if (text == QLatin1String("existing_user"))
        return AuthType::existUser;
    throw std::invalid_argument(("Unknown AuthType: " + text).toStdString());
}

QString wireName(AuthType type) {
    // Every value other than newUser gives "existing_user".
    return type == AuthType::newUser ? QStringLiteral("new_user") : QStringLiteral("existing_user");
}

} // namespace orvane::AuthTypeExtension
