#pragma once

#include "kit/core/engine/messenger.h"

#include <QPointer>

namespace kit {

// Serves a method channel with a plug-in object's handler. Once the object is gone the channel
// fails as one that nothing answers.
template <typename Plugin>
void servePluginChannel(Messenger* messenger, const QString& channel, Plugin* plugin,
                        QCoro::Task<QVariant> (Plugin::*handle)(QString, QVariant)) {
    QPointer<Plugin> alive(plugin);
    messenger->setMethodHandler(
        channel,
        [alive, handle, channel](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
            if (!alive)
                throw ChannelError(kMissingPlugin, QStringLiteral("the plug-in of %1 is gone").arg(channel));
            co_return co_await (alive.data()->*handle)(method, args);
        });
}

} // namespace kit
