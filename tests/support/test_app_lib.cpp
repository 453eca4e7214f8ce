// A tiny app for the engine tests: its entry point reports the arguments it was started with on
// the "test/entry" channel and then shows a label.
#include <kit/core/engine/app_entry.h>
#include <kit/core/engine/channels.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/engine/view.h>

#include <QLabel>

namespace {
QCoro::Task<> report() {
    kit::MethodChannel channel(QStringLiteral("test/entry"));
    try {
        co_await channel.invokeMethod(QStringLiteral("started"),
                                      kit::Engine::current()->entrypointArguments());
    } catch (const kit::ChannelError&) {
    }
    kit::runApp(new QLabel(QStringLiteral("test app")));
}
} // namespace

KIT_APP_ENTRY(main) {
    report();
}
KIT_APP_ENTRY(other) {
    kit::runApp(new QLabel(QStringLiteral("other entry")));
}
