// The Windows host, cross-built, run under Wine on a private X display with the test engine and
// the test plug-ins beside it. Each run writes what the engine, the plug-ins and the title-bar
// call saw to a log that the cases read.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Empty when the variable is unset, which initTestCase treats as not configured.
QString env(const char* name) {
    return qEnvironmentVariable(name);
}

struct Run {
    int exitCode = -1;
    QStringList log;
    QString output;

    // Keeps the log's order, so cases can compare a whole sequence of lines.
    QStringList linesStartingWith(const QString& prefix) const {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out.append(line);
        return out;
    }
    // First matching line, or an empty string when none matches, which several cases use to assert
    // that a step never happened.
    QString line(const QString& prefix) const { return linesStartingWith(prefix).value(0); }
};

// Registry values the host reads; an empty value deletes it.
struct Registry {
    // 96 gives the unscaled size; 120 and 144 give 1.25 and 1.5 times it.
    int dpi = 96;
    QString lightTheme; // "0", "1" or none
};

const QString kPersonalize =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize");

} // namespace

class TestWin32Host : public QObject {
    Q_OBJECT
    QProcess display;
    // Built from the number Xvfb prints when ready, so "99" becomes ":99"; the display process
    // above lives for the whole test case and every Wine run draws on it.
    QString displayName;

    QProcessEnvironment wineEnvironment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", displayName);
        // Silences Wine's own debug channels, which would otherwise mix into the merged output
        // that describe shows.
        e.insert("WINEDEBUG", "-all");
        // Our dwmapi.dll beside the program records the title-bar attribute; no browser or .NET
        // runtime installs on a fresh prefix.
        e.insert("WINEDLLOVERRIDES", "dwmapi=n;mscoree,mshtml=");
        return e;
    }

    // Runs one Wine command, optionally in folder, and records a failure if it takes over a minute
    // or exits with a non-zero code.
    void wine(const QStringList& arguments, const QString& folder = {}) {
        QProcess p;
        p.setProcessEnvironment(wineEnvironment());
        if (!folder.isEmpty())
            p.setWorkingDirectory(folder);
        p.start(env("ORVANE_WINE"), arguments);
        QVERIFY2(p.waitForFinished(60000), "wine did not finish");
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardError())));
    }

    // The Wine prefix is shared by all runs, so both values are written before every run; the
    // default Registry resets DPI to 96 and removes the theme value.
    void setRegistry(const Registry& registry) {
        wine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
              QString::number(registry.dpi), "/f"});
        if (registry.lightTheme.isEmpty()) {
            QProcess p; // deleting a value that is not there fails; either way it is gone
            p.setProcessEnvironment(wineEnvironment());
            p.start(env("ORVANE_WINE"), {"reg", "delete", kPersonalize, "/v", "AppsUseLightTheme", "/f"});
            p.waitForFinished(60000);
        } else {
            wine({"reg", "add", kPersonalize, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d",
                  registry.lightTheme, "/f"});
        }
    }

    // A program folder with the host, the test engine and plug-ins, and the bundle unless left out.
    static bool makeProgramFolder(const QTemporaryDir& dir, bool withBundle) {
        // Copies every .exe and .dll of the cross build, including test_launcher.exe, which
        // runHost starts.
        const QDir bin(env("ORVANE_WIN32_BIN"));
        for (const QString& file : bin.entryList({"*.exe", "*.dll"}, QDir::Files))
            if (!QFile::copy(bin.filePath(file), dir.filePath(file)))
                return false;
        if (!withBundle)
            return true;
        QDir(dir.path()).mkpath("data/assets");
        // The bundle files are created empty, since opening for writing is enough to make them
        // exist.
        for (const char* file : {"data/icudtl.dat", "data/app.so"}) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }

    // Runs the host through the launcher with an exact Windows command line.
    Run runHost(const QString& commandLine, const Registry& registry = {}, const QString& script = {},
                bool withBundle = true) {
        // Each run gets its own registry state and its own temporary program folder, which is
        // removed when dir goes out of scope after the log has been read.
        Run run;
        setRegistry(registry);
        QTemporaryDir dir;
        if (!makeProgramFolder(dir, withBundle)) {
            run.output = "the program folder could not be made";
            return run;
        }
        const QString logPath = dir.filePath("run.log");
        QProcess p;
        QProcessEnvironment e = wineEnvironment();
        // Wine's Z: drive maps the Unix root, and toNativeSeparators changes nothing on the Linux
        // side, so the replace does the conversion: "/tmp/a/run.log" becomes "Z:\tmp\a\run.log".
        e.insert("ORVANE_TEST_LOG", "Z:" + QDir::toNativeSeparators(logPath).replace('/', '\\'));
        e.insert("ORVANE_TEST_COMMAND_LINE", commandLine);
        e.insert("ORVANE_TEST_SCRIPT", script);
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(dir.path());
        // Standard output and standard error are merged so describe shows both in one block.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(env("ORVANE_WINE"), {dir.filePath("test_launcher.exe")});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.output = QString::fromUtf8(p.readAll());
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly))
            run.log = QString::fromUtf8(log.readAll()).remove('\r').split('\n', Qt::SkipEmptyParts);
        return run;
    }

    // Failure text holding the exit code, the whole log and the merged output.
    static QString describe(const Run& run) {
        return QStringLiteral("exit %1\n%2\n%3").arg(run.exitCode).arg(run.log.join('\n'), run.output);
    }

