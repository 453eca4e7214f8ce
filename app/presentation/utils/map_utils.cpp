/*
 * Builds a web-map search address for a position and asks the platform to open it. A missing
 * position or a failed launch becomes an error bar on the calling view. Coordinates go through
 * shortestDecimal, so the query carries ASCII digits in any locale.
 */
#include "presentation/utils/map_utils.h"

#include "config/settings.h"
#include "presentation/resources/app_string.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/snack_bar_helper.h"
#include "presentation/utils/url_launcher.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace orvane {

namespace {

// A form component: letters, digits and "-._~" stay, a blank is "+", the rest is %-encoded UTF-8.
QString formComponent(const QString& text) {
    // '+' is in the set to encode, so a literal plus becomes %2B before blanks turn into '+', and
    // the two cannot be confused.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "-._~", "+").replace("%20", "+"));
}

// Tries to open the address; false when the platform did not or could not.
QCoro::Task<bool> tryLaunch(QUrl url) {
    try {
        co_return co_await UrlLauncher::launch(std::move(url));
    } catch (const std::exception&) {
        co_return false;
    }
}

} // namespace

QUrl MapUtils::webMapAddress(double latitude, double longitude) {
    const QString query = QStringLiteral("api=") + formComponent(QStringLiteral("1")) +
                          QStringLiteral("&query=") +
                          formComponent(Formatting::shortestDecimal(latitude) + QLatin1Char(',') +
                                        Formatting::shortestDecimal(longitude));
    return QUrl(QStringLiteral("https://") + settings::webMapHost() + QStringLiteral("/maps/search/?") +
                    query,
                QUrl::StrictMode);
}

QCoro::Task<> MapUtils::openLocationInMap(QList<double> coordinates, QWidget* context) {
    // The view may be destroyed while the launch is awaited. The QPointer turns null then, so no
    // error is shown on a destroyed widget.
    QPointer<QWidget> view(context);
    if (coordinates.size() < 2) {
        if (view)
            SnackBarHelper::showError(view, AppStrings::errorMapCoordinatesNotAvailable());
        co_return;
    }
    const bool opened = co_await tryLaunch(webMapAddress(coordinates.at(0), coordinates.at(1)));
    if (!opened && view)
        SnackBarHelper::showError(view, AppStrings::errorMapUnableToOpen());
}

} // namespace orvane
