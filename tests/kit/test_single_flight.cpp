/*
 * Checks that kit::SingleFlight gives every caller who arrives while a run is going that one run's
 * outcome. Three run() calls are made before any is awaited, and the shared lambda counts its runs
 * and sleeps 20ms. All three must then get "id-1", or the same exception in the failure row, with
 * runs left at 1 and inFlight() false afterwards.
 */
#include "support/await.h"

#include <kit/core/support/single_flight.h>

#include <QCoro/QCoroTimer>
#include <QtTest>

using namespace std::chrono_literals;

class TestSingleFlight : public QObject {
    Q_OBJECT

private slots:
    void callersDuringARunShareIt_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("result") << false;
        QTest::newRow("failure") << true;
    }
    void callersDuringARunShareIt() {
        QFETCH(bool, fails);
        kit::SingleFlight<QString> flight;
        int runs = 0;
        auto make = [&]() -> QCoro::Task<QString> {
            ++runs;
            // The sleep keeps the run unfinished while the other two callers join it.
            co_await QCoro::sleepFor(20ms);
            if (fails)
                throw std::runtime_error("store locked");
            co_return QStringLiteral("id-%1").arg(runs);
        };
        std::vector<QCoro::Task<QString>> callers;
        for (int i = 0; i < 3; ++i)
            callers.push_back(flight.run(make));
        QVERIFY(flight.inFlight());
        for (auto& caller : callers) {
            try {
                QCOMPARE(testsupport::await(std::move(caller)), QStringLiteral("id-1"));
                QVERIFY(!fails);
            } catch (const std::runtime_error& e) {
                QVERIFY(fails);
                QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("store locked"));
            }
        }
        QCOMPARE(runs, 1);
        QVERIFY(!flight.inFlight());
        // A caller after the run ended starts a new one.
        fails = false;
        QCOMPARE(testsupport::await(flight.run(make)), QStringLiteral("id-2"));
    }
};

QTEST_GUILESS_MAIN(TestSingleFlight)
#include "test_single_flight.moc"
