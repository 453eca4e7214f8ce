/*
 * Turns the paths picked in the file dialog into picked-file records, optionally reading each file
 * whole into memory. For images the dialog is limited to common picture extensions; otherwise no
 * filter is passed. A cancelled dialog gives nothing, and an empty pick gives an empty list.
 */
#include "kit/core/support/picked_file.h"

#include "kit/core/support/file_selector.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace kit {

QString fileNameOfPath(const QString& path) {
    // Both separators are searched and the later one wins. With neither present, -1 + 1 keeps the
    // whole path. For example, C:\a\b.png gives b.png.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

PickedFile readPickedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(file.errorString().toStdString());
    PickedFile picked;
    picked.name = fileNameOfPath(path);
    picked.path = path;
    picked.bytes = file.readAll();
    picked.size = picked.bytes->size();
    return picked;
}

QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(PickFileType type, bool allowMultiple, bool withData,
                                                        Messenger* messenger) {
    QList<FileTypeGroup> groups;
    if (type == PickFileType::Image)
        groups.append(FileTypeGroup{QStringLiteral("Images"),
                                    {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")}});
    const auto paths = co_await FileSelector::openFiles(groups, allowMultiple, messenger);
    if (!paths)
        co_return std::nullopt;
    QList<PickedFile> files;
    for (const QString& path : *paths) {
        if (withData) {
            files.append(readPickedFile(path));
        } else {
            PickedFile picked;
            picked.name = fileNameOfPath(path);
            picked.path = path;
            // Without data, the size comes from the file system and is 0 for a missing file.
            picked.size = QFileInfo(path).size();
            files.append(picked);
        }
    }
    co_return files;
}

} // namespace kit
