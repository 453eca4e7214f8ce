#include "kit/core/support/phone_number.h"

#include "kit/core/support/module_entry.h"
#include "kit/core/support/phone_number_rules.h"

#include <QLocale>
#include <QThreadPool>

#include <algorithm>

namespace kit {

namespace {

// Loaded once, from any thread, from kit_phone beside this library; a bundle without it cannot
// check a phone number at all.
const PhoneRules& rules() {
    static const PhoneRules* loaded = [] {
        const ModuleEntry entry =
            loadModuleEntryBeside(reinterpret_cast<const void*>(&PhoneNumbers::countries),
                                  QStringLiteral("kit_phone"), "kit_phone_rules");
        if (!entry.function)
            qFatal("the phone-number rules could not be loaded: %s", qPrintable(entry.error));
        using Entry = const PhoneRules* (*)();
        return reinterpret_cast<Entry>(entry.function)(); // the library stays loaded for the run
    }();
    return *loaded;
}

} // namespace

QString PhoneNumber::completeNumber() const {
    QString digits;
    for (QChar c : number) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return dialCode + digits;
}

const QList<PhoneCountry>& PhoneNumbers::countries() {
    static const QList<PhoneCountry> list = [] {
        QList<PhoneCountry> out = rules().countries();
        for (PhoneCountry& country : out) {
            const QLocale::Territory territory = QLocale::codeToTerritory(country.isoCode);
            country.name =
                territory == QLocale::AnyTerritory ? country.isoCode : QLocale::territoryToString(territory);
        }
        std::sort(out.begin(), out.end(), [](const PhoneCountry& a, const PhoneCountry& b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        return out;
    }();
    return list;
}

void PhoneNumbers::prepareInBackground() {
    // Both the library's instance and the list are built once, safely from any thread.
    QThreadPool::globalInstance()->start([] { countries(); });
}

PhoneCountry PhoneNumbers::countryForDialCode(const QString& dialCode) {
    // Several countries share a dial code; the library's main country for it comes first.
    const QString digits = QString(dialCode).remove(u'+');
    bool ok = false;
    const int code = digits.toInt(&ok);
    if (!ok)
        return {};
    return countryForIsoCode(rules().regionForCountryCode(code));
}

PhoneCountry PhoneNumbers::countryForIsoCode(const QString& isoCode) {
    for (const auto& country : countries()) {
        if (country.isoCode.compare(isoCode, Qt::CaseInsensitive) == 0)
            return country;
    }
    return {};
}

bool PhoneNumbers::isValidMobile(const QString& isoCode, const QString& national) {
    return rules().isValidMobile(isoCode, national);
}

QString PhoneNumbers::formatInternational(const QString& isoCode, const QString& national) {
    return rules().formatInternational(isoCode, national);
}

} // namespace kit
