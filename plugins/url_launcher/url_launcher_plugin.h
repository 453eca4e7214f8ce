#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <QString>
#include <QUrl>
#include <QVariant>

namespace kit {
class PluginRegistrar;
}

namespace url_launcher {

// Opens addresses in the application the desktop associates with them: "canLaunch" and "launch"
// take {url}; each answers true or false. Only web, mail, telephone and text-message addresses
// are handed on, so that a text from outside can never open a local file or start a program
// through a custom scheme.
class UrlLauncherPlugin {
public:
    static inline const QString kChannel = QStringLiteral("orvane/url_launcher");
    static bool isAllowed(const QUrl& url);
    static QVariant handle(const QString& method, const QVariant& arguments);
};

} // namespace url_launcher

extern "C" __attribute__((visibility("default"))) void
UrlLauncherPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
UrlLauncherPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
