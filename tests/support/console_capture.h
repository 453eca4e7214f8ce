#pragma once

#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// The console lines printed while it lives; the previous handler comes back after.
class ConsoleCapture {
public:
    ConsoleCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    ~ConsoleCapture() { qInstallMessageHandler(previous_); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    static QStringList& lines() {
        static QStringList collected;
        return collected;
    }
    // The lines, each cut after its leading "...: ".
    static QStringList heads() {
        QStringList out;
        for (const QString& line : lines())
            out << line.section(QStringLiteral(": "), 0, 0) + QStringLiteral(": ");
        return out;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

} // namespace testsupport
