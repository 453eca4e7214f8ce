#include "kit/core/support/phone_number.h"

#include <QLocale>
#include <QThreadPool>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <set>

namespace kit {

namespace {

using i18n::phonenumbers::PhoneNumberUtil;

const PhoneNumberUtil& util() {
    return *PhoneNumberUtil::GetInstance();
}

bool parse(const QString& isoCode, const QString& national, i18n::phonenumbers::PhoneNumber* out) {
    if (national.trimmed().isEmpty() || isoCode.isEmpty())
        return false;
    return util().Parse(national.toStdString(), isoCode.toUpper().toStdString(), out) ==
           PhoneNumberUtil::NO_PARSING_ERROR;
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
        std::set<std::string> regions;
        util().GetSupportedRegions(&regions);
        QList<PhoneCountry> out;
        for (const auto& region : regions) {
            const QString iso = QString::fromStdString(region);
            const QLocale::Territory territory = QLocale::codeToTerritory(iso);
            const QString name =
                territory == QLocale::AnyTerritory ? iso : QLocale::territoryToString(territory);
            out.append({iso, u'+' + QString::number(util().GetCountryCodeForRegion(region)), name});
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
    std::string region;
    util().GetRegionCodeForCountryCode(code, &region);
    return countryForIsoCode(QString::fromStdString(region));
}

PhoneCountry PhoneNumbers::countryForIsoCode(const QString& isoCode) {
    for (const auto& country : countries()) {
        if (country.isoCode.compare(isoCode, Qt::CaseInsensitive) == 0)
            return country;
    }
    return {};
}

bool PhoneNumbers::isValidMobile(const QString& isoCode, const QString& national) {
    i18n::phonenumbers::PhoneNumber parsed;
    if (!parse(isoCode, national, &parsed))
        return false;
    if (!util().IsValidNumberForRegion(parsed, isoCode.toUpper().toStdString()))
        return false;
    const auto type = util().GetNumberType(parsed);
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

QString PhoneNumbers::formatInternational(const QString& isoCode, const QString& national) {
    i18n::phonenumbers::PhoneNumber parsed;
    if (!parse(isoCode, national, &parsed))
        return {};
    std::string formatted;
    util().Format(parsed, PhoneNumberUtil::INTERNATIONAL, &formatted);
    return QString::fromStdString(formatted);
}

} // namespace kit
