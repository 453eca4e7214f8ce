/*
 * Prepares channel text for the app and for log lines. It decodes a text frame into JSON or an
 * error text, renders any JSON value as a one-line summary of bounded size, and masks the query
 * values and password of the channel address inside error texts. The summary uses scalarText for
 * strings, numbers, flags and null, and memberText for anything one level down.
 */
#include "infrastructure/services/socket_codec.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <string>

namespace orvane {

namespace {

// A string is cut after 48 bytes, and at most 6 members of a list or object are shown.
constexpr std::size_t kTextShown = 48;
constexpr std::size_t kMembersShown = 6;

std::string scalarText(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= kTextShown)
            return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const std::string cut = nlohmann::json(text.substr(0, kTextShown))
                                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // The dumped cut ends in a closing quote. Dropping that quote and appending ...\" turns a
        // 60-byte text into its first 48 bytes followed by ..." inside the quotes.
        return cut.substr(0, cut.size() - 1) + "...\"";
    }
    return value.dump(); // a number, a flag or null: flat
}

// A member one level down: a scalar as such, a list or an object by its kind alone.
std::string memberText(const nlohmann::json& value) {
    if (value.is_array())
        return value.empty() ? "[]" : "[...]";
    if (value.is_object())
        return value.empty() ? "{}" : "{...}";
    return scalarText(value);
}

} // namespace

QString shortJson(const nlohmann::json& value) {
    if (!value.is_structured())
        return QString::fromStdString(scalarText(value));
    std::string out(1, value.is_array() ? '[' : '{');
    std::size_t shown = 0;
    // Stops after kMembersShown members, however large the value is.
    for (auto it = value.begin(); it != value.end() && shown < kMembersShown; ++it, ++shown) {
        if (shown > 0)
            out += ',';
        if (value.is_object())
            out += scalarText(nlohmann::json(it.key())) + ':';
        out += memberText(*it);
    }
    // For an object of 10 members, six are shown, then ",...}" and " (10 members)". A value of six
    // or fewer members gets neither.
    if (shown < value.size())
        out += ",...";
    out += value.is_array() ? ']' : '}';
    if (shown < value.size())
        out += " (" + std::to_string(value.size()) + (value.is_array() ? " elements)" : " members)");
    return QString::fromStdString(out);
}

DecodedFrame decodeTextFrame(const QString& text) {
    DecodedFrame frame;
    try {
        frame.value = nlohmann::json::parse(text.toStdString());
    } catch (const nlohmann::json::exception& e) {
        // The frame keeps the default null value, and ok() is false because error is set.
        frame.error = QStringLiteral("Failed to parse WebSocket message: ") + QString::fromUtf8(e.what());
    }
    return frame;
}

QString hideUrlSecrets(QString text, const QString& url) {
    if (url.isEmpty())
        return text;
    static const QString kHidden = QStringLiteral("***");
    const QUrl parsed(url);
    QStringList secrets;
    const auto items = QUrlQuery(parsed).queryItems(QUrl::FullyEncoded);
    for (const auto& item : items) {
        // Each value is added both as it appears in the encoded URL and percent-decoded. For
        // token=a%2Bb, both "a%2Bb" and "a+b" are hidden.
        secrets << item.second << QUrl::fromPercentEncoding(item.second.toUtf8());
    }
    secrets << parsed.password(QUrl::FullyEncoded) << parsed.password(QUrl::FullyDecoded);
    // Longest first, so that a secret holding another is hidden whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Empty entries come from query items without a value and from an address without a password.
    // They are skipped so that only real text is replaced.
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            text.replace(secret, kHidden);
    }
    return text;
}

} // namespace orvane
