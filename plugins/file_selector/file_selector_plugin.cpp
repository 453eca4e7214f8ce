/*
 * Serves "openFile" on the file-selector channel. It builds a QFileDialog for one or several
 * existing files, with a name filter made from the type groups. It then suspends until the dialog
 * finishes, and answers the selected paths or null. The dialog is non-blocking and
 * application-modal. It is owned by the coroutine and deleted through deleteLater once the call
 * ends.
 */
#include "file_selector_plugin.h"

#include <kit/core/engine/messenger.h>
#include <kit/gui/engine/desktop_bridge.h>
#include <kit/gui/engine/engine.h>

#include <QCoro/QCoroSignal>
#include <QFileDialog>

#include <memory>

namespace plugins {

// Example: [{label: "Images", extensions: [".jpg", "png", "*"]}, {extensions: ["txt"]}] gives
// "Images (*.jpg *.png);;Files (*.txt)". "*" is dropped, and an empty label becomes "Files".
QString FileSelectorPlugin::nameFilterFor(const QVariantList& groups) {
    QStringList filters;
    for (const QVariant& group : groups) {
        const QVariantMap map = group.toMap();
        QStringList patterns;
        for (const QString& extension : map.value(QStringLiteral("extensions")).toStringList()) {
            // Only plain extensions become patterns; anything else could widen the filter.
            const QString clean = extension.startsWith(u'.') ? extension.mid(1) : extension;
            // Empty extensions and ones with "*", "/" or a space are skipped.
            if (!clean.isEmpty() && !clean.contains(u'*') && !clean.contains(u'/') && !clean.contains(u' '))
                patterns.append(QStringLiteral("*.") + clean);
        }
        // A group with no usable extension adds no filter at all.
        if (patterns.isEmpty())
            continue;
        const QString label = map.value(QStringLiteral("label")).toString();
        filters.append((label.isEmpty() ? QStringLiteral("Files") : label) + QStringLiteral(" (") +
                       patterns.join(u' ') + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

QCoro::Task<QVariant> FileSelectorPlugin::handle(QString method, QVariant arguments) {
    if (method != QLatin1String("openFile"))
        throw kit::ChannelError(kit::kNotImplemented, method);
    const QVariantMap args = arguments.toMap();
    // Owned here alone, so that it outlives the wait for its answer.
    std::unique_ptr<QFileDialog, void (*)(QFileDialog*)> dialog(new QFileDialog(),
                                                                [](QFileDialog* d) { d->deleteLater(); });
    dialog->setObjectName(QStringLiteral("fileSelectorDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(args.value(QStringLiteral("multiple")).toBool() ? QFileDialog::ExistingFiles
                                                                        : QFileDialog::ExistingFile);
    const QString filter = nameFilterFor(args.value(QStringLiteral("acceptedTypeGroups")).toList());
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    dialog->setWindowModality(Qt::ApplicationModal);
    // open() shows the dialog and returns at once, unlike exec().
    dialog->open();
    // Suspends until finished is emitted and yields its result code.
    const auto finished = co_await qCoro(dialog.get(), &QDialog::finished);
    if (finished != QDialog::Accepted)
        co_return QVariant();
    const QStringList files = dialog->selectedFiles();
    // An accepted dialog with nothing selected also answers null.
    co_return files.isEmpty() ? QVariant() : QVariant(files);
}

} // namespace plugins

void FileSelectorPluginRegister(kit::PluginRegistrar* registrar) {
    // The engine owns the plug-in; the handler calls it through the captured pointer.
    auto* plugin = new plugins::FileSelectorPlugin(registrar->engine());
    registrar->messenger()->setMethodHandler(
        QStringLiteral("orvane/file_selector"),
        [plugin](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
            return plugin->handle(method, args);
        });
}

void FileSelectorPluginRegisterWithRegistrar(KitDesktopPluginRegistrarRef registrar) {
    FileSelectorPluginRegister(kit::registrarFrom(registrar));
}
