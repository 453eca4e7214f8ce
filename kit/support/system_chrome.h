#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QList>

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

} // namespace kit
