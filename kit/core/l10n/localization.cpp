/*
 * Holds the app's locale and its flat translation table, plus an optional fallback table, all read
 * from JSON files in the configured folder. init picks the saved locale if it is supported and the
 * start locale otherwise. setLocale swaps the tables, saves the choice and announces it. tr looks
 * in the current table, then the fallback, then uses the key itself. Every load raises revision_
 * and sets the layout direction.
 */
#include "kit/core/l10n/localization.h"

#include "kit/core/storage/preferences.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <exception>

#include <nlohmann/json.hpp>

namespace kit {

AppLocale AppLocale::fromTag(const QString& tag) {
    QString t = tag.trimmed();
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    // The tag is trimmed, "_" counts as "-", and it is split at the first dash: " fa_af " gives fa
    // and AF, "EN" gives en with no country, and "zh-hant-tw" gives zh and HANT-TW.
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {t.toLower(), {}};
    return {t.left(dash).toLower(), t.mid(dash + 1).toUpper()};
}

bool AppLocale::isRightToLeft() const {
    static const QStringList rtl{QStringLiteral("fa"), QStringLiteral("ps"), QStringLiteral("ar"),
                                 QStringLiteral("ur"), QStringLiteral("he")};
    // The language code must match exactly, so this expects the lowercase form that fromTag
    // produces.
    return rtl.contains(languageCode);
}

Localization& Localization::instance() {
    // A function-local static: built on the first call and shared by every later one.
    static Localization localization;
    return localization;
}

QHash<QString, QString> Localization::readTable(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw LocalizationError("translation file not found: " + file.toStdString());
    const QByteArray bytes = f.readAll();
    // With no callback and exceptions off, bad JSON gives a discarded value instead of throwing,
    // and the check below turns that into a LocalizationError.
    const auto json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw LocalizationError("translation file is not a JSON object: " + file.toStdString());
    QHash<QString, QString> table;
    table.reserve(qsizetype(json.size()));
    for (const auto& [key, value] : json.items()) {
        // Values that are not strings, such as numbers or nested objects, are skipped silently.
        if (value.is_string())
            table.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return table;
}

QString Localization::fileFor(const AppLocale& locale) const {
    // For the locale fa-AF this is "fa.json" when only the language code is used, and "fa-AF.json"
    // otherwise.
    const QString name = config_.useOnlyLangCode ? locale.languageCode : locale.tag();
    return QDir(config_.path).filePath(name + QStringLiteral(".json"));
}

QHash<QString, QString> Localization::loadTableFor(const AppLocale& locale) const {
    return readTable(fileFor(locale));
}

void Localization::init(const LocalizationConfig& config) {
    config_ = config;
    AppLocale chosen = config.startLocale;
    if (config.saveLocale) {
        Preferences& prefs = Preferences::shared();
        // The preferences are loaded before they are read, so a choice saved by an earlier run is
        // found.
        prefs.load();
        if (const auto saved = prefs.getString(kSavedLocaleKey)) {
            const AppLocale candidate = AppLocale::fromTag(*saved);
            // A saved tag outside the supported locales is ignored; the start locale is taken
            // without that check.
            if (config.supportedLocales.contains(candidate))
                chosen = candidate;
        }
    }
    // locale_ and initialized_ change only after both tables have loaded, so a failed first init
    // leaves isInitialized false.
    table_ = loadTableFor(chosen);
    // The fallback table is read only when fallbacks are on and the chosen locale is a different
    // one; otherwise it is left empty.
    fallbackTable_ = config.useFallbackTranslations && !(chosen == config.fallbackLocale)
                         ? loadTableFor(config.fallbackLocale)
                         : QHash<QString, QString>();
    locale_ = chosen;
    initialized_ = true;
    ++revision_;
    applyDirection();
}

void Localization::setLocale(const AppLocale& locale) {
    // The early return applies only after init, so a first call still loads the table.
    if (initialized_ && locale == locale_)
        return; // the texts shown are already this locale's
    if (!config_.supportedLocales.contains(locale))
        throw LocalizationError("unsupported locale: " + locale.tag().toStdString());
    table_ = loadTableFor(locale);
    if (config_.useFallbackTranslations && !(locale == config_.fallbackLocale))
        fallbackTable_ = loadTableFor(config_.fallbackLocale);
    locale_ = locale;
    ++revision_;
    std::exception_ptr saveFailure;
    if (config_.saveLocale) {
        try {
            Preferences::shared().setString(kSavedLocaleKey, locale.tag());
        } catch (...) {
            // The error is kept rather than let out, so the direction and the announcement still
            // happen and match the new table.
            saveFailure = std::current_exception();
        }
    }
    // The direction and the theme (which follows the announcement) always match the table in use;
    // a failed save is reported after them.
    applyDirection();
    emit localeChanged(locale_);
    if (saveFailure)
        std::rethrow_exception(saveFailure);
}

void Localization::applyDirection() const {
    // Only a QGuiApplication has a layout direction; under a plain QCoreApplication the call is
    // skipped.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(locale_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

bool Localization::contains(const QString& key) const {
    // Only the current table is checked, not the fallback one.
    return table_.contains(key);
}

QString Localization::tr(const QString& key, const QStringList& args) const {
    auto it = table_.constFind(key);
    if (it == table_.constEnd()) {
        it = fallbackTable_.constFind(key);
        if (it == fallbackTable_.constEnd())
            return fill(key, args);
    }
    return fill(*it, args);
}

// Each "{}" takes the next argument, left to right. Marks beyond the last argument stay as they
// are, extra arguments are ignored, and "{x}" is no mark. Example: "{} of {} {}" with 3 and 5
// gives "3 of 5 {}".
QString Localization::fill(const QString& text, const QStringList& args) {
    if (args.isEmpty())
        return text;
    QString out;
    // Allows about 16 characters for each argument, as a guess to save regrowing.
    out.reserve(text.size() + 16 * args.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (next < args.size() && text[i] == QLatin1Char('{') && i + 1 < text.size() &&
            text[i + 1] == QLatin1Char('}')) {
            out += args[next++];
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace kit
