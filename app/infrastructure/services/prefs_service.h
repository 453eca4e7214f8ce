#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Plain preferences: the chosen language and the last geocoded place. `init` must run before the
// first read or write; both throw kit::PreferencesError otherwise.
class PrefsService {
public:
    static inline const QString kLanguageCode = QStringLiteral("language_code");
    static inline const QString kGeoHash = QStringLiteral("geoHash");
    static inline const QString kCity = QStringLiteral("city");

    static PrefsService& instance();
    void init();
    std::optional<QString> getString(const QString& key) const;
    void setString(const QString& key, const QString& value);

private:
    PrefsService() = default;
    bool loaded_ = false;
};

} // namespace orvane
