#pragma once

#include <QString>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace testsupport {

// What the call writes to the standard output (the app's logger prints there).
inline QString captureStdout(const std::function<void()>& call) {
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<no capture file>");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    call();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

} // namespace testsupport
