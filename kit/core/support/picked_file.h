#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace kit {

class Messenger;

// One file picked through a dialog or the camera.
struct PickedFile {
    QString name; // the file name with its extension, no folders
    QString path; // full path on disk
    std::optional<QByteArray> bytes;
    qint64 size = 0;
    bool operator==(const PickedFile&) const = default;
};

// The last component of a path, with either separator, so that a Windows path gives its file name on
// every system.
QString fileNameOfPath(const QString& path);

// Reads path into a picked file with its bytes. Throws std::runtime_error when it cannot be read.
PickedFile readPickedFile(const QString& path);

enum class PickFileType { Any, Image };

// The file dialog: the picked files, with their bytes when withData, or nothing when it was cancelled.
// Throws ChannelError when the dialog cannot be shown and std::runtime_error when a file cannot be
// read.
QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(PickFileType type, bool allowMultiple, bool withData,
                                                        Messenger* messenger = nullptr);

} // namespace kit