private slots:
    void initTestCase() {
        if (env("ORVANE_WINE").isEmpty() || env("ORVANE_WIN32_BIN").isEmpty())
            QSKIP("the cross build or Wine is not configured");
        // A display of our own, big enough for a 144-DPI window; Xvfb says its number when ready.
        display.start("Xvfb", {"-displayfd", "1", "-screen", "0", "2560x1600x24", "-nolisten", "tcp"});
        QVERIFY2(display.waitForStarted(), "Xvfb did not start");
        // Waits up to 20 seconds for that line before reading it.
        QTRY_VERIFY_WITH_TIMEOUT(display.canReadLine(), 20000);
        displayName = ':' + QString::fromLatin1(display.readLine()).trimmed();
    }

    void cleanupTestCase() {
        // There is nothing to stop if initTestCase skipped before starting Xvfb.
        if (display.state() != QProcess::NotRunning) {
            display.terminate();
            display.waitForFinished();
        }
    }

    void argumentsArriveAsTheShellSplitsThem_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no arguments") << "orvane_business.exe" << QStringList{};
        QTest::newRow("a switch and a quoted text with a blank")
            << "orvane_business.exe --flag \"two words\"" << QStringList{"--flag", "two words"};
        // A word holding an unpaired surrogate arrives as an empty argument, while the word after
        // it comes through unchanged.
        QTest::newRow("an unpaired surrogate is an empty text")
            << "orvane_business.exe a<lone-surrogate>b next" << QStringList{"", "next"};
        QTest::newRow("dari text") << "orvane_business.exe \"سلام دنیا\"" << QStringList{"سلام دنیا"};
    }
    void argumentsArriveAsTheShellSplitsThem() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, expected);
        const Run run = runHost(commandLine);
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        // argc counts only the arguments after the program name, so the no-argument row expects
        // argc=0.
        QCOMPARE(run.line("entry point"),
                 QStringLiteral("entry point=(default) argc=%1").arg(expected.size()));
        QStringList arguments;
        for (const QString& line : run.linesStartingWith("arg ")) {
            // Each "arg " line carries the argument's UTF-8 bytes in hex after the first '[', with
            // one closing character chopped off: "[6162]" gives "6162", which decodes to "ab".
            const QString hex = line.section('[', 1).chopped(1);
            arguments.append(QString::fromUtf8(QByteArray::fromHex(hex.toLatin1())));
        }
        QCOMPARE(arguments, expected);
        // Start-up went on: the window showed after its first frame.
        QVERIFY2(run.line("after frame").startsWith("after frame visible=1"), qPrintable(describe(run)));
    }

    void hiddenUntilTheFirstFrameAtTheScaledSize_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("geometry");
        // Position and size scale with dpi/96 and are truncated: at 120 dpi, 1280x720 becomes
        // 1600x900 and x=10 becomes 12.5, logged as 12; at 144 dpi the factor 1.5 gives exactly
        // 15, 1920 and 1080.
        QTest::newRow("96 dpi") << 96 << "x=10 y=10 width=1280 height=720";
        QTest::newRow("120 dpi") << 120 << "x=12 y=12 width=1600 height=900";
        QTest::newRow("144 dpi") << 144 << "x=15 y=15 width=1920 height=1080";
    }
    void hiddenUntilTheFirstFrameAtTheScaledSize() {
        QFETCH(int, dpi);
        QFETCH(QString, geometry);
        // Registry{dpi, {}} also deletes the theme value.
        const Run run = runHost("orvane_business.exe", Registry{dpi, {}});
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QCOMPARE(run.line("window "),
                 QStringLiteral("window title=orvane_business class=HOST_RUNNER_WIN32_WINDOW"));
        // The window exists but stays hidden while the first frame is drawn, then shows at the
        // same geometry.
        QCOMPARE(run.line("frame "), "frame visible=0 " + geometry);
        QCOMPARE(run.line("after frame"), "after frame visible=1 " + geometry);
        // The view was created for the client area and fills it.
        QString controller = run.line("controller");
        // Turns the controller line into the view line it must match, so the view's size equals
        // the controller's.
        QCOMPARE(run.line("view width"), controller.replace("controller", "view"));
    }

    void pluginsAreRegisteredInTheirOrderBeforeTheFirstFrame() {
        const Run run = runHost("orvane_business.exe");
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        const QStringList expected{
            "plugin AudioPlayerPluginRegisterWithRegistrar registrar=AudioPlayerPlugin",
            "plugin ConnectivityPluginRegisterWithRegistrar registrar=ConnectivityPlugin",
            "plugin FileSelectorPluginRegisterWithRegistrar registrar=FileSelectorPlugin",
            "plugin PushCorePluginRegisterWithRegistrar registrar=PushCorePlugin",
            "plugin SecureStoragePluginRegisterWithRegistrar registrar=SecureStoragePlugin",
            "plugin GeolocationPluginRegisterWithRegistrar registrar=GeolocationPlugin",
            "plugin PermissionHandlerPluginRegisterWithRegistrar registrar=PermissionHandlerPlugin",
            "plugin SqliteLibrariesPluginRegisterWithRegistrar registrar=SqliteLibrariesPlugin",
            "plugin UrlLauncherPluginRegisterWithRegistrar registrar=UrlLauncherPlugin",
        };
        QCOMPARE(run.linesStartingWith("plugin "), expected);
        // The last plug-in must register before the view takes focus, and focus must come before
        // the first frame; a missing line gives index -1 and fails these comparisons.
        const int lastPlugin = run.log.indexOf(expected.last());
        QVERIFY(lastPlugin < run.log.indexOf("view focused"));
        QVERIFY(run.log.indexOf("view focused") < run.log.indexOf(run.line("frame ")));
    }

    void closingEndsTheProgramWithZeroAndShutsTheEngineDown() {
        const Run run = runHost("orvane_business.exe");
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.log.indexOf("closing") >= 0, qPrintable(describe(run)));
        // Shutdown must be logged on the very next line after closing, with nothing in between.
        QCOMPARE(run.log.indexOf("engine shut down"), run.log.indexOf("closing") + 1);
    }

    void missingBundleExitsWithOneWithoutAWindow() {
        // The same host, run without the data folder.
        const Run run = runHost("orvane_business.exe", {}, {}, false);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.log.contains("bundle missing"), qPrintable(describe(run)));
        // Neither a plug-in registration nor a frame may appear when the bundle is missing.
        QVERIFY(run.linesStartingWith("plugin ").isEmpty());
        QVERIFY(run.line("frame ").isEmpty());
    }

    void titleBarFollowsTheUsersAppMode_data() {
        QTest::addColumn<QString>("lightTheme");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("attributes");
        // Theme value 0 must log value=1 for attribute 20, and value 1 must log value=0; with no
        // value the host makes no such call.
        QTest::newRow("dark apps") << "0"
                                   << "" << QStringList{"dwm attribute=20 value=1"};
        QTest::newRow("light apps") << "1"
                                    << "" << QStringList{"dwm attribute=20 value=0"};
        QTest::newRow("no value: left alone") << ""
                                              << "" << QStringList{};
        // The "light" script switches the theme while the program runs, so a second call follows
        // the first.
        QTest::newRow("switched to light while running")
            << "0"
            << "light" << QStringList{"dwm attribute=20 value=1", "dwm attribute=20 value=0"};
    }
    void titleBarFollowsTheUsersAppMode() {
        QFETCH(QString, lightTheme);
        QFETCH(QString, script);
        QFETCH(QStringList, attributes);
        const Run run = runHost("orvane_business.exe", Registry{96, lightTheme}, script);
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QCOMPARE(run.linesStartingWith("dwm "), attributes);
    }

    void movedToAnotherDpiTakesTheSuggestedRectangle() {
        // With the "dpichanged" script, the window must end up exactly at the logged rectangle and
        // stay visible.
        const Run run = runHost("orvane_business.exe", {}, "dpichanged");
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QCOMPARE(run.line("moved"), QStringLiteral("moved visible=1 x=100 y=120 width=1600 height=900"));
    }

    void fontChangeReloadsTheSystemFonts() {
        // A run without the script is the baseline, showing that the reload comes only from the
        // font-change script.
        const Run quiet = runHost("orvane_business.exe");
        QVERIFY(!quiet.log.contains("fonts reloaded"));
        const Run run = runHost("orvane_business.exe", {}, "fontchange");
        QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
        QVERIFY(run.log.contains("fonts reloaded"));
    }
};

// A GUI-less main is enough, since every window lives in the Wine process.
QTEST_GUILESS_MAIN(TestWin32Host)
#include "test_win32_host.moc"
