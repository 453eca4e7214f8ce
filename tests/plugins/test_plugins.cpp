/*
 * Exercises three desktop plug-ins (audio player, geolocation and permission handler), both by
 * calling handle directly and, after attach to a fake messenger made current, through the app-side
 * kit calls. Each plug-in takes injected probes or a factory (an audio-output check, a
 * position-source factory, camera and position checks), so most cases run the same on any machine,
 * and the cases that depend on real hardware skip themselves. Failures are compared by the
 * ChannelError code that outcome extracts, and main runs all three suites under one
 * QGuiApplication.
 */
#include "infrastructure/services/sound_helper.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/run_suites.h"
#include "support/test_env.h"

#include <audio_player/audio_player_plugin.h>
#include <geolocation/geolocation_plugin.h>
#include <permission_handler/permission_handler_plugin.h>

#include <kit/core/support/audio_player.h>
#include <kit/core/support/geolocation.h>
#include <kit/core/support/permissions.h>

#include <QAudioDevice>
#include <QBuffer>
#include <QCameraDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QNmeaPositionInfoSource>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The code of the ChannelError the task fails with, or "ok".
template <typename T> QString outcome(QCoro::Task<T> task) {
    // await rethrows the task's exception, so a ChannelError lands in the catch and its code
    // becomes the result. Any other exception type passes through and fails the test.
    try {
        testsupport::await(std::move(task));
        return QStringLiteral("ok");
    } catch (const kit::ChannelError& e) {
        return e.code();
    }
}

QString bundleAssets() {
    return testsupport::bundleDir() + QStringLiteral("/data/assets");
}

} // namespace

class TestAudioPlayerPlugin : public QObject {
    Q_OBJECT
private slots:
    void refusals_data() {
        QTest::addColumn<QString>("playerId");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<bool>("hasOutput");
        QTest::addColumn<QString>("code");
        // hasOutput feeds the plug-in's output probe, so the no_audio_device row runs even on a
        // machine with sound. A missing file or a folder gives asset_not_found. A path that climbs
        // out with .., an absolute path or an empty player id gives invalid_argument instead.
        QTest::newRow("missing asset") << "p"
                                       << "assets/sounds/none.mp3" << true << "asset_not_found";
        QTest::newRow("a folder") << "p"
                                  << "assets/sounds" << true << "asset_not_found";
        QTest::newRow("outside the assets") << "p"
                                            << "assets/../../app.so" << true << "invalid_argument";
        QTest::newRow("absolute path")
            << "p" << bundleAssets() + "/assets/sounds/beep.mp3" << true << "invalid_argument";
        QTest::newRow("no player id") << ""
                                      << "assets/sounds/beep.mp3" << true << "invalid_argument";
        QTest::newRow("no audio output") << "p"
                                         << "assets/sounds/beep.mp3" << false << "no_audio_device";
    }
    void refusals() {
        QFETCH(QString, playerId);
        QFETCH(QString, asset);
        QFETCH(bool, hasOutput);
        QFETCH(QString, code);
        plugins::AudioPlayerPlugin plugin(bundleAssets(), [hasOutput] { return hasOutput; });
        const QVariantMap args{{"playerId", playerId}, {"asset", asset}};
        QCOMPARE(outcome(plugin.handle("play", args)), code);
    }

    // Qt's media backends do not survive playing without an audio output, so this needs a machine
    // with one.
    void startsPlaybackAndRestartsIt() {
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has no audio output");
        // attach routes kit::AudioPlayer's channel calls to this plug-in. The same player plays
        // twice and a temporary third player plays once, and each must answer ok.
        testsupport::FakeChannels current; // a messenger made current
        plugins::AudioPlayerPlugin plugin(bundleAssets());
        plugin.attach(&current.messenger);
        kit::AudioPlayer player;
        QCOMPARE(outcome(player.playAsset("sounds/beep.mp3")), QStringLiteral("ok"));
        QCOMPARE(outcome(player.playAsset("sounds/beep.mp3")), QStringLiteral("ok"));
        QCOMPARE(outcome(kit::AudioPlayer().playAsset("sounds/beep.mp3")), QStringLiteral("ok"));
    }

