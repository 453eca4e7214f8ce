#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_map.h"
#include "support/fake_repo_vendor.h"
#include "support/screen_test.h"

#include <infrastructure/services/reconnect_timer.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/screens/restaurant_settings/elided_paragraph.h>
#include <presentation/screens/restaurant_settings/update_location.h>

#include <kit/core/support/geolocation.h>
#include <kit/core/support/one_shot_timer.h>
#include <kit/gui/lookup/lookup.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

const QString kLongLatin = QStringLiteral(
    "Kabob House, Street 4, Shahr-e Naw Park, Qala-e Fathullah, District 10, Kabul, Kabul Province, "
    "Afghanistan, near the blue mosque behind the old cinema, second floor above the bakery, third "
    "lane on the right, green gate beside the school and the car park");
const QString kLongDari = QStringLiteral(
    "رستوران کباب، سرک چهارم، پارک شهر نو، قلعه فتح الله، ناحیه دهم، کابل، ولایت کابل، افغانستان، "
    "نزدیک مسجد آبی پشت سینمای قدیم، منزل دوم بالای نانوایی، روبروی دواخانه، کوچه سوم دست راست، "
    "دروازه سبز کنار مکتب دخترانه و پارکینگ موترها");
const QString kShort = QStringLiteral("Shahr-e Naw, Kabul");

// The location editor alone in a window as wide as the settings tab, over real holders.
struct EditorWindow {
    testsupport::FakeChannels channels;
    testsupport::FakeRepoVendor vendorRepo;
    testsupport::FakeRepoMap mapRepo;
    QWidget window;
    UpdateLocation* editor = nullptr;

    EditorWindow(int width, const QString& address) {
        channels.answer(kit::Geolocation::kChannel, "isLocationServiceEnabled", false);
        channels.answer(kit::Geolocation::kChannel, "requestLocationService", false);
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendorRepo); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(mapRepo); });
        MapCubit& map = kit::lookup<MapCubit>(&window);
        if (!QTest::qWaitFor([&map] { return map.state().status != MapStatus::loading; }, 5000))
            qWarning("the location holder did not settle");
        mapRepo.searches.fallback.value =
            PlaceInfo{"Afghanistan", "Kabul", "Kabul", 34.5553, 69.2075, address};
        testsupport::await(map.search(QStringLiteral("Kabul")));
        auto* column = new QVBoxLayout(&window);
        auto* centre = new QHBoxLayout;
        editor = new UpdateLocation([](const PlaceInfo&) {}, &window);
        // As the settings tab holds it: 520 wide, or the window's width when narrower.
        editor->setMaximumWidth(520);
        centre->addStretch(1);
        centre->addWidget(editor, 100);
        centre->addStretch(1);
        column->addLayout(centre);
        column->addStretch(1);
        window.resize(width, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        QCoreApplication::processEvents();
    }
    ElidedParagraph* address() const { return window.findChild<ElidedParagraph*>("placeAddress"); }
};

// The x range that character index of text takes when laid out alone in one line read in direction.
std::pair<qreal, qreal> glyphSpan(const QString& text, int index, const QFont& font,
                                  Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    const qreal a = line.cursorToX(index);
    const qreal b = line.cursorToX(index + 1);
    return {qMin(a, b), qMax(a, b)};
}

// The leftmost and rightmost columns with ink in the first line of the label.
std::pair<int, int> inkColumns(QWidget* label, int lineHeight) {
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label->render(&image);
    int left = image.width(), right = -1;
    for (int y = 0; y < qMin(lineHeight, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 160) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return {left, right};
}

} // namespace

