#include "platform/platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringDecoder>

#include <cstdio>

namespace host::platform {

void attachConsole() {
    // A POSIX process inherits its parent's terminal; keep the streams line-buffered there so the
    // app's diagnostics appear as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

bool initializeComApartment() {
    return true;
}
void uninitializeCom() {}

QStringList commandLineArgumentsUtf8(int argc, char** argv) {
    QStringList out;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decode(QStringDecoder::System, QStringDecoder::Flag::Stateless);
        QString text = decode(QByteArrayView(argv[i]));
        out.append(decode.hasError() ? QString() : text);
    }
    return out;
}

int dpiForPoint(int x, int y) {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

} // namespace host::platform
