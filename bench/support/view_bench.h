#pragma once

#include <kit/gui/router/navigator.h>

#include <QCoreApplication>
#include <QEvent>

namespace benchsupport {

// Where the screens under measure ask to go: nowhere, so that only the screen is measured.
class NoNavigator : public kit::Navigator {
public:
    void go(const QString&) override {}
    void push(const QString&) override {}
};

// Lets rebuilt views settle: replaced widgets go, added ones show, are laid out and painted.
inline void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Offscreen, unless the caller chose a platform; before the application is made.
inline void offscreenByDefault() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace benchsupport
