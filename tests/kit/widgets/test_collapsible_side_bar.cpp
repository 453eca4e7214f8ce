/*
 * Checks a side bar that is 70 wide collapsed and 230 open, driven by a controller that holds its
 * open state and selected index. Widths, arrow direction, selection bounds, content replacement
 * and screenshots in both reading directions are each tested. SteppedAnimations replaces the
 * animation clock, so widths part-way through a run can be checked exactly. It has to exist before
 * the toggle that starts a run, because an animation started under the default driver is not
 * stepped by it. cleanup puts the application back to left-to-right after every test, so a
 * right-to-left row cannot leak into the next one.
 */
#include "support/widget_support.h"

#include <kit/gui/widgets/collapsible_side_bar.h>
#include <kit/gui/widgets/glyph.h>

#include <QAnimationDriver>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Dark pixels of the toggle's arrow above its shaft, on each half: only the arrow head is there.
QPair<int, int> headPixels(const QToolButton* toggle) {
    // The pixmap is taken at 24x24 with a pixel ratio of 1.0, so image pixels match the logical
    // pixels the rows and halves are counted in.
    const QImage image = toggle->icon().pixmap(QSize(24, 24), 1.0).toImage();
    int left = 0;
    int right = 0;
    for (int y = 4; y < 10; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Only pixels more than half opaque count, so the icon's soft edges do not tip the
            // balance between the halves.
            if (qAlpha(image.pixel(x, y)) > 128)
                (x < 12 ? left : right) += 1;
        }
    }
    return {left, right};
}

// A stand-in for the app's items: icons always, titles only while the bar is open.
QWidget* sampleItems(kit::CollapsibleSideBar* bar, const QStringList& titles) {
    // The holder is returned without a parent; the caller passes it to the bar through setContent.
    auto* items = new QWidget;
    auto* column = new QVBoxLayout(items);
    // There is one glyph for each row by index, so three titles use all three.
    const QList<kit::Glyph> glyphs{kit::Glyph::ListAlt, kit::Glyph::Restaurant, kit::Glyph::DeliveryRider};
    for (int i = 0; i < titles.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        auto* icon = new QLabel;
        icon->setPixmap(kit::glyphPixmap(glyphs.at(i), 24, QColor(0x1E, 0x88, 0xE5)));
        auto* title = new QLabel(titles.at(i));
        // A bar built open never emits settled for its start, so the title's first visibility is
        // read from the controller.
        title->setVisible(bar->controller()->isExtended());
        // settled carries the end state, so titles appear only once the bar has reached its full
        // width.
        QObject::connect(bar, &kit::CollapsibleSideBar::settled, title, &QLabel::setVisible);
        QObject::connect(bar->controller(), &kit::SideBarController::extendedChanged, title,
                         [title](bool extended) {
                             // Titles are hidden as soon as a collapse starts, not at its end, so
                             // text never sits in a shrinking bar.
                             if (!extended)
                                 title->hide();
                         });
        line->addWidget(icon);
        line->addWidget(title, 1);
        column->addWidget(row);
    }
    column->addStretch();
    return items;
}

// Animations move only when the test steps them, by the time it says: a busy machine can neither
// skip their frames nor make them outlast a wait.
class SteppedAnimations : public QAnimationDriver {
public:
    // Installing makes this driver the animation clock for as long as the object lives; the
    // destructor hands the clock back.
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    qint64 elapsed() const override { return now_; }
    // Frames of 16 ms, each after the pending events (an animation starts on a later turn).
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Events are processed before each tick, so an animation started by a click or a
            // signal is running before time moves.
            QCoreApplication::processEvents();
            now_ += 16;
            // Each advance moves every running animation to the new time; 10 frames reach 160 ms
            // and 30 reach 480 ms.
            advance();
        }
    }

protected:
    void start() override {
        // The clock restarts from zero whenever the driver starts, so every run is measured from
        // its own beginning.
        now_ = 0;
        QAnimationDriver::start();
    }

private:
    qint64 now_ = 0;
};

} // namespace

