#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace kit {

class Messenger;

// One entry of the dialog's type filter: a label and the extensions it admits (without dots).
struct FileTypeGroup {
    QString label;
    QStringList extensions;
};

// The app side of the file-selector plug-in: the system's open-file dialog.
class FileSelector {
public:
    static inline const QString kChannel = QStringLiteral("orvane/file_selector");

    // The chosen paths, or nothing when the dialog was cancelled. Throws ChannelError when nothing
    // serves the channel or the plug-in fails.
    static QCoro::Task<std::optional<QStringList>> openFiles(QList<FileTypeGroup> groups, bool multiple,
                                                             Messenger* messenger = nullptr);
};

} // namespace kit
