/*
 * Exercises the engine front end. `Engine::create` turns a `BundleDescription` into an engine, or
 * into null with a reason. The bundle names an assets folder, ICU data, the app library, an entry
 * point and arguments. `ViewController` wraps that engine into a view whose root widget the entry
 * point sets. A fixture lays the bundle out in a temporary folder, so each part can be left out
 * alone. Further tests cover `afterNextFrame` with and without an engine, and the `Messenger` with
 * `MethodChannel` and `EventChannel`: unanswered channels, results, thrown `ChannelError`s and one
 * event stream shared by two listeners.
 */
#include "support/await.h"
#include "support/test_env.h"

#include <kit/core/engine/channels.h>
#include <kit/gui/engine/engine.h>
#include <kit/gui/engine/view.h>

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A bundle in a temporary folder, with the parts asked for.
struct BundleFixture {
    // The folder lives as long as the fixture, so the bundle's paths stay valid through the test.
    QTemporaryDir dir;
    kit::BundleDescription bundle;
    // Each flag leaves out one part, yet all three paths are set regardless. A missing part
    // therefore shows up as a path that points nowhere.
    explicit BundleFixture(bool assets = true, bool icu = true, bool library = true) {
        QDir d(dir.path());
        d.mkpath("data");
        if (assets)
            d.mkpath("data/assets");
        if (icu) {
            QFile f(d.filePath("data/icudtl.dat"));
            f.open(QIODevice::WriteOnly);
            f.write("icu");
        }
        if (library) {
            // The library is copied from the built test app, whose entry points set the labels the
            // tests read back.
            QFile::copy(testsupport::testAppLibrary(), d.filePath("data/app.so"));
        }
        bundle.assetsPath = d.filePath("data/assets");
        bundle.icuDataPath = d.filePath("data/icudtl.dat");
        bundle.appLibraryPath = d.filePath("data/app.so");
    }
};

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void unusableBundleGivesNoEngine_data() {
        QTest::addColumn<bool>("assets");
        QTest::addColumn<bool>("icu");
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("entry");
        QTest::newRow("no app library") << true << true << false << QString();
        QTest::newRow("no assets folder") << false << true << true << QString();
        QTest::newRow("no ICU data") << true << false << true << QString();
        QTest::newRow("unknown entry point") << true << true << true << QStringLiteral("nowhere");
    }
    // For every unusable bundle, `create` must return null and fill `why`. The controller must
    // then accept that null engine and build neither engine nor view.
    void unusableBundleGivesNoEngine() {
        QFETCH(bool, assets);
        QFETCH(bool, icu);
        QFETCH(bool, library);
        QFETCH(QString, entry);
        BundleFixture fx(assets, icu, library);
        fx.bundle.entryPoint = entry;
        QString why;
        // `why` is passed by pointer, so the reason a bundle was refused can be shown.
        auto engine = kit::Engine::create(fx.bundle, &why);
        QVERIFY(!engine);
        QVERIFY(!why.isEmpty());
        // A null engine still yields a controller, one that holds no engine and makes no view.
        kit::ViewController controller(100, 100, std::move(engine));
        QVERIFY(!controller.engine());
        QVERIFY(!controller.view());
    }

    void entryPointGetsArgumentsAndDraws() {
        BundleFixture fx;
        // The arguments include one with blanks and an empty string. They must arrive unsplit,
        // with the empty entry kept.
        fx.bundle.arguments = {QStringLiteral("--switch"), QStringLiteral("a text with blanks"), QString()};
        auto engine = kit::Engine::create(fx.bundle);
        QVERIFY(engine);
        QVariant received;
        // The test app's entry point calls "started" on the "test/entry" channel with its
        // arguments, and the handler records them.
        engine->messenger()->setMethodHandler(
            "test/entry", [&received](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                if (method == QLatin1String("started"))
                    received = args;
                co_return {};
            });
        bool framed = false;
        // The frame callback is registered before any view exists. It can only fire once the view
        // has drawn, and by then the entry point has run.
        engine->addNextFrameCallback([&framed] { framed = true; });
        kit::ViewController controller(320, 200, std::move(engine));
        QVERIFY(controller.view());
        QVERIFY(!received.isValid()); // the entry point runs on the next turn, after registration
        QTRY_VERIFY(framed);
        QCOMPARE(received.toStringList(), fx.bundle.arguments);
        auto* label = qobject_cast<QLabel*>(controller.view()->root());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("test app"));
        // `assetPath` resolves a name against the bundle's assets folder, in its cleaned form.
        QCOMPARE(kit::assetPath(".env"), QDir::cleanPath(fx.bundle.assetsPath) + "/.env");
    }

    // "After the next frame" never waits for a frame that cannot come.
    void afterNextFrameWhenNoFrameIsDue() {
        // No engine at all: the next event-loop turn, never at once.
        bool ran = false;
        // With no engine, the callback must wait for a later event-loop turn rather than run
        // inside the call.
        kit::afterNextFrame([&ran] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);

        BundleFixture fx;
        kit::ViewController controller(320, 200, kit::Engine::create(fx.bundle));
        // The root appears only once the entry point has run on a later turn, so the test waits
        // for it before showing the window.
        QTRY_VERIFY(controller.view()->root());
        kit::View* view = controller.view();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        int painted = 0;
        // Counting `frameDrawn` tells a callback run after a real frame from one run without any
        // frame.
        QSignalSpy drawn(controller.engine(), &kit::Engine::frameDrawn);
        kit::afterNextFrame([&painted] { ++painted; });
        QTRY_COMPARE(painted, 1); // an idle, shown window draws one
        QCOMPARE(drawn.size(), 1);

        // A shown window that cannot paint (its updates held, as while minimised): the callbacks
        // run on the next turn, and later frames still come.
        view->setUpdatesEnabled(false);
        // With updates disabled, `drawn` stays at 1, yet the callback still runs.
        kit::afterNextFrame([&painted] { ++painted; });
        QTRY_COMPARE(painted, 2);
        QCOMPARE(drawn.size(), 1);
        view->setUpdatesEnabled(true);
        // Once updates are enabled again, the callback waits for a real frame, so `drawn` reaches
        // 2.
        kit::afterNextFrame([&painted] { ++painted; });
        QTRY_COMPARE(painted, 3);
        QCOMPARE(drawn.size(), 2);
    }

    void namedEntryPoint() {
        BundleFixture fx;
        // A named entry point picks another function in the same library. The label's text shows
        // which one ran.
        fx.bundle.entryPoint = QStringLiteral("other");
        kit::ViewController controller(100, 100, kit::Engine::create(fx.bundle));
        QVERIFY(controller.engine());
        QTRY_VERIFY(controller.view()->root());
        QCOMPARE(qobject_cast<QLabel*>(controller.view()->root())->text(), QStringLiteral("other entry"));
    }

    void channelNobodyAnswersFails() {
        kit::Messenger messenger;
        // No handler is registered for this channel on this messenger, so the awaited call must
        // throw with code `kMissingPlugin`.
        kit::MethodChannel channel(QStringLiteral("nobody/here"), &messenger);
        try {
            testsupport::await(channel.invokeMethod(QStringLiteral("ping")));
            QFAIL("the call should fail");
        } catch (const kit::ChannelError& e) {
            QCOMPARE(e.code(), kit::kMissingPlugin);
        }
        QString code;
        QObject context;
        // Listening on an unhandled event channel gives an inactive subscription. It reports
        // `kMissingPlugin` through the error callback, which comes later, hence `QTRY_COMPARE`.
        auto sub = kit::EventChannel(QStringLiteral("nobody/events"), &messenger)
                       .listen(
                           &context, [](const QVariant&) {},
                           [&code](const QString& c, const QString&) { code = c; });
        QVERIFY(!sub.active());
        QTRY_COMPARE(code, kit::kMissingPlugin);
    }

    // With no engine at all the call fails too, and only once awaited, as a handler's failure does.
    void channelWithoutEngineFailsWhenAwaited() {
        // The current messenger is process-wide. It is saved and restored after the call, so later
        // tests still find it.
        kit::Messenger* const current = kit::Messenger::current();
        kit::Messenger::setCurrent(nullptr);
        // Building the call must not throw; the failure only shows once the task is awaited.
        QCoro::Task<QVariant> call = kit::MethodChannel(QStringLiteral("any/channel")).invokeMethod("ping");
        QString code;
        try {
            testsupport::await(std::move(call));
        } catch (const kit::ChannelError& e) {
            code = e.code();
        }
        kit::Messenger::setCurrent(current);
        QCOMPARE(code, kit::kMissingPlugin);
    }

    void channelCarriesResultsAndErrors() {
        kit::Messenger messenger;
        // The handler echoes the method and its argument. For "fail" it throws `ChannelError`
        // inside the coroutine, and that must reach the awaiting caller as the same type.
        messenger.setMethodHandler("echo",
                                   [](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                                       if (method == QLatin1String("fail"))
                                           throw kit::ChannelError("denied", "no");
                                       co_return QVariantMap{{"method", method}, {"args", args}};
                                   });
        kit::MethodChannel channel("echo", &messenger);
        const QVariantMap answer = testsupport::await(channel.invokeMethod("hi", 42)).toMap();
        QCOMPARE(answer.value("method").toString(), QStringLiteral("hi"));
        QCOMPARE(answer.value("args").toInt(), 42);
        QVERIFY_THROWS_EXCEPTION(kit::ChannelError, testsupport::await(channel.invokeMethod("fail")));
    }

    void eventChannelStartsOnFirstListenerAndStopsOnLast() {
        kit::Messenger messenger;
        kit::EventSink* sink = nullptr;
        int listens = 0, cancels = 0;
        // The listen function runs once, for the first listener, and sends "first" at once. The
        // cancel function runs once the last listener has left.
        messenger.setStreamHandler("net", {[&](kit::EventSink* s) {
                                               sink = s;
                                               ++listens;
                                               s->success("first"); // delivered: listeners connect first
                                           },
                                           [&] { ++cancels; }});
        QObject context;
        QStringList a, b;
        auto subA = kit::EventChannel("net", &messenger).listen(&context, [&](const QVariant& v) {
            a << v.toString();
        });
        auto subB = kit::EventChannel("net", &messenger).listen(&context, [&](const QVariant& v) {
            b << v.toString();
        });
        // The second listener joins the running stream without a second listen call, so `b` never
        // sees "first".
        QCOMPARE(listens, 1);
        sink->success("second");
        subA.cancel();
        // After A cancels, only B gets "third". The stream is not cancelled while B remains.
        sink->success("third");
        QCOMPARE(a, (QStringList{"first", "second"}));
        QCOMPARE(b, (QStringList{"second", "third"}));
        QCOMPARE(cancels, 0);
        subB.cancel();
        QCOMPARE(cancels, 1);
    }
};

// `QTEST_MAIN` gives a full application, because these tests build and show widgets.
QTEST_MAIN(TestEngine)
#include "test_engine.moc"
