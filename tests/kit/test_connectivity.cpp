/*
 * Tests the connectivity client against fake channels. A table test sets up the plug-in's answer
 * or failure for the "check" call and expects either a list of kinds, with isUp judged from it, or
 * a thrown ChannelError. A second test registers a stream handler on the status channel and shows
 * that subscribing opens the stream, events reach the callback, and dropping the subscription
 * cancels it.
 */
#include "support/await.h"
#include "support/fake_channels.h"

#include <kit/core/support/connectivity.h>

#include <QtTest>

// The connectivity client: the plug-in's answer as it is; where nothing can tell, the network
// counts as up; any other failure reaches the caller.
class TestConnectivity : public QObject {
    Q_OBJECT
private slots:
    // An empty failure means the plug-in answers with kinds, and an empty expected list means the
    // call must throw; e.g. "no plug-in" answers nothing yet expects {"other"} and up.
    void check_data() {
        QTest::addColumn<QString>("failure"); // empty: the plug-in answers kinds
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("expected"); // empty: the check fails
        QTest::addColumn<bool>("up");
        QTest::newRow("wired") << "" << QStringList{"ethernet"} << QStringList{"ethernet"} << true;
        QTest::newRow("offline") << "" << QStringList{"none"} << QStringList{"none"} << false;
        QTest::newRow("no plug-in") << "missing_plugin" << QStringList() << QStringList{"other"} << true;
        QTest::newRow("no system source")
            << "no_network_information" << QStringList() << QStringList{"other"} << true;
        QTest::newRow("plug-in failure") << "failed" << QStringList() << QStringList() << false;
    }
    void check() {
        QFETCH(QString, failure);
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, expected);
        QFETCH(bool, up);
        testsupport::FakeChannels channels;
        // For the missing-plug-in case nothing is registered at all, so the call finds no handler;
        // other failures are answered with that error code.
        if (failure.isEmpty())
            channels.answer(kit::Connectivity::kChannel, "check", kinds);
        else if (failure != kit::kMissingPlugin)
            channels.fail(kit::Connectivity::kChannel, "check", failure);
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(kit::ChannelError,
                                     testsupport::await(kit::Connectivity::checkConnectivity()));
            return;
        }
        const QStringList answer = testsupport::await(kit::Connectivity::checkConnectivity());
        QCOMPARE(answer, expected);
        QCOMPARE(kit::Connectivity::isUp(answer), up);
    }

    void changesArriveWhileSubscribed() {
        testsupport::FakeChannels channels;
        kit::EventSink* sink = nullptr;
        channels.messenger.setStreamHandler(
            kit::Connectivity::kStatusChannel,
            kit::StreamHandler{[&](kit::EventSink* s) { sink = s; }, [&] { sink = nullptr; }});
        QObject context;
        QList<QStringList> seen;
        auto subscription = kit::Connectivity::onConnectivityChanged(
            &context, [&](const QStringList& kinds) { seen << kinds; });
        // The stream is opened as soon as the subscription is made, before any event.
        QVERIFY(sink);
        sink->success(QStringList{"wifi"});
        QCOMPARE(seen, QList<QStringList>{QStringList{"wifi"}});
        // Dropping the subscription must cancel the stream, which the handler shows by clearing
        // sink.
        subscription.reset();
        QVERIFY(!sink);
    }
};

QTEST_GUILESS_MAIN(TestConnectivity)
#include "test_connectivity.moc"
