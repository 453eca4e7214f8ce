#pragma once

#include <QHash>
#include <QString>

#include <stdexcept>

namespace kit {

class DotEnvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// key=value lines. Blank lines, "#" comments and lines without "=" are skipped; keys and values
// are trimmed, one pair of matching quotes around a value is removed, and a CR before the line
// end never stays in a value.
QHash<QString, QString> parseDotEnv(const QString& text);

// The process-wide environment map loaded from the asset ".env".
class DotEnv {
public:
    // Throws DotEnvError when the file is missing, unreadable or holds nothing.
    static void load(const QString& path);
    static void loadFromText(const QString& text);
    static QString get(const QString& key); // empty when absent
    static bool contains(const QString& key);
    static const QHash<QString, QString>& env();
};

} // namespace kit