class TestLocationViews : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(useAppFonts() > 0); }
    void cleanup() { useLanguage(testsupport::kEnUs); }

    // The place's address: at most three lines, the third cut with "…" at the text's own end, the
    // lines starting at the editor's reading start.
    void addressEndsInAnEllipsis_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("lines");
        for (const kit::AppLocale& locale : {testsupport::kEnUs, testsupport::kFaAf, testsupport::kPsAf})
            for (const int width : {1280, 500}) {
                const QString tail = QStringLiteral(" %1 %2").arg(locale.languageCode).arg(width);
                QTest::newRow(qPrintable("long Latin" + tail)) << locale << width << kLongLatin << 3;
                QTest::newRow(qPrintable("long Dari" + tail)) << locale << width << kLongDari << 3;
                QTest::newRow(qPrintable("short" + tail)) << locale << width << kShort << 1;
            }
    }
    void addressEndsInAnEllipsis() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, address);
        QFETCH(int, lines);
        useLanguage(locale);
        EditorWindow w(width, address);
        ElidedParagraph* label = w.address();
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), address);
        const int room = label->contentsRect().width();
        const QStringList shown = label->shownLines(room);
        QCOMPARE(shown.size(), lines);
        const QFontMetrics metrics(label->font());
        // Every line is drawn whole: the label is high enough for them, each fits its width.
        QVERIFY2(label->contentsRect().height() >= lines * metrics.lineSpacing(),
                 qPrintable(QString::number(label->height())));
        for (const QString& line : shown)
            QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        const QString last = shown.last();
        const QString joined = shown.join(QString()).remove(u' ');
        const QChar ellipsis(0x2026);
        if (lines == 1) {
            QCOMPARE(shown.first(), address);
        } else {
            QVERIFY2(last.endsWith(ellipsis), qPrintable(last));
            // The words kept are the address's first ones, in order.
            // The cut keeps a cut letter's joining form with a zero-width joiner before the "…".
            QVERIFY2(QString(address).remove(u' ').startsWith(joined.chopped(1).remove(QChar(0x200D))),
                     qPrintable(shown.join(u'|')));
            // The ellipsis sits at the visual end of the text's own direction: on the left of a
            // right-to-left address, on the right of a Latin one.
            const Qt::LayoutDirection direction = address.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
            const auto [dotsFrom, dotsTo] = glyphSpan(last, int(last.size()) - 1, label->font(), direction);
            for (int i = 0; i < last.size() - 1; ++i) {
                if (last.at(i).isSpace())
                    continue;
                const auto [from, to] = glyphSpan(last, i, label->font(), direction);
                if (direction == Qt::RightToLeft)
                    QVERIFY2(dotsTo <= from + 0.5, qPrintable(QString::number(i)));
                else
                    QVERIFY2(dotsFrom >= to - 0.5, qPrintable(QString::number(i)));
            }
        }
        if (lines > 1)
            shot(&w.window,
                 QStringLiteral("location_address_") + QString(QTest::currentDataTag()).replace(u' ', u'_'));
        // The first line, and the coordinates under the address, start where the editor reads from.
        for (QWidget* text :
             {static_cast<QWidget*>(label), w.window.findChild<QWidget*>("placeCoordinates")}) {
            const auto [left, right] = inkColumns(text, metrics.lineSpacing());
            QVERIFY(right >= 0);
            if (locale.isRightToLeft())
                QVERIFY2(right >= text->width() - 6,
                         qPrintable(QString("%1 of %2").arg(right).arg(text->width())));
            else
                QVERIFY2(left <= 6, qPrintable(QString::number(left)));
        }
    }

    // A height for fewer lines than the limit still ends the last line shown in "…".
    void fewerLinesWhenLower() {
        ElidedParagraph label(3);
        label.setText(kLongLatin);
        label.resize(300, label.fontMetrics().lineSpacing() * 2);
        QCOMPARE(label.heightForWidth(300), label.fontMetrics().lineSpacing() * 3);
        QImage full(label.size(), QImage::Format_ARGB32);
        full.fill(Qt::white);
        label.render(&full);
        // Two lines of ink and the end of the second cut: compare with the same two lines drawn whole.
        ElidedParagraph two(2);
        two.setText(kLongLatin);
        two.resize(label.size());
        QImage expected(two.size(), QImage::Format_ARGB32);
        expected.fill(Qt::white);
        two.render(&expected);
        QCOMPARE(full, expected);
        QVERIFY(two.shownLines(300).last().endsWith(QChar(0x2026)));
    }
};

QTEST_MAIN(TestLocationViews)
#include "test_location_views.moc"
