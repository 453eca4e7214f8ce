// The theme's painted parts (a surface box, a pill button) draw what their style says with no style
// sheet of their own.
#include "presentation/components/app_image.h"
#include "presentation/components/carrier/status_mark.h"
#include "presentation/components/meter_bar.h"
#include "presentation/components/order/order_action_button.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/surface_label.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "support/test_env.h"

#include <kit/gui/widgets/glyph.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

using namespace orvane;

namespace {

// widget as drawn on a ground of the given colour, which shows through where it paints nothing.
QImage drawnOn(QWidget* widget, const QColor& ground) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(ground);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The first and last columns of x where a pixel differs from the ground; (-1, -1) for none.
std::pair<int, int> inkColumns(const QImage& image, const QColor& ground) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != ground) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

ButtonStyle sampleButton() {
    ButtonStyle look;
    look.fill = QColor(0x10, 0x20, 0x30);
    look.hoverFill = QColor(0x40, 0x50, 0x60);
    look.pressedFill = QColor(0x70, 0x80, 0x90);
    look.disabledFill = QColor(0xA0, 0xA0, 0xA0);
    look.radius = 20;
    look.padding = QMargins(18, 10, 18, 10);
    look.minHeight = 20;
    look.iconSize = 20;
    look.spacing = 6;
    look.text = TextStyle{14, QFont::Bold, Qt::white};
    return look;
}

} // namespace

class TestPaintedParts : public QObject {
    Q_OBJECT
private slots:
    void surfaceDrawsFillLineAndCorners() {
        QWidget ground;
        ground.setAttribute(Qt::WA_StyledBackground, false);
        ground.setAutoFillBackground(true);
        QPalette palette = ground.palette();
        palette.setColor(QPalette::Window, Qt::white);
        ground.setPalette(palette);
        ground.resize(120, 80);
        auto* box =
            new SurfaceBox(SurfaceStyle{QColor(0x20, 0x80, 0x20), QColor(0xD0, 0x10, 0x10), 2, 14}, &ground);
        box->setGeometry(10, 10, 100, 60);
        const QImage image = ground.grab(box->geometry()).toImage();
        QCOMPARE(image.pixelColor(50, 30), QColor(0x20, 0x80, 0x20));
        // The line lies inside the box, on every side.
        QCOMPARE(image.pixelColor(50, 0), QColor(0xD0, 0x10, 0x10));
        QCOMPARE(image.pixelColor(99, 30), QColor(0xD0, 0x10, 0x10));
        // The corner outside the curve keeps what lies behind.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(99, 59), QColor(Qt::white));
    }

    void buttonSizeIsItsRunAndPadding() {
        PillButton button(sampleButton(), QStringLiteral("Try again"));
        // The label's laid-out line, rounded up as a push button measures it: never a fraction
        // short of the label.
        const QSize run = QFontMetrics(button.font()).size(0, QStringLiteral("Try again"));
        QVERIFY(run.width() >= QFontMetricsF(button.font()).horizontalAdvance(QStringLiteral("Try again")));
        QCOMPARE(button.font().pixelSize(), 14);
        QCOMPARE(button.sizeHint().width(), run.width() + 36);
        QCOMPARE(button.sizeHint().height(), std::max(run.height(), 20) + 20);
        button.setIcon(kit::glyphIcon(kit::Glyph::Refresh, Qt::white));
        QCOMPARE(button.sizeHint().width(), run.width() + 36 + 20 + 6);
    }

