/*
 * Sends the address and an external-application mode over the launcher's method channel, then
 * awaits the platform's answer as a boolean.
 */
#include "presentation/utils/url_launcher.h"

#include <kit/core/engine/channels.h>

namespace orvane {

QCoro::Task<bool> UrlLauncher::launch(QUrl url) {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    arguments.insert(QStringLiteral("mode"), QStringLiteral("externalApplication"));
    const kit::MethodChannel channel(kChannel);
    const QVariant answer = co_await channel.invokeMethod(QStringLiteral("launch"), arguments);
    // An empty answer reads as false.
    co_return answer.toBool();
}

} // namespace orvane
