#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

namespace kit {

enum class DeviceOrientation { PortraitUp, PortraitDown, LandscapeLeft, LandscapeRight };

struct SystemUiOverlayStyle {
    QColor statusBarColor;
    QColor navigationBarColor;
    bool darkIcons = true;
    static SystemUiOverlayStyle transparentWithDarkIcons() {
        return {Qt::transparent, Qt::transparent, true};
    }
};

// Orientation and system bars belong to phones; a desktop window has neither, so both requests are
// accepted and change nothing.
class SystemChrome {
public:
    static QCoro::Task<> setPreferredOrientations(QList<DeviceOrientation>) { co_return; }
    static void setSystemUIOverlayStyle(const SystemUiOverlayStyle&) {}
};

// The request to close the app (the page that offers no way on, a second back press). The desktop
// ends the event loop on the next turn; a test puts its own handler (an empty one restores that).
class SystemNavigator {
public:
    static void pop() {
        if (handler()) {
            handler()();
            return;
        }
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    static void setHandler(std::function<void()> handler_) { handler() = std::move(handler_); }

private:
    static std::function<void()>& handler() {
        static std::function<void()> installed;
        return installed;
    }
};

} // namespace kit
