#pragma once

#include <kit/core/engine/messenger.h>

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace testsupport {

// A messenger, current while the fixture lives, whose channels answer from a script and record
// every call as "channel method arguments" (arguments as compact JSON-like text).
class FakeChannels {
public:
    FakeChannels() { kit::Messenger::setCurrent(&messenger); }
    ~FakeChannels() { kit::Messenger::setCurrent(nullptr); }
    FakeChannels(const FakeChannels&) = delete;
    FakeChannels& operator=(const FakeChannels&) = delete;

    // The method answers with value.
    void answer(const QString& channel, const QString& method, const QVariant& value) {
        serve(channel);
        script_[channel + QLatin1Char(' ') + method] = Reply{value, {}};
    }
    // The method fails with a ChannelError of this code.
    void fail(const QString& channel, const QString& method, const QString& code = QStringLiteral("failed")) {
        serve(channel);
        script_[channel + QLatin1Char(' ') + method] = Reply{{}, code};
    }

    kit::Messenger messenger;
    QStringList calls;
    QList<QVariant> arguments;

private:
    struct Reply {
        QVariant value;
        QString errorCode;
    };

    void serve(const QString& channel) {
        if (messenger.hasMethodHandler(channel))
            return;
        messenger.setMethodHandler(
            channel, [this, channel](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                calls << channel + QLatin1Char(' ') + method;
                arguments << args;
                const auto it = script_.constFind(channel + QLatin1Char(' ') + method);
                if (it == script_.constEnd())
                    throw kit::ChannelError(kit::kNotImplemented, method);
                if (!it->errorCode.isEmpty())
                    throw kit::ChannelError(it->errorCode, QStringLiteral("scripted failure"));
                co_return it->value;
            });
    }

    QHash<QString, Reply> script_;
};

} // namespace testsupport
