/*
 * Tests MapUtils::openLocationInMap and openWebpage against a FakeLauncher made the current
 * messenger. The launcher records each request together with its method name and answers opened,
 * not opened, or with a ChannelError. Map opening builds a search URL on the host named by
 * ORVANE_WEB_MAP_HOST, and shows a snack bar on the window when the coordinates are missing or the
 * launch does not succeed. openWebpage rejects bad addresses before sending any request, and
 * passes launcher failures back as exceptions. testsupport::await runs each coroutine to its end.
 */
#include "support/app_locales.h"
#include "support/await.h"

#include "presentation/utils/map_utils.h"
#include "presentation/utils/open_webpage.h"
#include "presentation/utils/url_launcher.h"

#include <kit/core/engine/messenger.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QApplication>
#include <QtTest>

using namespace orvane;

namespace {

// Stands in for the URL launcher plug-in: records each request and answers as told.
struct FakeLauncher {
    // The order matters: data rows pass 0, 1 and 2, which are cast to this enum.
    enum class Answer { opened, notOpened, fails };
    kit::Messenger messenger;
    QList<QVariantMap> requests;
    Answer answer = Answer::opened;
    // This runs after the request is recorded but before the answer, so a test can change things
    // while the call is in flight.
    std::function<void()> beforeAnswer;

    FakeLauncher() {
        kit::Messenger::setCurrent(&messenger);
        messenger.setMethodHandler(
            UrlLauncher::kChannel,
            [this](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                QVariantMap request = args.toMap();
                request.insert(QStringLiteral("method"), method);
                requests.append(request);
                if (beforeAnswer)
                    beforeAnswer();
                if (answer == Answer::fails)
                    throw kit::ChannelError(QStringLiteral("launch-failed"), QStringLiteral("no handler"));
                co_return answer == Answer::opened;
            });
    }
    ~FakeLauncher() { kit::Messenger::setCurrent(nullptr); }
};

QString shownMessage(QWidget* window) {
    kit::SnackBar* bar = kit::ScaffoldMessenger::of(window)->current();
    return bar ? bar->message() : QString();
}

} // namespace

Q_DECLARE_METATYPE(QList<double>)

class TestOpenLinks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The host is set before any map call, and the expected URLs are built on it.
        qputenv("ORVANE_WEB_MAP_HOST", "maps.example.test");
        testsupport::useBundleTranslations(testsupport::kEnUs);
    }

    void openLocationInMap_data() {
        QTest::addColumn<QList<double>>("coordinates");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("message");
        const QString kabul =
            QStringLiteral("https://maps.example.test/maps/search/?api=1&query=34.5%2C69.2");
        const QString notAvailable = QStringLiteral("error.map.coordinates_not_available");
        const QString unableToOpen = QStringLiteral("error.map.unable_to_open");
        QTest::newRow("opened") << QList<double>{34.5, 69.2} << 0 << kabul << QString();
        // Only the first two values are used, and the third does not show up in the URL.
        QTest::newRow("further values ignored")
            << QList<double>{34.5, 69.2, 1800.0} << 0 << kabul << QString();
        QTest::newRow("not opened") << QList<double>{34.5, 69.2} << 1 << kabul << unableToOpen;
        QTest::newRow("launcher fails") << QList<double>{34.5, 69.2} << 2 << kabul << unableToOpen;
        // With fewer than two values nothing is requested, and the message is
        // error.map.coordinates_not_available.
        QTest::newRow("no position") << QList<double>{} << 0 << QString() << notAvailable;
        QTest::newRow("one value") << QList<double>{34.5} << 0 << QString() << notAvailable;
    }
    void openLocationInMap() {
        QFETCH(QList<double>, coordinates);
        QFETCH(int, answer);
        QFETCH(QString, requested);
        QFETCH(QString, message);
        FakeLauncher launcher;
        launcher.answer = FakeLauncher::Answer(answer);
        QWidget window;
        window.resize(800, 600);
        // The message goes to the scaffold messenger of the window, reached from the child view
        // that is passed in.
        auto* view = new QWidget(&window);
        testsupport::await(MapUtils::openLocationInMap(coordinates, view));
        if (requested.isEmpty()) {
            QVERIFY(launcher.requests.isEmpty());
        } else {
            QCOMPARE(launcher.requests.size(), 1);
            QCOMPARE(launcher.requests[0].value("method").toString(), QStringLiteral("launch"));
            QCOMPARE(launcher.requests[0].value("url").toString(), requested);
            // Links open in an external application, never inside the app.
            QCOMPARE(launcher.requests[0].value("mode").toString(), QStringLiteral("externalApplication"));
        }
        // The expected text is the translation of the key, or no bar at all.
        QCOMPARE(shownMessage(&window), message.isEmpty() ? QString() : kit::tr(message));
    }

    void closedViewGetsNoMessage() {
        FakeLauncher launcher;
        launcher.answer = FakeLauncher::Answer::notOpened;
        auto* window = new QWidget;
        auto* view = new QWidget(window);
        // Deleting the window also deletes the view, its child, before the not-opened answer
        // arrives. The call must still complete with its one request while showing nothing on the
        // destroyed view.
        launcher.beforeAnswer = [&] { delete window; };
        testsupport::await(MapUtils::openLocationInMap({34.5, 69.2}, view));
        QCOMPARE(launcher.requests.size(), 1);
    }

    void openWebpage_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("failure");
        QTest::newRow("web page") << "https://orvane.af/privacy" << 0 << true << QString();
        // Unlike the map, a webpage that is not opened counts as no failure.
        QTest::newRow("not opened is no failure") << "https://orvane.af/terms" << 1 << true << QString();
        QTest::newRow("telephone") << "tel:+93700000000" << 0 << true << QString();
        QTest::newRow("launcher fails") << "https://orvane.af/about" << 2 << true << "channel";
        // Relative, empty and unparsable addresses throw InvalidAddressError before any request is
        // sent.
        QTest::newRow("relative") << "privacy" << 0 << false << "address";
        QTest::newRow("empty") << "" << 0 << false << "address";
        QTest::newRow("does not parse") << "https://exa mple.com/%zz" << 0 << false << "address";
    }
    void openWebpage() {
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(bool, requested);
        QFETCH(QString, failure);
        FakeLauncher launcher;
        launcher.answer = FakeLauncher::Answer(answer);
        QString failed;
        try {
            testsupport::await(orvane::openWebpage(address));
        } catch (const InvalidAddressError&) {
            failed = QStringLiteral("address");
        } catch (const kit::ChannelError&) {
            failed = QStringLiteral("channel");
        }
        QCOMPARE(failed, failure);
        QCOMPARE(launcher.requests.size(), requested ? 1 : 0);
        if (requested)
            QCOMPARE(launcher.requests[0].value("url").toString(), address);
    }

    void noLauncherFailsTheWebpage() {
        kit::Messenger empty;
        kit::Messenger::setCurrent(&empty);
        // An empty messenger has no launcher handler, so the call ends in a ChannelError.
        QVERIFY_THROWS_EXCEPTION(kit::ChannelError,
                                 testsupport::await(orvane::openWebpage("https://orvane.af")));
        kit::Messenger::setCurrent(nullptr);
    }
};

QTEST_MAIN(TestOpenLinks)
#include "test_open_links.moc"