class TestCollapsibleSideBar : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void startsAsTheControllerIsWithoutAnimating() {
        kit::SideBarController controller(5);
        QCOMPARE(controller.selectedIndex(), 0);
        QVERIFY(!controller.isExtended());
        {
            // The bar is scoped so it is gone before the controller changes; the controller
            // outlives every bar built on it.
            kit::CollapsibleSideBar bar(&controller);
            QCOMPARE(bar.width(), 70);
            QCOMPARE(bar.extension(), 0.0);
        }
        controller.setExtended(true);
        kit::CollapsibleSideBar rebuilt(&controller); // a bar built again keeps the vendor's choice
        // A bar built on an open controller starts at the open width, with no run.
        QCOMPARE(rebuilt.width(), 230);
        QVERIFY(!rebuilt.isAnimating());
        QCOMPARE(rebuilt.extension(), 1.0);
    }

    void animatesToTheEndWidths() {
        SteppedAnimations animations;
        kit::SideBarController controller(5);
        kit::CollapsibleSideBar bar(&controller);
        // With 300 ms, 10 frames (160 ms) land mid-way and a further 30 frames (480 ms more) go
        // well past the end.
        QCOMPARE(bar.style().durationMs, 300);
        QSignalSpy settled(&bar, &kit::CollapsibleSideBar::settled);
        QSignalSpy extension(&bar, &kit::CollapsibleSideBar::extensionChanged);

        // The click flips the controller at once, and the width change then follows as an
        // animation.
        bar.toggleButton()->click();
        QVERIFY(controller.isExtended());
        QVERIFY(bar.isAnimating());
        animations.frames(10);
        QVERIFY(bar.width() > 70 && bar.width() < 230); // on its way
        QVERIFY(settled.isEmpty());
        animations.frames(30);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.last().first().toBool(), true);
        QCOMPARE(bar.width(), 230);
        QCOMPARE(bar.extension(), 1.0);
        // More than two extension values, the first and the last, show that it passed through
        // steps in between.
        QVERIFY(extension.size() > 2); // it went there in steps
        QCOMPARE(extension.last().first().toReal(), 1.0);

        // Toggling the controller directly, without the button, animates the bar back as well.
        controller.toggle();
        animations.frames(30);
        QCOMPARE(settled.size(), 2);
        QCOMPARE(settled.last().first().toBool(), false);
        QCOMPARE(bar.width(), 70);
    }

    void aToggleDuringTheAnimationTurnsBack() {
        SteppedAnimations animations;
        kit::SideBarController controller(5);
        kit::CollapsibleSideBar bar(&controller);
        QSignalSpy settled(&bar, &kit::CollapsibleSideBar::settled);
        controller.toggle();
        animations.frames(10);
        QVERIFY(bar.width() > 70 && bar.width() < 230); // on its way
        // A reverse at 160 ms runs back from the width reached; the opening run never settles, so
        // settled fires once, with false.
        controller.toggle();
        animations.frames(30);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.first().first().toBool(), false);
        QCOMPARE(bar.width(), 70);
    }

    void thePageTakesTheRest() {
        kit::SideBarController controller(5);
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        // With no margins and no spacing, the page gets 800 minus the bar: 730 collapsed and 570
        // open.
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* bar = new kit::CollapsibleSideBar(&controller);
        auto* page = new QWidget;
        row->addWidget(bar);
        row->addWidget(page, 1);
        window.resize(800, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Layout runs on later event turns, so the width is polled.
        QTRY_COMPARE(page->width(), 730);
        QCOMPARE(bar->height(), 400);
        // The driver is installed after the window is up but before the toggle, which is the only
        // animation that needs stepping.
        SteppedAnimations animations;
        QSignalSpy settled(bar, &kit::CollapsibleSideBar::settled);
        controller.toggle();
        animations.frames(30);
        QCOMPARE(settled.size(), 1);
        // The bar's new width reaches the page through a relayout on a later turn.
        QTRY_COMPARE(page->width(), 570);
    }

    void toggleArrow_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("pointsRight");
        QTest::newRow("english collapsed: forward") << Qt::LeftToRight << false << true;
        QTest::newRow("english open: back") << Qt::LeftToRight << true << false;
        // Right to left, the collapsed bar's forward arrow points left and the open bar's back
        // arrow points right.
        QTest::newRow("dari collapsed: forward") << Qt::RightToLeft << false << false;
        QTest::newRow("dari open: back") << Qt::RightToLeft << true << true;
    }
    void toggleArrow() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(bool, extended);
        QFETCH(bool, pointsRight);
        QGuiApplication::setLayoutDirection(direction);
        kit::SideBarController controller(5);
        kit::CollapsibleSideBar bar(&controller);
        // The state is set without stepping any frames, so only the arrow, which follows the
        // controller at once, is checked.
        controller.setExtended(extended);
        QCOMPARE(bar.toggleArrowPointsRight(), pointsRight);
        const auto [left, right] = headPixels(bar.toggleButton());
        // A blank icon would give 0 to 0; this first makes sure the arrow was drawn at all.
        QVERIFY(left + right > 0);
        QCOMPARE(right > left, pointsRight);
    }

    void arrowTurnsWithTheDirection() {
        kit::SideBarController controller(5);
        kit::CollapsibleSideBar bar(&controller);
        QVERIFY(headPixels(bar.toggleButton()).second > headPixels(bar.toggleButton()).first);
        // The bar's own direction flips the arrow, even with the application still left-to-right.
        bar.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(headPixels(bar.toggleButton()).first > headPixels(bar.toggleButton()).second);
    }

    void selection_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("selected");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 4 << true;
        // Five items have indices 0 to 4, so 5 is one past the end.
        QTest::newRow("past the last fails") << 5 << false;
        QTest::newRow("negative fails") << -1 << false;
    }
    void selection() {
        QFETCH(int, index);
        QFETCH(bool, selected);
        kit::SideBarController controller(5);
        // Starting at 2 means neither accepted index equals the start, and a refused one must
        // leave 2 in place.
        controller.selectIndex(2);
        QSignalSpy changed(&controller, &kit::SideBarController::selectedIndexChanged);
        QCOMPARE(controller.selectIndex(index), selected);
        QCOMPARE(controller.selectedIndex(), selected ? index : 2);
        QCOMPARE(changed.size(), selected ? 1 : 0);
        // Selecting the current index returns true but emits no second signal.
        QVERIFY(controller.selectIndex(controller.selectedIndex())); // the same index is no change
        QCOMPARE(changed.size(), selected ? 1 : 0);
    }

    void contentIsReplaced() {
        kit::SideBarController controller(1);
        kit::CollapsibleSideBar bar(&controller);
        // The QPointer turns null when the first label is deleted, so its removal can be seen
        // without touching freed memory.
        QPointer<QWidget> first = new QLabel(QStringLiteral("a"));
        bar.setContent(first);
        QCOMPARE(first->parentWidget(), &bar);
        bar.setContent(new QLabel(QStringLiteral("b")));
        // The old content may be deleted on a later event turn, so it is polled.
        QTRY_VERIFY(first.isNull());
        QCOMPARE(qobject_cast<QLabel*>(bar.content())->text(), QStringLiteral("b"));
    }

    void screenshots_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("english") << Qt::LeftToRight << "kit_side_bar_en"
                                 << QStringList{"Orders", "Restaurant", "Carriers"};
        QTest::newRow("dari") << Qt::RightToLeft << "kit_side_bar_fa"
                              << QStringList{"سفارش‌ها", "رستورانت",
                                             "انتقال‌دهنده‌ها"};
    }
    void screenshots() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        QGuiApplication::setLayoutDirection(direction);
        QWidget window;
        // Only the widget named page gets the white background; the bars keep the colour from
        // their style.
        window.setStyleSheet(QStringLiteral("QWidget#page { background: white }"));
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // Two controllers put a collapsed bar and an open bar side by side in one screenshot.
        kit::SideBarController collapsedController(3);
        kit::SideBarController openController(3);
        openController.setExtended(true);
        kit::SideBarStyle style;
        style.background = QColor(0xF3, 0xF6, 0xFA);
        style.toggleIcon = QColor(0x42, 0x42, 0x42);
        // Both bars are built from the same style, so only their open state differs.
        for (kit::SideBarController* controller : {&collapsedController, &openController}) {
            auto* bar = new kit::CollapsibleSideBar(controller, style);
            bar->setContent(sampleItems(bar, titles));
            row->addWidget(bar);
        }
        auto* page = new QLabel(QStringLiteral("page"));
        page->setObjectName(QStringLiteral("page"));
        page->setAlignment(Qt::AlignCenter);
        row->addWidget(page, 1);
        window.resize(500, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testsupport::saveScreenshot(&window, name);
    }
};

QTEST_MAIN(TestCollapsibleSideBar)
#include "test_collapsible_side_bar.moc"
