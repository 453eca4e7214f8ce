#include "infrastructure/services/socket_codec.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace orvane {

DecodedFrame decodeTextFrame(const QString& text) {
    DecodedFrame frame;
    try {
        frame.value = nlohmann::json::parse(text.toStdString());
    } catch (const nlohmann::json::exception& e) {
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
        secrets << item.second << QUrl::fromPercentEncoding(item.second.toUtf8());
    }
    secrets << parsed.password(QUrl::FullyEncoded) << parsed.password(QUrl::FullyDecoded);
    // Longest first, so that a secret holding another is hidden whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : secrets) {
        if (!secret.isEmpty())
            text.replace(secret, kHidden);
    }
    return text;
}

} // namespace orvane
