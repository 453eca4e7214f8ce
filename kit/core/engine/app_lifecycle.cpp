/*
 * Tracks the application state in one process-wide object, fed by QGuiApplication when one exists
 * and otherwise starting as active.
 */
#include "kit/core/engine/app_lifecycle.h"

#include <QGuiApplication>

namespace kit {

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle* lifecycle = new AppLifecycle; // lives as long as the process
    return *lifecycle;
}

AppLifecycle::AppLifecycle()
    : state_(qGuiApp ? qGuiApp->applicationState() : Qt::ApplicationActive) {
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::notify);
}

void AppLifecycle::notify(Qt::ApplicationState state) {
    const Qt::ApplicationState previous = std::exchange(state_, state);
    if (state != previous)
        emit changed(state);
    // Inactive to Active emits changed, then resumed; Active to Active emits nothing.
    if (state == Qt::ApplicationActive && previous != Qt::ApplicationActive)
        emit resumed();
}

} // namespace kit
