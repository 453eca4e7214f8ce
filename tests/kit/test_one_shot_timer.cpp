#include <kit/core/support/one_shot_timer.h>

#include <QCoreApplication>
#include <QtTest>

#include <chrono>

using namespace std::chrono_literals;

class TestOneShotTimer : public QObject {
    Q_OBJECT

private slots:
    // A start while one is pending replaces it: only the newest run runs, once.
    void startReplacesThePendingRun() {
        kit::QtOneShotTimer timer;
        QStringList runs;
        timer.start(0ms, [&runs] { runs << "first"; });
        timer.start(0ms, [&runs] { runs << "second"; });
        QVERIFY(timer.isActive());
        QTRY_COMPARE(runs, QStringList{"second"});
        QVERIFY(!timer.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(runs, QStringList{"second"});
    }

    void stopDropsThePendingRun() {
        kit::QtOneShotTimer timer;
        int runs = 0;
        timer.start(0ms, [&runs] { ++runs; });
        timer.stop();
        QVERIFY(!timer.isActive());
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }

    // A run that starts the timer again (a search that is still typed) replaces itself safely.
    void aRunMayStartTheTimerAgain() {
        kit::QtOneShotTimer timer;
        QStringList runs;
        timer.start(0ms, [&] {
            runs << "typed";
            timer.start(0ms, [&runs] { runs << "again"; });
        });
        QTRY_COMPARE(runs, (QStringList{"typed", "again"}));
        QVERIFY(!timer.isActive());
    }
};

QTEST_GUILESS_MAIN(TestOneShotTimer)
#include "test_one_shot_timer.moc"
