/*
 * Holds the app's root navigator key and the sign-out hook, and runs sign-out or navigation from
 * code outside the view tree, deferring to the next frame when no context exists yet.
 */
#include "presentation/router/navigator_key.h"

#include <kit/gui/engine/engine.h>

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <stdexcept>

namespace orvane {

namespace {

ContextSignOut& contextSignOut() {
    static ContextSignOut signOut;
    return signOut;
}

void signOutFrom(QWidget* context) {
    if (!context)
        return; // no longer mounted
    try {
        // An unset hook throws here, so it reaches the same printed message as a failure inside
        // the hook.
        if (!contextSignOut())
            throw std::logic_error("no sign-out is wired");
        contextSignOut()(context);
    } catch (const std::exception& e) {
        qInfo().noquote() << QStringLiteral("AuthCubit signOut via context failed: ") +
                                 QString::fromUtf8(e.what());
    }
}

} // namespace

kit::NavigatorKey& navigatorKey() {
    static kit::NavigatorKey key;
    return key;
}

void setContextSignOut(ContextSignOut signOut) {
    contextSignOut() = std::move(signOut);
}

QCoro::Task<> invokeSignOutFromRoot() {
    if (QWidget* context = navigatorKey().currentContext()) {
        signOutFrom(context);
        co_return;
    }
    // Shared with the frame callback, so the promise lives until finish, which resumes the await
    // below.
    auto framed = std::make_shared<QPromise<void>>();
    framed->start();
    QFuture<void> done = framed->future();
    kit::afterNextFrame([framed] {
        signOutFrom(navigatorKey().currentContext());
        framed->finish();
    });
    co_await done;
}

void goAfterNextFrame(QString path, QString failurePrefix) {
    // Held through QPointer: if the widget present now is destroyed before the frame, data() is
    // null and nothing happens, without falling back to the later context.
    QPointer<QWidget> now = navigatorKey().currentContext();
    const bool hadContext = !now.isNull();
    kit::afterNextFrame([now, hadContext, path = std::move(path), failurePrefix = std::move(failurePrefix)] {
        QWidget* context = hadContext ? now.data() : navigatorKey().currentContext();
        if (!context)
            return;
        try {
            kit::Navigator::of(context).go(path);
        } catch (const std::exception& e) {
            qInfo().noquote() << failurePrefix + QString::fromUtf8(e.what());
        }
    });
}

} // namespace orvane
