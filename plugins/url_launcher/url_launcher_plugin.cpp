/*
 * Answers canLaunch and launch by parsing the url argument strictly and filtering it through
 * isAllowed; launch then hands an allowed address to the desktop.
 */
#include "url_launcher_plugin.h"

#include <kit/core/engine/messenger.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QDesktopServices>

namespace url_launcher {

bool UrlLauncherPlugin::isAllowed(const QUrl& url) {
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto"), QStringLiteral("tel"), QStringLiteral("sms")};
    if (!url.isValid() || url.isRelative() || !schemes.contains(url.scheme()))
        return false;
    // A web address without a host would open nothing useful, or a local path.
    return !url.scheme().startsWith(QLatin1String("http")) || !url.host().isEmpty();
}

QVariant UrlLauncherPlugin::handle(const QString& method, const QVariant& arguments) {
    // A missing url gives an empty text, which QUrl treats as invalid, so canLaunch answers false
    // and launch fails with argument-error.
    const QString text = arguments.toMap().value(QStringLiteral("url")).toString();
    const QUrl url(text, QUrl::StrictMode);
    if (method == QLatin1String("canLaunch"))
        return isAllowed(url);
    if (method == QLatin1String("launch")) {
        if (!isAllowed(url))
            throw kit::ChannelError(QStringLiteral("argument-error"),
                                    QStringLiteral("cannot open this kind of address: %1").arg(url.scheme()));
        // An allowed address the desktop cannot open gives false, not an error.
        return QDesktopServices::openUrl(url);
    }
    throw kit::ChannelError(kit::kNotImplemented, method);
}

} // namespace url_launcher

void UrlLauncherPluginRegister(kit::PluginRegistrar* registrar) {
    registrar->messenger()->setMethodHandler(
        url_launcher::UrlLauncherPlugin::kChannel,
        [](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
            co_return url_launcher::UrlLauncherPlugin::handle(method, args);
        });
}

void UrlLauncherPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    UrlLauncherPluginRegister(kit::registrarFrom(registrar));
}
