/*
 * Drives SnackBarHelper through Qt Test and reads the results back from the kit::ScaffoldMessenger
 * found for a widget. The tests check the bar's width and placement against the window width, the
 * colours, duration, font and icon of each kind, that a second bar queues behind the first, and
 * that a null context is handled. Each test builds its own top-level window, calls one of the
 * helper's show functions, then inspects messenger->current(). init switches to the bundled en-US
 * translations before every test, so helper texts resolve the same way in each row.
 */
#include "support/app_locales.h"

#include "presentation/utils/snack_bar_helper.h"

#include <kit/gui/widgets/snack_bar.h>

#include <QApplication>
#include <QLabel>
#include <QtTest>

using namespace orvane;

class TestSnackBar : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every row starts from the same bundled
    // en-US translations.
    void init() { testsupport::useBundleTranslations(testsupport::kEnUs); }

    // The rows sit on either side of the 600-pixel boundary. At 600 the bar takes 90 percent (600
    // × 0.9 = 540), and a 400-wide window gives 360 the same way. At 601 and above it is held at
    // 500, so a 1280 window still yields 500.
    void widthFollowsTheWindow_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("barWidth");
        QTest::newRow("600: 90 %") << 600 << 540;
        QTest::newRow("601: fixed") << 601 << 500;
        QTest::newRow("narrow") << 400 << 360;
        QTest::newRow("wide") << 1280 << 500;
    }
    void widthFollowsTheWindow() {
        QFETCH(int, windowWidth);
        QFETCH(int, barWidth);
        QWidget window;
        window.resize(windowWidth, 700);
        window.show();
        // The bar is shown for a child widget, not the window itself, so the messenger lookup
        // starts from a descendant, while the expected width still follows the window's width.
        auto* screen = new QWidget(&window);
        SnackBarHelper::showInfo(screen, QStringLiteral("Saved"));
        kit::SnackBar* bar = kit::ScaffoldMessenger::of(screen)->current();
        QVERIFY(bar);
        QCOMPARE(bar->width(), barWidth);
        QVERIFY(bar->isVisible());
        // Floating: centred, above the window's bottom edge.
        QCOMPARE(bar->x(), (windowWidth - barWidth) / 2);
        // bottom() is y + height − 1, so being below height − 1 requires at least one pixel of gap
        // under the bar, not just fitting inside the window.
        QVERIFY(bar->geometry().bottom() < window.height() - 1);
    }

    // kind is a plain int so the test body's switch can map 0..2 to the named show functions; 3,
    // or any other value, falls to showInfo. Only the error row has a different duration, 4000 ms
    // against 3000 ms for the others. Warning and info expect the same colours, so only their
    // icons tell them apart, which kindsHaveDifferentIcons checks.
    void eachKindHasItsLook_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<int>("durationMs");
        QTest::newRow("success") << 0 << QColor(0x33, 0x33, 0x33) << QColor(Qt::white) << 3000;
        QTest::newRow("error") << 1 << QColor(0xEF, 0x53, 0x50) << QColor(Qt::white) << 4000;
        QTest::newRow("warning") << 2 << QColor(0xE0, 0xE0, 0xE0) << QColor(Qt::black) << 3000;
        QTest::newRow("info") << 3 << QColor(0xE0, 0xE0, 0xE0) << QColor(Qt::black) << 3000;
    }
    void eachKindHasItsLook() {
        QFETCH(int, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(int, durationMs);
        QWidget window;
        window.resize(800, 600);
        window.show();
        const QString message = QStringLiteral("Message");
        switch (kind) {
        case 0:
            SnackBarHelper::showSuccess(&window, message);
            break;
        case 1:
            SnackBarHelper::showError(&window, message);
            break;
        case 2:
            SnackBarHelper::showWarning(&window, message);
            break;
        default:
            SnackBarHelper::showInfo(&window, message);
            break;
        }
        kit::SnackBar* bar = kit::ScaffoldMessenger::of(&window)->current();
        QVERIFY(bar);
        QCOMPARE(bar->message(), message);
        // duration() is a std::chrono::milliseconds, as secondErrorWaitsForTheFirst compares it,
        // so count() gives the row's figure in milliseconds.
        QCOMPARE(bar->duration().count(), durationMs);
        QCOMPARE(bar->style().background, background);
        QCOMPARE(bar->style().foreground, foreground);
        QCOMPARE(bar->messageLabel()->font().weight(), QFont::Medium);
        QCOMPARE(bar->messageLabel()->font().pixelSize(), 14);
        // What is drawn: the background away from the rounded corners, the icon in the foreground.
        const QImage image = bar->grab().toImage();
        // Comparing rgb() ignores alpha, so only the colour channels of the grabbed pixel must
        // match the row's background.
        QCOMPARE(image.pixelColor(bar->width() / 2, 3).rgb(), background.rgb());
        const QImage icon = bar->iconLabel()->pixmap().toImage();
        // Looks for one fully opaque icon pixel of exactly the foreground colour; antialiased edge
        // pixels with lower alpha cannot count, and both loops stop at the first hit.
        bool drawnInForeground = false;
        for (int y = 0; y < icon.height() && !drawnInForeground; ++y)
            for (int x = 0; x < icon.width() && !drawnInForeground; ++x)
                drawnInForeground =
                    icon.pixelColor(x, y).alpha() == 255 && icon.pixelColor(x, y).rgb() == foreground.rgb();
        QVERIFY(drawnInForeground);
    }

    // The window is left unshown because the test needs only the icon pixmaps, not visible bars.
    void kindsHaveDifferentIcons() {
        QWidget window;
        window.resize(800, 600);
        QList<QImage> icons;
        for (auto type :
             {SnackBarType::success, SnackBarType::error, SnackBarType::warning, SnackBarType::info}) {
            SnackBarHelper::show(&window, QString(), type);
            kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
            // Same colour for every kind, so that only the glyph differs.
            QImage shape =
                messenger->current()->iconLabel()->pixmap().toImage().convertToFormat(QImage::Format_Alpha8);
            icons.append(shape);
            // Hiding the current bar before the next show makes each iteration's current() the bar
            // it just created. Otherwise the new bar would queue behind the first, as
            // secondErrorWaitsForTheFirst shows.
            messenger->hideCurrentSnackBar();
        }
        // Compares every unordered pair once (six pairs for four kinds); the failure message gives
        // indices in list order: success, error, warning, info.
        for (int i = 0; i < icons.size(); ++i)
            for (int j = i + 1; j < icons.size(); ++j)
                QVERIFY2(icons[i] != icons[j],
                         qPrintable(QStringLiteral("icons %1 and %2 alike").arg(i).arg(j)));
    }

    // When two errors are shown in a row, the second is held pending rather than replacing the
    // first, and hiding the current bar promotes it.
    void secondErrorWaitsForTheFirst() {
        QWidget window;
        window.resize(800, 600);
        window.show();
        SnackBarHelper::showError(&window, QStringLiteral("first"));
        SnackBarHelper::showError(&window, QStringLiteral("second"));
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(&window);
        QCOMPARE(messenger->current()->message(), QStringLiteral("first"));
        QCOMPARE(messenger->pendingCount(), 1);
        // The spy is created after both show calls, so the first bar's emission is not counted. A
        // count of 1 right after hideCurrentSnackBar means the pending bar was promoted
        // synchronously, since no event loop runs in between.
        QSignalSpy shown(messenger, &kit::ScaffoldMessenger::snackBarShown);
        messenger->hideCurrentSnackBar();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(messenger->current()->message(), QStringLiteral("second"));
        // The promoted bar keeps its own error duration of 4000 ms instead of starting with a
        // shorter one.
        QCOMPARE(messenger->current()->duration(), std::chrono::milliseconds(4000));
        QVERIFY(messenger->current()->isVisible());
    }

    void emptyMessageStillShowsTheIcon() {
        QWidget window;
        window.resize(800, 600);
        window.show();
        SnackBarHelper::showError(&window, QString());
        kit::SnackBar* bar = kit::ScaffoldMessenger::of(&window)->current();
        QVERIFY(bar && bar->isVisible());
        QVERIFY(bar->iconLabel()->isVisible());
        // With no text, the bar must still be at least 24 pixels high and keep its icon visible.
        QVERIFY(bar->height() >= 24);
    }

    void noContextShowsNothing() {
        // A null context must not crash: the call returns without a bar, and ScaffoldMessenger::of
        // finds no messenger for nullptr.
        SnackBarHelper::showError(nullptr, QStringLiteral("lost"));
        QVERIFY(!kit::ScaffoldMessenger::of(nullptr));
    }
};

QTEST_MAIN(TestSnackBar)
#include "test_snack_bar.moc"
