/*
 * Turns the filter groups into the plug-in's "openFile" arguments and awaits the dialog's answer.
 * It maps any answer without paths to nothing.
 */
#include "kit/core/support/file_selector.h"

#include "kit/core/engine/channels.h"

#include <QVariantList>
#include <QVariantMap>

namespace kit {

QCoro::Task<std::optional<QStringList>> FileSelector::openFiles(QList<FileTypeGroup> groups, bool multiple,
                                                                Messenger* messenger) {
    // Each group becomes a map {label, extensions}, in the order given.
    QVariantList accepted;
    for (const auto& group : groups) {
        QVariantMap entry;
        entry.insert(QStringLiteral("label"), group.label);
        entry.insert(QStringLiteral("extensions"), group.extensions);
        accepted.append(entry);
    }
    QVariantMap arguments;
    arguments.insert(QStringLiteral("acceptedTypeGroups"), accepted);
    arguments.insert(QStringLiteral("multiple"), multiple);
    const MethodChannel channel(kChannel, messenger);
    const QVariant answer = co_await channel.invokeMethod(QStringLiteral("openFile"), arguments);
    const QStringList paths = answer.toStringList();
    // An invalid or null answer, or an empty list, all count as a cancelled dialog and give
    // nothing rather than an empty list.
    if (!answer.isValid() || answer.isNull() || paths.isEmpty())
        co_return std::nullopt;
    co_return paths;
}

} // namespace kit
