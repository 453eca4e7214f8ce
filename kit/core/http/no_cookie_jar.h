#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace kit::http {

// A cookie jar that keeps nothing: the clients send only the headers they set themselves, so no
// cookie of one account goes out with the requests of the next one. Qt's own jar keeps every
// cookie for the run and sends it on every later request.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

} // namespace kit::http
