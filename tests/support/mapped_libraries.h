#pragma once

#include <QFile>
#include <QString>

namespace testsupport {

// Whether a library whose file name starts with fileName is mapped into this process: what a
// start or a call has loaded so far.
inline bool isMapped(const QString& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/" + fileName.toLatin1());
}

} // namespace testsupport
