/*
 * Answers phone-number questions with libphonenumber and exports them as one table of function
 * pointers through a C entry point, which callers resolve when loading the library at run time.
 * Parsing is shared. An empty number or region fails before the library is asked, and regions are
 * upper-cased to match its codes.
 */
#include "kit/core/support/phone_number_rules.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <set>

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

QList<kit::PhoneCountry> countries() {
    std::set<std::string> regions;
    util().GetSupportedRegions(&regions);
    QList<kit::PhoneCountry> out;
    for (const auto& region : regions) {
        const QString iso = QString::fromStdString(region);
        // For example, region AF with calling code 93 gives {"AF","+93"}. The name is left empty
        // for the caller to fill in.
        out.append({iso, u'+' + QString::number(util().GetCountryCodeForRegion(region)), QString()});
    }
    return out;
}

QString regionForCountryCode(int code) {
    std::string region;
    util().GetRegionCodeForCountryCode(code, &region);
    return QString::fromStdString(region);
}

bool isValidMobile(const QString& isoCode, const QString& national) {
    i18n::phonenumbers::PhoneNumber parsed;
    if (!parse(isoCode, national, &parsed))
        return false;
    // Parsing alone also accepts numbers written for another region; this check keeps only numbers
    // valid for the chosen one.
    if (!util().IsValidNumberForRegion(parsed, isoCode.toUpper().toStdString()))
        return false;
    const auto type = util().GetNumberType(parsed);
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

QString formatInternational(const QString& isoCode, const QString& national) {
    i18n::phonenumbers::PhoneNumber parsed;
    if (!parse(isoCode, national, &parsed))
        return {};
    std::string formatted;
    util().Format(parsed, PhoneNumberUtil::INTERNATIONAL, &formatted);
    return QString::fromStdString(formatted);
}

// A static table, so the pointer handed out stays valid while the library is loaded.
const kit::PhoneRules kRules{countries, regionForCountryCode, isValidMobile, formatInternational};

} // namespace

const kit::PhoneRules* kit_phone_rules() {
    return &kRules;
}
