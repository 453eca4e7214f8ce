/*
 * Tests kit::ScaffoldMessenger, which of() resolves to one per window from any widget inside it,
 * and the kit::SnackBar widgets it shows. Bars passed to showSnackBar() queue up: only the current
 * one is visible, and each closes after its own duration before the next shows. Closed bars are
 * deleted. A bar's geometry is recomputed when the window resizes, using the width function the
 * bar was built with. Deleting a window with bars still queued also takes its messenger.
 */
#include <kit/gui/widgets/snack_bar.h>

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The width function gives half the window width, so a 600-wide window gets a 300-wide bar, which
// the tests then expect centred at x = 150.
kit::SnackBar* bar(const QString& message, std::chrono::milliseconds duration = 3s) {
    return new kit::SnackBar(message, kit::SnackBar::Style{Qt::black, Qt::white, {}, {}, 8}, duration,
                             [](int windowWidth) { return windowWidth / 2; });
}

} // namespace

class TestSnackBarMessenger : public QObject {
    Q_OBJECT
private slots:
    void oneMessengerPerWindow() {
        QWidget window;
        auto* a = new QWidget(&window);
        auto* b = new QWidget(a);
        QVERIFY(kit::ScaffoldMessenger::of(a));
        QCOMPARE(kit::ScaffoldMessenger::of(a), kit::ScaffoldMessenger::of(b));
        QCOMPARE(kit::ScaffoldMessenger::of(&window), kit::ScaffoldMessenger::of(b));
        // An unrelated top-level widget resolves to a different messenger.
        QWidget other;
        QVERIFY(kit::ScaffoldMessenger::of(&other) != kit::ScaffoldMessenger::of(&window));
    }

    // Each bar runs its own full time, counted from when it shows.
    void barsShowInTurnAndCloseByThemselves() {
        QWidget window;
        window.resize(600, 400);
        window.show();
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        QSignalSpy shown(messenger, &kit::ScaffoldMessenger::snackBarShown);
        QSignalSpy closed(messenger, &kit::ScaffoldMessenger::snackBarClosed);
        kit::SnackBar* firstBar = bar(QStringLiteral("first"), 20ms);
        kit::SnackBar* secondBar = bar(QStringLiteral("second"), 20ms);
        QPointer<kit::SnackBar> first = firstBar;
        QPointer<kit::SnackBar> second = secondBar;
        messenger->showSnackBar(firstBar);
        messenger->showSnackBar(secondBar);
        // The second bar waits behind the first, so only one has been shown.
        QCOMPARE(shown.count(), 1);
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
        // Both 20ms bars expire in turn, and QTRY polls until the second close arrives.
        QTRY_COMPARE(closed.count(), 2);
        QCOMPARE(shown.count(), 2);
        // Compared as addresses: the bars may be gone by now.
        auto address = [](const QSignalSpy& spy, int i) {
            return quintptr(spy.at(i).at(0).value<kit::SnackBar*>());
        };
        QCOMPARE(address(shown, 0), quintptr(firstBar));
        QCOMPARE(address(shown, 1), quintptr(secondBar));
        QCOMPARE(address(closed, 0), quintptr(firstBar));
        QCOMPARE(address(closed, 1), quintptr(secondBar));
        QVERIFY(!messenger->current());
        QTRY_VERIFY(!first && !second); // deleted once closed
    }

    void barFollowsTheWindowSize() {
        QWidget window;
        window.resize(600, 400);
        window.show();
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        messenger->showSnackBar(bar(QStringLiteral("a message")));
        kit::SnackBar* current = messenger->current();
        QCOMPARE(current->width(), 300);
        QCOMPARE(current->x(), 150);
        window.resize(1000, 500);
        QCOMPARE(current->width(), 500);
        QCOMPARE(current->x(), 250);
        // bottom() is the last pixel row, so +1 gives the bar's lower edge, which must sit 16
        // pixels above the bottom of the 500-high window.
        QCOMPARE(current->geometry().bottom() + 1 + 16, 500);
    }

    void longMessageWrapsIntoATallerBar() {
        QWidget window;
        window.resize(400, 600);
        window.show();
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        messenger->showSnackBar(bar(QStringLiteral("short")));
        const int oneLine = messenger->current()->height();
        messenger->hideCurrentSnackBar();
        // A long run of single letters separated by spaces, which cannot fit on one line at 200
        // pixels, half of the 400-wide window.
        messenger->showSnackBar(bar(QString(40, u'w').split(QString()).join(u' ')));
        QVERIFY(messenger->current()->height() > oneLine);
        QCOMPARE(messenger->current()->width(), 200);
    }

    // The plain bar is text only and takes its turn in the same line as the other bars.
    void plainBarHoldsOnlyTheTextAndWaitsItsTurn() {
        QWidget window;
        window.resize(800, 400);
        window.show();
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        messenger->showSnackBar(bar(QStringLiteral("styled")));
        kit::SnackBar* plain = kit::SnackBar::plain(QStringLiteral("plain"), 3s);
        messenger->showSnackBar(plain);
        QCOMPARE(messenger->current()->message(), QStringLiteral("styled"));
        QCOMPARE(messenger->pendingCount(), 1);
        // Hiding the current bar promotes the pending plain one.
        messenger->hideCurrentSnackBar();
        QCOMPARE(messenger->current(), plain);
        QCOMPARE(plain->duration(), 3s);
        QVERIFY(plain->iconLabel()->isHidden());
        QVERIFY(plain->messageLabel()->isVisible());
        // The plain bar does not take half the window: it is 600 wide in the 800 window and 276
        // wide in the 300 window.
        QCOMPARE(plain->width(), 600);
        window.resize(300, 400);
        QCOMPARE(plain->width(), 276);
    }

    void windowClosingWithBarsWaitingIsSafe() {
        auto* window = new QWidget;
        window->show();
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(window);
        messenger->showSnackBar(bar(QStringLiteral("one"), 10ms));
        messenger->showSnackBar(bar(QStringLiteral("two"), 10ms));
        QPointer<kit::ScaffoldMessenger> guard(messenger);
        // Deleting the window also destroys its messenger while two bars with 10ms timers are
        // still queued.
        delete window;
        QVERIFY(!guard);
        QTest::qWait(0); // pending deletions and timers of the window run without touching it
    }
};

QTEST_MAIN(TestSnackBarMessenger)
#include "test_snack_bar_messenger.moc"
