/*
 * Keeps three leading and two trailing characters: "12345" shows no star, and four characters give
 * the placeholder.
 */
#include "presentation/utils/secure_format_phone.h"

namespace orvane {

QString secureFormatPhone(const QString& phoneNumber) {
    if (phoneNumber.size() < 5)
        return QStringLiteral("phone number");
    return phoneNumber.left(3) + QString(phoneNumber.size() - 5, QLatin1Char('*')) + phoneNumber.right(2);
}

} // namespace orvane
