#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kit {

class LocalizationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A locale as the translation files name it: language and country code ("fa-AF").
struct AppLocale {
    QString languageCode;
    QString countryCode;
    QString tag() const { return countryCode.isEmpty() ? languageCode : languageCode + u'-' + countryCode; }
    bool operator==(const AppLocale&) const = default;
    static AppLocale fromTag(const QString& tag); // accepts "fa-AF" and "fa_AF"
    bool isRightToLeft() const;
};

struct LocalizationConfig {
    QList<AppLocale> supportedLocales;
    AppLocale startLocale;
    AppLocale fallbackLocale;
    QString path;           // folder of <language>-<country>.json files
    bool saveLocale = true; // keep the chosen locale under "locale" in the preferences
    bool useFallbackTranslations = false;
    bool useOnlyLangCode = false;
};

// Flat JSON translation tables, one per locale, with "{}" positional arguments.
class Localization : public QObject {
    Q_OBJECT
public:
    static Localization& instance();
    static inline const QString kSavedLocaleKey = QStringLiteral("locale");

    // Loads the saved (or the start) locale's table. Throws LocalizationError when the table cannot
    // be read.
    void init(const LocalizationConfig& config);
    bool isInitialized() const { return initialized_; }

    const LocalizationConfig& config() const { return config_; }
    const AppLocale& locale() const { return locale_; }
    // Loads the locale's table, saves the choice and announces it; the current locale changes
    // nothing. Throws on an unsupported locale or an unreadable table; the current locale then stays.
    void setLocale(const AppLocale& locale);

    // The text of key, or the key itself when the table has none; "{}" marks are filled with args
    // left to right in one pass.
    QString tr(const QString& key, const QStringList& args = {}) const;
    bool contains(const QString& key) const;
    // Grows with every load of the tables (init or a change of locale), so that a text kept by
    // its reader can tell that it is out of date.
    quint64 revision() const { return revision_; }

    static QString fill(const QString& text, const QStringList& args);
    static QHash<QString, QString> readTable(const QString& file);

signals:
    void localeChanged(const kit::AppLocale& locale);

private:
    QString fileFor(const AppLocale& locale) const;
    QHash<QString, QString> loadTableFor(const AppLocale& locale) const;
    void applyDirection() const;

    LocalizationConfig config_;
    AppLocale locale_;
    QHash<QString, QString> table_;
    QHash<QString, QString> fallbackTable_;
    bool initialized_ = false;
    quint64 revision_ = 0;
};

inline QString tr(const QString& key, const QStringList& args = {}) {
    return Localization::instance().tr(key, args);
}

} // namespace kit
