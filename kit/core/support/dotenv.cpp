/*
 * Parses key=value text into one process-wide map that lives for the whole run. load() reads a
 * file and checks it first, loadFromText() parses the text and replaces the map, and get(),
 * contains() and env() only read it. Nothing is merged, so the last load wins.
 */
#include "kit/core/support/dotenv.h"

#include <QFile>

namespace kit {

namespace {
// A function-local static, so the map is built on first use, whichever DotEnv call comes first.
QHash<QString, QString>& store() {
    static QHash<QString, QString> map;
    return map;
}
} // namespace

QHash<QString, QString> parseDotEnv(const QString& text) {
    QHash<QString, QString> out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        // A line that starts with "=" has an empty key (eq is 0) and is skipped along with lines
        // that have no "=".
        if (eq <= 0)
            continue;
        QString key = trimmed.left(eq).trimmed();
        // "export " is seven characters, so "export KEY=v" gives the key "KEY".
        if (key.startsWith(QLatin1String("export ")))
            key = key.mid(7).trimmed();
        QString value = trimmed.mid(eq + 1).trimmed();
        // Only a pair that matches is removed: "\"a b\"" gives a b, but "\"a b'" stays as it is.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

void DotEnv::load(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw DotEnvError("environment file not found: " + path.toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw DotEnvError("environment file could not be read: " + path.toStdString());
    const QByteArray bytes = file.readAll();
    // A file of only spaces and line breaks counts as empty too, so it throws rather than clearing
    // the map.
    if (bytes.trimmed().isEmpty())
        throw DotEnvError("environment file is empty: " + path.toStdString());
    loadFromText(QString::fromUtf8(bytes));
}

void DotEnv::loadFromText(const QString& text) {
    // Assignment replaces every earlier entry, so a key missing from the new text is gone
    // afterwards.
    store() = parseDotEnv(text);
}

QString DotEnv::get(const QString& key) {
    return store().value(key);
}

bool DotEnv::contains(const QString& key) {
    return store().contains(key);
}

const QHash<QString, QString>& DotEnv::env() {
    return store();
}

} // namespace kit
