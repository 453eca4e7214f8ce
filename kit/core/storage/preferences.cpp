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
    // QSettings keeps its first error for good, the one met when it was made included: one made
    // while the file was out of reach is made again, so that a write that lands says so.
    if (settings_->status() != QSettings::NoError)
        renew();
    settings_->setValue(key, value);
    settings_->sync();
    if (settings_->status() != QSettings::NoError) {
        const QString fileName = settings_->fileName();
        renew(); // reads what the file holds, without the value that did not land
        throw PreferencesError("preferences could not be written: " + fileName.toStdString());
    }
}

void Preferences::renew() {
    const QString fileName = settings_->fileName();
    settings_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

QString Preferences::fileName() const {
    return settings_ ? settings_->fileName() : path_;
}

} // namespace kit
