#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

namespace orvane {

// The app's side of the URL launcher plug-in's channel.
class UrlLauncher {
public:
    static inline const QString kChannel = QStringLiteral("orvane/url_launcher");
    // True when the platform opened the address in an external application; a refusal or a
    // missing plug-in fails with kit::ChannelError.
    static QCoro::Task<bool> launch(QUrl url);
};

} // namespace orvane
