#pragma once

#include <QString>

namespace orvane {

// "0701234567" -> "070*****67": the first three and last two characters stay. A text too short to
// mask gives the literal placeholder "phone number".
QString secureFormatPhone(const QString& phoneNumber);

} // namespace orvane