    void undecodableAssetFails() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("assets/sounds");
        QFile f(dir.filePath("assets/sounds/beep.mp3"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 filler bytes under an .mp3 name give the decoder nothing it can play. Either
        // failure code is accepted, so the check does not depend on how the backend reports it.
        f.write(QByteArray(4096, '\x7f'));
        f.close();
        plugins::AudioPlayerPlugin plugin(dir.path(), [] { return true; });
        const QVariantMap args{{"playerId", "p"}, {"asset", "assets/sounds/beep.mp3"}};
        const QString code = outcome(plugin.handle("play", args));
        QVERIFY2(code == "playback_failed" || code == "timeout", qPrintable(code));
    }

    // QtMultimedia lives in a library of its own beside the plug-in, loaded on the first sound.
    void mediaLibraryBesideThePlugin() {
        const plugins::MediaLibrary& media = plugins::AudioPlayerPlugin::mediaLibrary();
        QVERIFY2(media.error.isEmpty(), qPrintable(media.error));
        QVERIFY(media.createPlayer);
        QVERIFY(media.hasOutput);
        // hasOutput is the library's own output check, and it must agree with QtMultimedia's
        // device list on this machine.
        QCOMPARE(media.hasOutput(), !QMediaDevices::audioOutputs().isEmpty());
        QCOMPARE(&plugins::AudioPlayerPlugin::mediaLibrary(), &media); // loaded once
    }

    void unusableMediaLibrary_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "/nonexistent/libaudio_player_media.so"
                                 << "the media library could not be loaded: ";
        QTest::newRow("a library without the player") << testsupport::bundleDir() + "/libkit_core.so"
                                                      << "the media library has no player: ";
    }
    void unusableMediaLibrary() {
        QFETCH(QString, path);
        QFETCH(QString, error);
        // loadMediaLibrary takes an explicit path, so both a missing file and a library without
        // the player can be tried. Both function pointers stay empty, and only the start of the
        // error is compared, since the message continues after it.
        const plugins::MediaLibrary media = plugins::AudioPlayerPlugin::loadMediaLibrary(path);
        QVERIFY(!media.createPlayer);
        QVERIFY(!media.hasOutput);
        QVERIFY2(media.error.startsWith(error), qPrintable(media.error));
    }

    // This machine as it is: without a sound card the beep fails, and nothing answers the
    // vibration, so both lines are printed.
    void desktopWithoutSoundCardPrintsBothFailures() {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        testsupport::FakeChannels current; // a messenger made current
        plugins::AudioPlayerPlugin plugin(bundleAssets());
        plugin.attach(&current.messenger);
        // Each ignoreMessage also demands its line: if either line is not printed during the beep,
        // the test fails.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Audio playback failed: no_audio_device"));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Vibration failed: missing_plugin"));
        testsupport::await(orvane::SoundHelper::playNewOrderBeep());
    }
};

class TestGeolocationPlugin : public QObject {
    Q_OBJECT
private slots:
    void withoutSourceEveryCallFails_data() {
        QTest::addColumn<QString>("method");
        for (const char* m : {"checkPermission", "requestPermission", "isLocationServiceEnabled",
                              "requestLocationService", "getCurrentPosition"})
            QTest::newRow(m) << m;
    }
    void withoutSourceEveryCallFails() {
        QFETCH(QString, method);
        // A factory that yields no source stands for a machine without positioning, and every
        // method in the table must then fail with position_unavailable.
        plugins::GeolocationPlugin plugin([](QObject*) { return nullptr; });
        QCOMPARE(outcome(plugin.handle(method, {})), QStringLiteral("position_unavailable"));
    }

