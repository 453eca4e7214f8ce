#pragma once

#include <QString>

namespace orvane {

// What the phone step found: an account to sign in to, or a number to register.
enum class AuthType { newUser, existUser };

namespace AuthTypeExtension {

// Exactly "new_user" or "existing_user"; any other text throws std::invalid_argument
// "Unknown AuthType: <text>".
AuthType fromString(const QString& text);
QString wireName(AuthType type);

} // namespace AuthTypeExtension
} // namespace orvane
