/*
 * Parses the address in strict mode and throws before any launch when it is malformed or relative;
 * the launch's own result is awaited and dropped.
 */
#include "presentation/utils/open_webpage.h"

#include "presentation/utils/url_launcher.h"

#include <QUrl>

namespace orvane {

QCoro::Task<> openWebpage(QString address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        throw InvalidAddressError("not an absolute address: " + address.toStdString());
    co_await UrlLauncher::launch(url);
}

} // namespace orvane
