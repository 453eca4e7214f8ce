#pragma once

#include "kit/core/support/phone_number.h"

#include <QtGlobal>

namespace kit {

// The phone-number library's answers, from kit_phone: a library of its own, loaded at the first
// use of PhoneNumbers (its pool-thread preparation, on the sign-in page's start), so that a start
// that shows no phone field does not load it and its dozen libraries before its first frame.
struct PhoneRules {
    // Every supported country, in no order.
    QList<PhoneCountry> (*countries)();
    // The main region of a country calling code ("AF" for 93), or an empty text.
    QString (*regionForCountryCode)(int code);
    bool (*isValidMobile)(const QString& isoCode, const QString& national);
    QString (*formatInternational)(const QString& isoCode, const QString& national);
};

} // namespace kit

extern "C" Q_DECL_EXPORT const kit::PhoneRules* kit_phone_rules();
