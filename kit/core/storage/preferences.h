#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;

namespace kit {

class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's plain key-value preferences: one INI file in the user's configuration folder.
// Shared by the app's preferences service and the localization layer.
class Preferences {
public:
    static Preferences& shared();
    ~Preferences();

    // Opens the store; later calls do nothing. Throws PreferencesError when it cannot be read.
    void load();
    bool isLoaded() const { return settings_ != nullptr; }
    // Both throw PreferencesError before load, or when the store cannot be written.
    std::optional<QString> getString(const QString& key) const;
    void setString(const QString& key, const QString& value);
    QString fileName() const;

    // Points the shared store at another file (tests); unloads it.
    void useFile(const QString& path);

private:
    Preferences() = default;
    void requireLoaded() const;
    void renew();
    std::unique_ptr<QSettings> settings_;
    QString path_;
};

} // namespace kit
