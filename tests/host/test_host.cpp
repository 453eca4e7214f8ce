/*
 * Runs the built host program as a child process from a throw-away copy of its bundle, then checks
 * its exit code, standard output and standard error. copyTree builds the copy and runHost starts
 * the program in it with its config home redirected into the copy and any extra variables. runHost
 * waits up to a minute and returns what it saw in a Run. Each case first breaks or shapes the copy
 * (no data folder, a missing or blank .env, a given .env) and then reads the run.
 */
#include "support/test_env.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Copies every file and folder under from, hidden ones included so data/assets/.env comes along,
// keeping relative paths: with from "/b", the entry "/b/data/assets/.env" goes to to +
// "/data/assets/.env". QFile::copy does not overwrite, so to is expected to be fresh.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

struct Run {
    // Stays -1 when the program crashed or was killed after the timeout.
    int exitCode = -1;
    QString out, err;
};

Run runHost(const QString& dir, const QStringList& extraEnv = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Puts the program's config home inside the copy, so runs neither read nor write the user's
    // own settings.
    env.insert("XDG_CONFIG_HOME", dir + "/config");
    env.insert("ORVANE_QUIT_AFTER_FIRST_FRAME", "1");
    // Each extra entry is "NAME=value" split at the first '=', so "A=b=c" sets A to "b=c".
    for (const QString& kv : extraEnv)
        env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(dir + "/orvane_business", {});
    // A run that hangs past 60 seconds is killed, which makes its exit status a crash and its
    // exitCode -1.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestHost : public QObject {
    Q_OBJECT
private slots:
    void missingBundleExitsWithOneAndShowsNothing() {
        QTemporaryDir dir;
        const QString bundle = testsupport::bundleDir();
        // Only the program and its lib*.so libraries are copied, with no data folder, so the
        // bundle is missing.
        QVERIFY(QFile::copy(bundle + "/orvane_business", dir.filePath("orvane_business")));
        // The kit and the plug-in libraries the program is linked with.
        for (const QString& lib : QDir(bundle).entryList({"lib*.so"}, QDir::Files))
            QVERIFY(QFile::copy(bundle + '/' + lib, dir.filePath(lib)));
        const Run run = runHost(dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("engine could not start"), qPrintable(run.err));
        QVERIFY(!run.out.contains("first frame"));
    }

    void missingEnvFileStopsStartUp_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("remove");
        // A missing file and a file holding only a line break must both stop start-up the same
        // way.
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("\r\n") << false;
    }
    void missingEnvFileStopsStartUp() {
        QFETCH(QByteArray, content);
        QFETCH(bool, remove);
        QTemporaryDir dir;
        copyTree(testsupport::bundleDir(), dir.path());
        const QString env = dir.filePath("data/assets/.env");
        QFile::remove(env);
        if (!remove) {
            QFile f(env);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const Run run = runHost(dir.path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Start-up failed: environment file"), qPrintable(run.err));
        QVERIFY(!run.out.contains("first frame"));
    }

    void startsAndDrawsItsFirstFrame() {
        QTemporaryDir dir;
        copyTree(testsupport::bundleDir(), dir.path());
        QFile f(dir.filePath("data/assets/.env"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("API_BASE_URL=http://127.0.0.1:9\r\nMAPBOX_PK=\r\n"); // no SOCKET_URL: starts all the same
        f.close();
        // LANG decides the system locale, so en_US.UTF-8 must come out as the tag en-US.
        const Run run = runHost(dir.path(), {"LANG=en_US.UTF-8"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("System locale: "), qPrintable(run.out));
        QVERIFY(run.out.contains("Computed initialLocale: en-US"));
        QVERIFY(run.out.contains("first frame"));
    }

    // The media back end loads with the first sound and the positioning back end with the first
    // location check, after the first frame: the loader's record of a run to the first frame and
    // out names neither.
    void firstFrameLoadsNoBackEndItDoesNotDraw() {
        QTemporaryDir dir;
        copyTree(testsupport::bundleDir(), dir.path());
        QFile f(dir.filePath("data/assets/.env"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("API_BASE_URL=http://127.0.0.1:9\r\n");
        f.close();
        // LD_DEBUG_OUTPUT makes the dynamic loader write its record to files named with this path
        // plus "." and a process id, hence the "loaded.*" pattern below; all parts are joined so
        // that child processes count too.
        const QString record = dir.filePath("loaded");
        const Run run = runHost(dir.path(), {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + record});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("first frame"));
        QString loaded;
        for (const QString& name : QDir(dir.path()).entryList({"loaded.*"}, QDir::Files)) {
            QFile part(dir.filePath(name));
            QVERIFY(part.open(QIODevice::ReadOnly));
            loaded += QString::fromUtf8(part.readAll());
        }
        // Finding the app library shows the record was really written, so the absence checks below
        // mean something.
        QVERIFY2(loaded.contains("data/app.so"), "the loader's record is missing");
        for (const char* backEnd : {"libaudio_player_media.so", "libQt6Multimedia", "libgstreamer",
                                    "libpulse", "plugins/position/"})
            QVERIFY2(!loaded.contains(QLatin1String(backEnd)), backEnd);
    }
};

// The test itself needs no GUI application, since the host runs as its own process.
QTEST_GUILESS_MAIN(TestHost)
#include "test_host.moc"
