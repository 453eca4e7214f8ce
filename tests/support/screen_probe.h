#pragma once

#include "support/fake_service_process.h"

#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace testsupport {

// What a screen test reads off its window: the open dialog, the floating bar, the stand-in's log.
struct ScreenProbe {
    QWidget* window;

    // The content of the topmost modal layer, or null.
    QWidget* modal() const {
        kit::ModalOverlay* layer = kit::ModalOverlay::topmostOver(window);
        return layer ? layer->content() : nullptr;
    }
    QString modalText(const char* name) const {
        auto* label = modal() ? modal()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Clicks the named button of the open dialog; false when there is none.
    bool press(const char* name) const {
        auto* button = modal() ? modal()->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        if (!button)
            return false;
        button->click();
        QCoreApplication::processEvents();
        return true;
    }
    QString snackBar() const {
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(window);
        return messenger && messenger->current() ? messenger->current()->message() : QString();
    }
    static int requests(const FakeServiceProcess& service, const QString& method, const QString& path) {
        int n = 0;
        for (const QJsonObject& line : service.requestsTo(path))
            n += line[QStringLiteral("method")].toString() == method;
        return n;
    }
};

} // namespace testsupport
