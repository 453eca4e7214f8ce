#pragma once

#include <kit/gui/engine/desktop_api.h>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>

namespace kit {
class PluginRegistrar;
}

namespace plugins {

// The system's open-file dialog behind the file-selector channel. "openFile" takes
// {acceptedTypeGroups: [{label, extensions}], multiple} and answers the chosen paths, or null when the
// dialog is cancelled.
class FileSelectorPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);

    // The dialog's name filter for the type groups ("Images (*.jpg *.png)"); empty admits every file.
    static QString nameFilterFor(const QVariantList& groups);
};

} // namespace plugins

extern "C" __attribute__((visibility("default"))) void
FileSelectorPluginRegister(kit::PluginRegistrar* registrar);
// The same through the engine's desktop interface, as the host registers it.
extern "C" __attribute__((visibility("default"))) void
FileSelectorPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar);
