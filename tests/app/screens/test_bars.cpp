// The bars and marks drawn with no style sheet of their own: the title bar's side margin in either
// reading direction and its title under the app's sheet, a badge's ground, a bar's bare button.
#include "presentation/components/badge_label.h"
#include "presentation/components/bare_tool_button.h"
#include "presentation/components/title_bar.h"
#include "presentation/themes/app_style.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QtTest>

using namespace orvane;

namespace {

// The distance from widget's reading-start edge to the bar's.
int fromReadingStart(const QWidget* bar, const QWidget* widget) {
    const QRect area(widget->mapTo(bar, QPoint(0, 0)), widget->size());
    return bar->layoutDirection() == Qt::RightToLeft ? bar->width() - 1 - area.right() : area.left();
}

QImage drawnOn(QWidget* widget, const QColor& ground) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(ground);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestBars : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyTheme(getLightTheme()); }

    // The title (or the back button before it) keeps the pages' side margin of 24 at the reading
    // start, also after the direction changes under a built bar.
    void titleKeepsThePageMargin_data() {
        QTest::addColumn<Qt::LayoutDirection>("built");
        QTest::addColumn<Qt::LayoutDirection>("shown");
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("back");
        QTest::newRow("ltr plain") << Qt::LeftToRight << Qt::LeftToRight << int(TitleBar::Look::plain)
                                   << false;
        QTest::newRow("rtl plain") << Qt::RightToLeft << Qt::RightToLeft << int(TitleBar::Look::plain)
                                   << false;
        QTest::newRow("rtl page, back")
            << Qt::RightToLeft << Qt::RightToLeft << int(TitleBar::Look::page) << true;
        QTest::newRow("ltr page, back")
            << Qt::LeftToRight << Qt::LeftToRight << int(TitleBar::Look::page) << true;
        QTest::newRow("built ltr, shown rtl")
            << Qt::LeftToRight << Qt::RightToLeft << int(TitleBar::Look::plain) << false;
        QTest::newRow("built rtl, shown ltr")
            << Qt::RightToLeft << Qt::LeftToRight << int(TitleBar::Look::page) << true;
    }
    void titleKeepsThePageMargin() {
        QFETCH(Qt::LayoutDirection, built);
        QFETCH(Qt::LayoutDirection, shown);
        QFETCH(int, look);
        QFETCH(bool, back);
        QWidget window;
        window.setLayoutDirection(built);
        auto* bar = new TitleBar({.title = QStringLiteral("Menu"),
                                  .back = back ? TitleBar::Back::custom : TitleBar::Back::none,
                                  .look = TitleBar::Look(look)},
                                 &window);
        window.setLayoutDirection(shown);
        bar->resize(500, bar->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->layout()->activate();
        const QWidget* first = back ? static_cast<QWidget*>(bar->backButton()) : bar->title();
        QCOMPARE(fromReadingStart(bar, first), 24);
        if (back)
            QVERIFY(fromReadingStart(bar, bar->title()) > 24);
    }

    // The app's style and font do not reach the bar's title: each look keeps its own title size.
    void titleSizeSurvivesTheAppStyle_data() {
        QTest::addColumn<int>("look");
        QTest::addColumn<int>("size");
        QTest::newRow("plain") << int(TitleBar::Look::plain) << getLightTheme().appBar.title.size;
        QTest::newRow("centred") << int(TitleBar::Look::centred)
                                 << getLightTheme().textTheme.headlineSmall.size;
    }
    void titleSizeSurvivesTheAppStyle() {
        QFETCH(int, look);
        QFETCH(int, size);
        QVERIFY(dynamic_cast<AppStyle*>(QApplication::style()));
        QCOMPARE_NE(QApplication::font().pixelSize(), size);
        QWidget window;
        auto* bar =
            new TitleBar({.title = QStringLiteral("Settings"), .look = TitleBar::Look(look)}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar->title()->font().pixelSize(), size);
        QCOMPARE(bar->title()->font().weight(), QFont::Bold);
        QVERIFY(bar->styleSheet().isEmpty() && bar->title()->styleSheet().isEmpty());
    }

    void badgeDrawsItsGroundAroundTheText() {
        const ChipStyle look{QColor(0xEF, 0x44, 0x44), 1.0, TextStyle{11, QFont::Bold, Qt::white},
                             QMargins(6, 0, 6, 0), 10};
        BadgeLabel badge(look);
        badge.setText(QStringLiteral("7"));
        badge.setAlignment(Qt::AlignCenter);
        QLabel bare(QStringLiteral("7"));
        bare.setFont(badge.font());
        // The padding around the text, as a style sheet's padding would add.
        QCOMPARE(badge.sizeHint().width(), bare.sizeHint().width() + 12);
        badge.resize(24, 20);
        const QImage image = drawnOn(&badge, Qt::white);
        // Inside the padding: the ground; outside the rounded corner: what lies behind.
        QCOMPARE(image.pixelColor(4, 10), look.fill);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        // The text in its own ink on the ground.
        bool ink = false;
        for (int x = 8; x < 16 && !ink; ++x)
            for (int y = 4; y < 16 && !ink; ++y)
                ink = image.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(ink);
    }

    // A bar's button shows its icon alone: no panel when hovered or pressed, at the size the
    // bars lay out for it.
    void bareButtonDrawsNoPanel_data() {
        QTest::addColumn<bool>("down");
        QTest::newRow("up") << false;
        QTest::newRow("pressed") << true;
    }
    void bareButtonDrawsNoPanel() {
        QFETCH(bool, down);
        BareToolButton button;
        button.setIconSize(QSize(22, 22));
        button.setIcon(kit::glyphIcon(kit::Glyph::Close, Qt::black));
        QCOMPARE(button.sizeHint(), QSize(25, 25));
        button.resize(button.sizeHint());
        button.setDown(down);
        const QImage image = drawnOn(&button, Qt::white);
        for (const QPoint& corner : {QPoint(0, 0), QPoint(24, 0), QPoint(0, 24), QPoint(24, 24)})
            QCOMPARE(image.pixelColor(corner), QColor(Qt::white));
        bool drawn = false;
        for (int x = 0; x < image.width() && !drawn; ++x)
            for (int y = 0; y < image.height() && !drawn; ++y)
                drawn = image.pixelColor(x, y).lightness() < 128;
        QVERIFY(drawn);
    }
};

QTEST_MAIN(TestBars)
#include "test_bars.moc"
