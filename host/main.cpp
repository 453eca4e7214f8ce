// orvane_business: the host program. Opens the window, starts the engine with the app bundle in
// "data" beside the program and runs the event loop until the window closes.
#include "host_window.h"
#include "platform/platform.h"

#include <kit/gui/engine/desktop_api.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

// Developer hooks for the run script and the start-up benchmark: say when the first frame is up,
// optionally save a screenshot of the window and quit.
struct FirstFrameWatch {
    host::HostWindow* window;
    QString shot;
    bool quit;
};

void onFirstFrame(void* data) {
    const auto& watch = *static_cast<const FirstFrameWatch*>(data);
    host::HostWindow& window = *watch.window;
    const QString shot = watch.shot;
    const bool quit = watch.quit;
    std::printf("first frame\n");
    std::fflush(stdout);
    if (shot.isEmpty()) {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        return;
    }
    // Give the shown window a moment to be mapped and painted on the display.
    QTimer::singleShot(500, &window, [&window, shot, quit] {
        if (window.grab().save(shot))
            std::printf("screenshot: %s\n", qPrintable(shot));
        else
            std::fprintf(stderr, "screenshot could not be saved: %s\n", qPrintable(shot));
        std::fflush(stdout);
        if (quit)
            QCoreApplication::exit(0);
    });
}

// The watch must outlive the window's engine; main keeps it.
void watchFirstFrame(FirstFrameWatch& watch) {
    watch.shot = qEnvironmentVariable("ORVANE_FIRST_FRAME_SCREENSHOT");
    watch.quit = qEnvironmentVariableIsSet("ORVANE_QUIT_AFTER_FIRST_FRAME");
    if (watch.shot.isEmpty() && !watch.quit)
        return;
    KitDesktopEngineSetNextFrameCallback(watch.window->engine(), onFirstFrame, &watch);
}

} // namespace

int main(int argc, char** argv) {
    host::platform::attachConsole();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("orvane_business"));
    application.setOrganizationName(QStringLiteral("Orvane"));
    application.setQuitOnLastWindowClosed(true);
    if (!host::platform::initializeComApartment())
        return 1;

    kit::BundleDescription bundle;
    bundle.assetsPath = QStringLiteral("data/assets");
    bundle.icuDataPath = QStringLiteral("data/icudtl.dat");
    bundle.appLibraryPath = QStringLiteral("data/app.so");
    bundle.arguments = host::platform::commandLineArgumentsUtf8(argc, argv);

    int code = 1;
    {
        host::HostWindow window(bundle);
        if (!window.create(QStringLiteral("orvane_business"), QPoint(10, 10), QSize(1280, 720))) {
            // The engine has written its reason above.
            std::fprintf(stderr, "orvane_business: the engine could not start\n");
            return 1;
        }
        FirstFrameWatch watch{&window, {}, false};
        watchFirstFrame(watch);
        code = application.exec();
    }
    host::platform::uninitializeCom();
    return code;
}