    // At its own size a button shows its whole label: a width a fraction short elided the last letters.
    void labelIsWholeAtTheSizeHint_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::newRow("delete, 16 semi-bold") << "Delete discount" << 16 << int(QFont::DemiBold);
        QTest::newRow("add, 16 semi-bold") << "Add food" << 16 << int(QFont::DemiBold);
        QTest::newRow("retry, 14 bold") << "Try again" << 14 << int(QFont::Bold);
        QTest::newRow("dari, 16 semi-bold") << QString::fromUtf8("حذف تخفیف") << 16 << int(QFont::DemiBold);
    }
    void labelIsWholeAtTheSizeHint() {
        QFETCH(QString, label);
        QFETCH(int, size);
        QFETCH(int, weight);
        ButtonStyle look = sampleButton();
        look.padding = QMargins(0, 10, 0, 10);
        look.text = TextStyle{size, QFont::Weight(weight), Qt::white};
        PillButton button(look, label);
        button.setIcon(kit::glyphIcon(kit::Glyph::Delete, Qt::white));
        const int textRoom = button.sizeHint().width() - look.iconSize - look.spacing;
        QCOMPARE(QFontMetrics(button.font()).elidedText(label, Qt::ElideRight, textRoom), label);
    }

    void buttonFillFollowsItsState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("at rest") << true << false << QColor(0x10, 0x20, 0x30);
        QTest::newRow("pressed") << true << true << QColor(0x70, 0x80, 0x90);
        QTest::newRow("disabled") << false << false << QColor(0xA0, 0xA0, 0xA0);
    }
    void buttonFillFollowsItsState() {
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(QColor, fill);
        PillButton button(sampleButton(), QStringLiteral("x"));
        button.resize(160, 40);
        button.setEnabled(enabled);
        button.setDown(down);
        // Beside the label, inside the rounded ends.
        const QImage image = drawnOn(&button, Qt::green);
        QCOMPARE(image.pixelColor(30, 20), fill);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
    }

    void iconLeadsInTheReadingDirection_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void iconLeadsInTheReadingDirection() {
        QFETCH(Qt::LayoutDirection, direction);
        ButtonStyle look = sampleButton();
        look.text.color = look.fill; // a label that does not show: only the icon's ink stands out
        PillButton button(look, QStringLiteral("Label"));
        button.setIcon(kit::glyphIcon(kit::Glyph::Refresh, Qt::white));
        button.setLayoutDirection(direction);
        button.resize(button.sizeHint());
        const QImage image = drawnOn(&button, look.fill);
        int first = image.width(), last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).lightness() > 200) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        QVERIFY(last >= 0);
        const int middle = image.width() / 2;
        if (direction == Qt::LeftToRight)
            QVERIFY2(last < middle, "the icon stands at the start, on the left");
        else
            QVERIFY2(first > middle, "the icon stands at the start, on the right");
    }

    // The filled part starts where reading starts, and never leaves the bar.
    void meterFillsFromTheReadingStart_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("filled");
        QTest::newRow("a quarter, left to right") << Qt::LeftToRight << 250 << QRect(0, 0, 50, 6);
        QTest::newRow("a quarter, right to left") << Qt::RightToLeft << 250 << QRect(150, 0, 50, 6);
        QTest::newRow("full") << Qt::RightToLeft << 1000 << QRect(0, 0, 200, 6);
        QTest::newRow("empty") << Qt::LeftToRight << 0 << QRect();
    }
    void meterFillsFromTheReadingStart() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, value);
        QFETCH(QRect, filled);
        const SurfaceStyle track{QColor(0xDD, 0xDD, 0xDD), {}, 0, 0};
        const SurfaceStyle fill{QColor(0x10, 0x20, 0x30), {}, 0, 0};
        MeterBar bar(track, fill);
        bar.setLayoutDirection(direction);
        bar.setRange(0, 1000);
        bar.setValue(value);
        bar.resize(200, 6);
        QCOMPARE(bar.fillRect(), filled);
        const QImage image = drawnOn(&bar, Qt::green);
        const int inside = direction == Qt::LeftToRight ? 1 : 198;
        QCOMPARE(image.pixelColor(inside, 3), filled.isEmpty() ? track.fill : fill.fill);
        QCOMPARE(image.pixelColor(direction == Qt::LeftToRight ? 198 : 1, 3),
                 value >= 1000 ? fill.fill : track.fill);
    }

    // A padded surface label takes the room a padded label under a style sheet takes, so that a
    // chip keeps its size when its sheet goes.
    void paddedLabelSizesAsASheetPaddedOne_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void paddedLabelSizesAsASheetPaddedOne() {
        QFETCH(Qt::LayoutDirection, direction);
        const QString text = QStringLiteral("Scheduled");
        QFont font = QApplication::font();
        font.setPixelSize(12);
        QLabel sheet(text);
        sheet.setLayoutDirection(direction);
        sheet.setFont(font);
        sheet.setStyleSheet(QStringLiteral("QLabel { padding: 3px 10px; background: #eeeeee; }"));
        sheet.ensurePolished();
        SurfaceLabel painted(SurfaceStyle{QColor(0xEE, 0xEE, 0xEE), {}, 0, 11}, text);
        painted.setLayoutDirection(direction);
        painted.setFont(font);
        painted.setPadding(QMargins(10, 3, 10, 3));
        QCOMPARE(painted.sizeHint(), sheet.sizeHint());
    }

    // The order page's action button takes the box its padded style sheet gave it, in the Latin
    // and in the Persian font, whose lines are taller than the 24 pixels the box keeps at least.
    void actionButtonKeepsThePaddedBox_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("label");
        QTest::newRow("latin") << QString() << QStringLiteral("View on map");
        QTest::newRow("persian") << QString::fromLatin1(kAppFontFamily) << QStringLiteral("مشاهده روی نقشه");
    }
    void actionButtonKeepsThePaddedBox() {
        QFETCH(QString, family);
        QFETCH(QString, label);
        QVERIFY(registerAppFonts(testsupport::bundleDir() + QStringLiteral("/data/assets/assets/fonts")) > 0);
        QWidget page;
        if (!family.isEmpty())
            page.setFont(QFont(family));
        const QColor ground(0x11, 0x22, 0x33);
        auto* painted = new OrderActionButton({label, kit::Glyph::Map, {}, ground, Qt::white}, &page);
        auto* sheet = new QPushButton(kit::glyphIcon(kit::Glyph::Map, Qt::white), label, &page);
        sheet->setIconSize(QSize(20, 20));
        sheet->setStyleSheet(QStringLiteral("QPushButton { background: #112233; color: white; border: none;"
                                            " border-radius: 8px; padding: 12px 16px; font-size: 14px;"
                                            " font-weight: bold; min-height: 24px; }"));
        sheet->ensurePolished();
        QCOMPARE(painted->sizeHint(), sheet->sizeHint());
        QCOMPARE(painted->font().pixelSize(), sheet->font().pixelSize());
        QCOMPARE(painted->font().bold(), sheet->font().bold());
        painted->resize(painted->sizeHint());
        painted->setGraphicsEffect(nullptr); // the shadow draws the button off this picture
        const QImage image = drawnOn(painted, Qt::white);
        QCOMPARE(image.pixelColor(image.width() / 2, 2), ground); // filled to its top
        QVERIFY(image.pixelColor(0, 0) != ground);                // round corners
    }

    // The state's fill stays inside its ring: no dark edge shows outside the ring on a light page.
    void markFillStaysInsideItsRing() {
        ButtonStyle look;
        look.fill = Qt::black;
        look.border = Qt::white;
        look.borderWidth = 2;
        look.padding = QMargins(4, 4, 4, 4);
        look.iconSize = 10;
        StatusMark mark(look);
        mark.resize(18, 18);
        const QImage image = drawnOn(&mark, Qt::white);
        QCOMPARE(image.pixelColor(9, 9), QColor(Qt::black));
        for (const QPoint edge : {QPoint(0, 9), QPoint(17, 9), QPoint(9, 0), QPoint(9, 17)})
            QVERIFY2(image.pixelColor(edge).lightness() > 230,
                     qPrintable(QStringLiteral("(%1, %2) is %3")
                                    .arg(edge.x())
                                    .arg(edge.y())
                                    .arg(image.pixelColor(edge).name())));
    }

    // At its own size a label shows whole: measured a fraction short, its last letters would give
    // way to an ellipsis.
    void labelShowsWholeAtItsOwnSize_data() {
        QTest::addColumn<QString>("label");
        for (const char* text : {"Next", "Continue", "Discounts", "Add price", "Try again", "Register"})
            QTest::newRow(text) << QString::fromLatin1(text);
        QTest::newRow("Dari") << QStringLiteral("بعدی");
        QTest::newRow("Pashto") << QStringLiteral("وروسته");
    }
    void labelShowsWholeAtItsOwnSize() {
        QFETCH(QString, label);
        ButtonStyle look = sampleButton();
        look.hoverFill = look.fill;
        for (int size : {13, 14, 15, 16, 17}) {
            look.text.size = size;
            PillButton fitted(look, label);
            fitted.resize(fitted.sizeHint());
            PillButton roomy(look, label);
            roomy.resize(fitted.sizeHint() + QSize(200, 0));
            // Inside the padding only the label's ink differs from the fill.
            const QRect inside = QRect(QPoint(), fitted.size()).marginsRemoved(look.padding);
            const auto [fittedFirst, fittedLast] =
                inkColumns(drawnOn(&fitted, look.fill).copy(inside), look.fill);
            const auto [roomyFirst, roomyLast] =
                inkColumns(drawnOn(&roomy, look.fill).copy(inside.adjusted(0, 0, 200, 0)), look.fill);
            QVERIFY(roomyLast > roomyFirst);
            QCOMPARE(fittedLast - fittedFirst, roomyLast - roomyFirst);
        }
    }

    // The stand-in of a missing picture keeps its own ink and ground when the page around it has a
    // style sheet for its labels.
    void pictureStandInKeepsItsLookUnderAPageSheet() {
        QWidget page;
        page.setStyleSheet(QStringLiteral("QLabel { color: #0000FF; background: #00FF00; }"));
        auto* column = new QVBoxLayout(&page);
        AppImage::Params params;
        params.fallbackText = QStringLiteral("W");
        params.fallbackFontSize = 40;
        params.width = 80;
        params.height = 80;
        auto* image = new AppImage(params, &page);
        column->addWidget(image);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage drawn = image->grab().toImage();
        const NamedStyles& styles = getLightTheme().styles;
        QCOMPARE(drawn.pixelColor(4, 40).rgb(), styles.pictureFallback.fill.rgb());
        QVERIFY2(drawn.pixelColor(0, 0) != QColor(0, 255, 0), "the page's ground reached the corner");
        bool ownInk = false;
        for (int x = 0; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y) {
                const QColor pixel = drawn.pixelColor(x, y);
                QVERIFY2(pixel.blue() <= pixel.red() + 40, "the page's blue ink reached the stand-in");
                ownInk = ownInk || pixel.rgb() == styles.pictureFallbackText.color.rgb();
            }
        QVERIFY(ownInk);
    }

    void clickIsAButtonClick() {
        PillButton button(sampleButton(), QStringLiteral("Go"));
        button.resize(button.sizeHint());
        int clicks = 0;
        connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicks, 2);
    }
};

QTEST_MAIN(TestPaintedParts)
#include "test_painted_parts.moc"