    void answersFromAPositionSource() {
        testsupport::FakeChannels current; // a messenger made current
        // One fix from a recorded NMEA stream: 48°07.038' N, 11°31.000' E.
        auto* nmea = new QBuffer;
        nmea->setData("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
        // The factory gets its parent from the plug-in. The buffer is reparented to the source so
        // both are freed together, and simulation mode replays the recorded sentence as a position
        // update.
        plugins::GeolocationPlugin plugin([nmea](QObject* parent) {
            auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
            nmea->setParent(source);
            source->setDevice(nmea);
            return source;
        });
        plugin.attach(&current.messenger);
        // With a source present, permission is reported as whileInUse both when it is checked and
        // when it is requested.
        QCOMPARE(testsupport::await(kit::Geolocation::checkPermission()),
                 kit::LocationPermission::whileInUse);
        QCOMPARE(testsupport::await(kit::Geolocation::requestPermission()),
                 kit::LocationPermission::whileInUse);
        QVERIFY(testsupport::await(kit::Geolocation::isLocationServiceEnabled()));
        const kit::Position p =
            testsupport::await(kit::Geolocation::currentPosition(kit::LocationAccuracy::high));
        // Degrees plus minutes over 60 give the expected values: 48 + 7.038/60 = 48.1173 and 11 +
        // 31.000/60 = 11.516667, and the sentence's 123519 is 12:35:19 UTC.
        QVERIFY(qAbs(p.latitude - 48.1173) < 1e-4);
        QVERIFY(qAbs(p.longitude - 11.516667) < 1e-4);
        QCOMPARE(p.timestamp.toUTC().time(), QTime(12, 35, 19));
    }

    void systemSourceDecidesAvailability() {
        plugins::GeolocationPlugin plugin;
        // The expected code depends on whether this machine has a system position source, so the
        // test holds either way.
        const QString expected =
            plugins::GeolocationPlugin::hasSystemSource() ? "ok" : "position_unavailable";
        QCOMPARE(outcome(plugin.handle("isLocationServiceEnabled", {})), expected);
    }
};

class TestPermissionHandlerPlugin : public QObject {
    Q_OBJECT
private slots:
    void desktopAnswers_data() {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("position");
        QTest::addColumn<QVariantMap>("expected");
        // The two probes are camera, then position. Location follows the position probe, camera
        // follows the camera probe, and notification is granted in every row.
        QTest::newRow("bare desktop")
            << false << false
            << QVariantMap{{"location", "denied"}, {"camera", "denied"}, {"notification", "granted"}};
        QTest::newRow("camera and position source")
            << true << true
            << QVariantMap{{"location", "granted"}, {"camera", "granted"}, {"notification", "granted"}};
        QTest::newRow("position source only")
            << false << true
            << QVariantMap{{"location", "granted"}, {"camera", "denied"}, {"notification", "granted"}};
    }
    void desktopAnswers() {
        QFETCH(bool, camera);
        QFETCH(bool, position);
        QFETCH(QVariantMap, expected);
        plugins::PermissionHandlerPlugin plugin(
            {[camera] { return camera; }, [position] { return position; }});
        const QVariantMap args{{"permissions", QStringList{"location", "camera", "notification"}}};
        QCOMPARE(testsupport::await(plugin.handle("request", args)).toMap(), expected);

        // The same through the app's side of the channel.
        testsupport::FakeChannels current; // a messenger made current
        plugin.attach(&current.messenger);
        // wireName turns the enum back into the same string the direct call put in the map, so
        // both routes must agree.
        QCOMPARE(kit::wireName(testsupport::await(kit::Permissions::request(kit::Permission::camera))),
                 expected.value("camera").toString());
    }

    // The camera check asks the video devices directly; it agrees with QtMultimedia's list.
    void systemCameraAsQtMultimediaSeesIt() {
        QCOMPARE(plugins::PermissionHandlerPlugin::hasSystemCamera(),
                 !QMediaDevices::videoInputs().isEmpty());
    }

    void refusesWhatItDoesNotKnow() {
        plugins::PermissionHandlerPlugin plugin({[] { return false; }, [] { return false; }});
        // One unknown name refuses the whole request, even though camera is known. openAppSettings
        // answers false rather than failing, and vibrate is not implemented on this side.
        const QVariantMap unknown{{"permissions", QStringList{"camera", "microphone"}}};
        QCOMPARE(outcome(plugin.handle("request", unknown)), QStringLiteral("invalid_argument"));
        QCOMPARE(testsupport::await(plugin.handle("openAppSettings", {})), QVariant(false));
        QCOMPARE(outcome(plugin.handle("vibrate", {})), kit::kNotImplemented);
    }
};

int main(int argc, char** argv) {
    return testsupport::runSuites<QGuiApplication, TestAudioPlayerPlugin, TestGeolocationPlugin,
                                  TestPermissionHandlerPlugin>(argc, argv);
}

#include "test_plugins.moc"
