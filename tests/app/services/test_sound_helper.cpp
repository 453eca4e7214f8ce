/*
 * Tests the new-order beep from SoundHelper against fake platform channels. Each fake channel
 * either answers, fails or has no handler. The tests check the calls made, their arguments and the
 * console lines printed: a failed sound falls back to a vibration when the device reports a
 * vibrator, both beeps share one player id, and the vibration is not awaited.
 */
#include "infrastructure/services/sound_helper.h"

#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_channels.h"

#include <kit/core/support/audio_player.h>
#include <kit/core/support/pending_result.h>
#include <kit/core/support/vibration.h>

#include <QtTest>

namespace {

const QString kAudio = kit::AudioPlayer::kChannel;
const QString kVibration = kit::Vibration::kChannel;

using Console = testsupport::ConsoleCapture;

} // namespace

class TestSoundHelper : public QObject {
    Q_OBJECT
private slots:
    void playsOrFallsBack_data() {
        QTest::addColumn<QString>("audio");     // ok, fail, none
        QTest::addColumn<QString>("vibrator");  // yes, no, fail, none
        QTest::addColumn<QString>("vibrate");   // ok, fail
        QTest::addColumn<QStringList>("calls"); // after the play call
        QTest::addColumn<QStringList>("printed");

        // Only these message heads are compared per row. The error detail after the audio head is
        // checked separately through the "asset_not_found" code.
        const QString audioFailed = "Audio playback failed: ", vibrationFailed = "Vibration failed: ";
        QTest::newRow("sound plays") << "ok"
                                     << "yes"
                                     << "ok" << QStringList{} << QStringList{};
        QTest::newRow("fails, vibrates instead")
            << "fail"
            << "yes"
            << "ok" << QStringList{kVibration + " hasVibrator", kVibration + " vibrate"}
            << QStringList{audioFailed};
        QTest::newRow("fails, no vibrator")
            << "fail"
            << "no"
            << "ok" << QStringList{kVibration + " hasVibrator"} << QStringList{audioFailed};
        QTest::newRow("fails, vibrator check fails")
            << "fail"
            << "fail"
            << "ok" << QStringList{kVibration + " hasVibrator"} << QStringList{audioFailed, vibrationFailed};
        QTest::newRow("fails, vibration fails")
            << "fail"
            << "yes"
            << "fail" << QStringList{kVibration + " hasVibrator", kVibration + " vibrate"}
            << QStringList{audioFailed, vibrationFailed};
        QTest::newRow("desktop: nothing answers either")
            << "none"
            << "none"
            << "ok" << QStringList{} << QStringList{audioFailed, vibrationFailed};
    }
    // Row "fails, vibrator check fails": play fails, so hasVibrator is asked. It fails too, so
    // vibrate is never called and both heads are printed.
    void playsOrFallsBack() {
        QFETCH(QString, audio);
        QFETCH(QString, vibrator);
        QFETCH(QString, vibrate);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, printed);

        testsupport::FakeChannels fake;
        if (audio == "ok")
            fake.answer(kAudio, "play", {});
        else if (audio == "fail")
            fake.fail(kAudio, "play", "asset_not_found");
        // "none" sets nothing on the vibration channel, leaving it without any handler, like a
        // desktop run.
        if (vibrator == "yes" || vibrator == "no")
            fake.answer(kVibration, "hasVibrator", vibrator == "yes");
        else if (vibrator == "fail")
            fake.fail(kVibration, "hasVibrator");
        // The vibrate answer is only set when the vibration channel is set up at all. The "none"
        // row then stays completely unanswered.
        if (vibrator != "none") {
            if (vibrate == "ok")
                fake.answer(kVibration, "vibrate", {});
            else
                fake.fail(kVibration, "vibrate");
        }

        Console console;
        testsupport::await(orvane::SoundHelper::playNewOrderBeep());
        QCOMPARE(Console::heads(), printed);
        if (audio == "fail")
            QVERIFY(Console::lines().first().contains("asset_not_found"));

        // The play call comes first whenever audio is answered or failed. The row's own list holds
        // only what follows it, e.g. hasVibrator then vibrate.
        QStringList expectedCalls;
        if (audio != "none")
            expectedCalls << kAudio + " play";
        QCOMPARE(fake.calls, expectedCalls + calls);
        if (audio != "none") {
            // The first recorded argument belongs to the play call, so it carries the asset path.
            const QVariantMap play = fake.arguments.first().toMap();
            QCOMPARE(play.value("asset").toString(), QStringLiteral("assets/sounds/beep.mp3"));
        }
        // vibrate is the last call when present, so its argument map is the last one recorded. It
        // carries a 200 duration.
        if (calls.contains(kVibration + " vibrate"))
            QCOMPARE(fake.arguments.last().toMap(), (QVariantMap{{"duration", 200}}));
    }

    // Two new orders in a row start the sound on the same player.
    void onePlayerForTheRun() {
        testsupport::FakeChannels fake;
        fake.answer(kAudio, "play", {});
        testsupport::await(orvane::SoundHelper::playNewOrderBeep());
        testsupport::await(orvane::SoundHelper::playNewOrderBeep());
        // Exactly one play call per beep, and no vibration calls, since play succeeds both times.
        QCOMPARE(fake.calls.size(), 2);
        // A non-empty playerId on the first play, repeated on the second, shows the player is
        // created once and reused.
        const QString first = fake.arguments[0].toMap().value("playerId").toString();
        QVERIFY(!first.isEmpty());
        QCOMPARE(fake.arguments[1].toMap().value("playerId").toString(), first);
    }

    // The vibration is started, not waited for; its late failure is still printed.
    void vibrationIsNotWaitedFor() {
        testsupport::FakeChannels fake;
        fake.fail(kAudio, "play");
        fake.answer(kVibration, "hasVibrator", true);
        kit::PendingResult gate;
        bool vibrating = false;
        // This handler replaces the vibration answers. hasVibrator answers at once, while vibrate
        // suspends on the gate and only then throws.
        fake.messenger.setMethodHandler(kVibration,
                                        [&](const QString& method, const QVariant&) -> QCoro::Task<QVariant> {
                                            if (method == "hasVibrator")
                                                co_return true;
                                            vibrating = true;
                                            co_await gate.result();
                                            throw kit::ChannelError("vibrator_busy", "late");
                                        });
        Console console;
        // The beep completes while vibrate is still suspended on the gate. So far only the audio
        // failure is printed and the vibration flag is already set.
        testsupport::await(orvane::SoundHelper::playNewOrderBeep());
        QVERIFY(vibrating);
        QCOMPARE(Console::heads(), QStringList{"Audio playback failed: "});
        gate.succeed();
        // Opening the gate lets vibrate throw later. QTRY spins the event loop until that late
        // failure adds the second console line.
        QTRY_COMPARE(Console::lines().size(), 2);
        QVERIFY(Console::lines().last().startsWith("Vibration failed: vibrator_busy"));
    }
};

QTEST_GUILESS_MAIN(TestSoundHelper)
#include "test_sound_helper.moc"
