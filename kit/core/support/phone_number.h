#pragma once

#include <QList>
#include <QString>

namespace kit {

// A country the phone field offers.
struct PhoneCountry {
    QString isoCode;  // "AF"
    QString dialCode; // "+93"
    QString name;     // English name
    bool operator==(const PhoneCountry&) const = default;
};

// A number as the phone field holds it: the chosen country and the national part as typed.
struct PhoneNumber {
    QString isoCode;
    QString dialCode;
    QString number;
    // The dial code followed by the national digits ("+93701234567").
    QString completeNumber() const;
    bool operator==(const PhoneNumber&) const = default;
};

// Phone-number rules of every country, from the phone-number library.
class PhoneNumbers {
public:
    // Every supported country, sorted by name.
    static const QList<PhoneCountry>& countries();
    // Reads the library's metadata and builds the country list on a pool thread: they take some
    // milliseconds, which a phone field's first use then finds done (or waits for the rest of).
    static void prepareInBackground();
    // The country of a dial code ("+93"), or of an ISO code ("AF"); an empty country when unknown.
    static PhoneCountry countryForDialCode(const QString& dialCode);
    static PhoneCountry countryForIsoCode(const QString& isoCode);
    // Whether national is a valid mobile number of the country (fixed-or-mobile counts as mobile).
    static bool isValidMobile(const QString& isoCode, const QString& national);
    // The international format ("+93 70 123 4567"), or an empty text when it does not parse.
    static QString formatInternational(const QString& isoCode, const QString& national);
};

} // namespace kit
