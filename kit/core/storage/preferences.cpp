#include "kit/core/storage/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace kit {

Preferences& Preferences::shared() {
    static Preferences instance;
    return instance;
}

Preferences::~Preferences() = default;

void Preferences::useFile(const QString& path) {
    settings_.reset();
    path_ = path;
}

void Preferences::load() {
    if (settings_)
        return;
    QString path = path_;
    if (path.isEmpty()) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
        path = QDir(dir).filePath(QStringLiteral("preferences.ini"));
    }
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        throw PreferencesError("preferences could not be read: " + path.toStdString());
    settings_ = std::move(settings);
}

void Preferences::requireLoaded() const {
    if (!settings_)
        throw PreferencesError("preferences used before they were loaded");
}

std::optional<QString> Preferences::getString(const QString& key) const {
    requireLoaded();
    const QVariant value = settings_->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void Preferences::setString(const QString& key, const QString& value) {
    requireLoaded();
    settings_->setValue(key, value);
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        const QString fileName = settings_->fileName();
        // QSettings keeps its first error for good: a fresh one lets a later write succeed.
        settings_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
        throw PreferencesError("preferences could not be written: " + fileName.toStdString());
    }
}

QString Preferences::fileName() const {
    return settings_ ? settings_->fileName() : path_;
}

} // namespace kit
