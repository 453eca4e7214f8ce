#include "kit/core/support/phone_number.h"

#include "kit/core/support/phone_number_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QThreadPool>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>

namespace kit {

namespace {

// The folder this library was loaded from: kit_phone lies beside it, in the bundle and in the
// build tree alike.
QString ownFolder() {
    static const char anchor = 0;
#ifdef Q_OS_WIN
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&anchor), &module) &&
        GetModuleFileNameW(module, path, MAX_PATH) > 0)
        return QFileInfo(QString::fromWCharArray(path)).absolutePath();
#else
    Dl_info info{};
    if (dladdr(&anchor, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    return {};
}

// Loaded once, from any thread; a bundle without it cannot check a phone number at all.
const PhoneRules& rules() {
    static const PhoneRules* loaded = [] {
        QLibrary library(QDir(ownFolder()).filePath(QStringLiteral("kit_phone")));
        using Entry = const PhoneRules* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("kit_phone_rules"));
        if (!entry)
            qFatal("the phone-number rules could not be loaded: %s", qPrintable(library.errorString()));
        return entry(); // the library stays loaded for the run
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
