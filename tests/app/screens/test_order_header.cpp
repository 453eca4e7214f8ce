#include "support/app_locales.h"
#include "support/fake_repo_order.h"
#include "support/sample_orders.h"
#include "support/screen_test.h"

#include <presentation/components/custom_row_icon.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/sections/order_header_section.h>
#include <presentation/sections/status_chip_strip.h>

#include <QAbstractButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using testsupport::FakeOrderChannel;
using testsupport::FakeRepoOrder;

namespace {

// The order list's header alone in a window of the list pane's width, over a real state holder.
struct HeaderWindow {
    FakeRepoOrder repo;
    OrderCubit cubit{repo, std::make_unique<FakeOrderChannel>()};
    QWidget window;
    OrderHeaderSection* header = nullptr;

    explicit HeaderWindow(int width) {
        repo.pages.fallback.value = testsupport::samplePage(1, 1);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        header = new OrderHeaderSection(cubit, &window);
        column->addWidget(header);
        column->addStretch(1);
        window.resize(width, 300);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        settle();
    }
    static void settle() {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }
    StatusChipStrip* strip() const { return header->strip(); }
    // rect of widget in the strip's own coordinates (the arrows lie over its viewport).
    QRect inStrip(QWidget* widget) const {
        return QRect(widget->mapTo(strip(), QPoint(0, 0)), widget->size());
    }
    QRect view() const { return strip()->viewport()->geometry(); }
    // Whether widget shows whole, not under an edge arrow that is shown; one wider than the room
    // between the arrows fills that room.
    bool wholeInView(QWidget* widget) const {
        const QRect shown = inStrip(widget);
        QRect room = view();
        const int arrow = strip()->endArrow()->width();
        room.adjust(arrow, 0, -arrow, 0);
        // The strip scrolls by the items of its row: the chip with the room for its badge.
        QWidget* item = widget;
        while (item->parentWidget() != strip()->widget())
            item = item->parentWidget();
        if (item->width() > room.width())
            return shown.contains(room.adjusted(0, 8, 0, -8)) || shown.intersected(view()) == shown;
        if (!view().contains(shown))
            return false;
        for (QAbstractButton* edge : {strip()->startArrow(), strip()->endArrow()})
            if (edge->isVisible() && edge->geometry().intersects(shown))
                return false;
        return true;
    }
};

} // namespace

class TestOrderHeader : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(useAppFonts() > 0); }
    void cleanup() { useLanguage(testsupport::kEnUs); }

    // The list pane is about 600 wide in a 1280 window, and the whole window at 500; a range
    // makes the date chip long.
    void everyChipReachable_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withRange");
        for (const kit::AppLocale& locale : {testsupport::kEnUs, testsupport::kFaAf, testsupport::kPsAf})
            for (const int width : {605, 500})
                for (const bool withRange : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2%3")
                                                 .arg(locale.languageCode)
                                                 .arg(width)
                                                 .arg(withRange ? QStringLiteral(" range") : QString())))
                        << locale << width << withRange;
    }
    void everyChipReachable() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(bool, withRange);
        useLanguage(locale);
        HeaderWindow w(width);
        if (withRange) {
            w.cubit.setDateFilter(QDateTime(QDate(2026, 11, 28), QTime()),
                                  QDateTime(QDate(2026, 12, 24), QTime()));
            w.settle();
        }
        StatusChipStrip* strip = w.strip();
        QScrollBar* bar = strip->horizontalScrollBar();
        // The chips overflow at these widths: the strip scrolls with the theme's thin bar.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(bar->isVisible());
        QVERIFY2(bar->height() <= 8, qPrintable(QString::number(bar->height())));
        const bool rtl = locale.isRightToLeft();

        // The date chip is whole inside the header and the window, and outside the scrolling strip.
        const QRect date(w.header->dateChip()->mapTo(&w.window, QPoint(0, 0)), w.header->dateChip()->size());
        QVERIFY(w.window.rect().contains(date));
        QVERIFY(date.width() >= w.header->dateChip()->sizeHint().width() - 1);
        const QRect stripRect(strip->mapTo(&w.window, QPoint(0, 0)), strip->size());
        QVERIFY(!stripRect.intersects(date));
        // At the row's end: right of the strip in left to right, left of it in right to left.
        QCOMPARE(date.center().x() < stripRect.center().x(), rtl);

        // At the start only the end arrow shows, on the end side.
        QCOMPARE(bar->value(), bar->minimum());
        QVERIFY(!strip->startArrow()->isVisible());
        QVERIFY(strip->endArrow()->isVisible());
        const QRect view = w.view();
        QCOMPARE(strip->endArrow()->geometry().center().x() < view.center().x(), rtl);
        QVERIFY(w.wholeInView(w.header->statusChip(OrderStatus::wait)));

        // The end arrow walks the strip to its end; each chip comes whole into view on the way.
        QSet<int> seen;
        auto look = [&] {
            for (OrderStatus status : OrderStatusEx::kAll)
                if (w.wholeInView(w.header->statusChip(status)))
                    seen.insert(int(status));
        };
        look();
        for (int press = 0; press < 12 && strip->endArrow()->isVisible(); ++press) {
            QTest::mouseClick(strip->endArrow(), Qt::LeftButton);
            w.settle();
            look();
        }
        QVERIFY(!strip->endArrow()->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(seen.size(), int(std::size(OrderStatusEx::kAll)));
        QVERIFY(strip->startArrow()->isVisible());
        QCOMPARE(strip->startArrow()->geometry().center().x() < view.center().x(), !rtl);
        // The date chip has not moved.
        QCOMPARE(QRect(w.header->dateChip()->mapTo(&w.window, QPoint(0, 0)), w.header->dateChip()->size()),
                 date);

        // And the start arrow walks it back.
        for (int press = 0; press < 12 && strip->startArrow()->isVisible(); ++press) {
            QTest::mouseClick(strip->startArrow(), Qt::LeftButton);
            w.settle();
        }
        QCOMPARE(bar->value(), bar->minimum());
        QVERIFY(w.wholeInView(w.header->statusChip(OrderStatus::wait)));
    }

    // Wide enough for every chip: no bar and no arrow.
    void noArrowsWithoutOverflow() {
        HeaderWindow w(1400);
        QCOMPARE(w.strip()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!w.strip()->horizontalScrollBar()->isVisible());
        QVERIFY(!w.strip()->startArrow()->isVisible());
        QVERIFY(!w.strip()->endArrow()->isVisible());
        for (OrderStatus status : OrderStatusEx::kAll)
            QVERIFY(w.wholeInView(w.header->statusChip(status)));
    }

    // A wheel turned down moves the row towards its end, in both directions; a chip selected from
    // elsewhere (the dashboard's counters) is scrolled into view.
    void wheelAndSelectionScroll_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void wheelAndSelectionScroll() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        HeaderWindow w(500);
        QScrollBar* bar = w.strip()->horizontalScrollBar();
        const QPoint at = w.strip()->viewport()->rect().center();
        QWheelEvent down(at, w.strip()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.strip()->viewport(), &down);
        QVERIFY(bar->value() > bar->minimum());
        bar->setValue(bar->minimum());
        w.settle();
        CustomRowIcon* cancelled = w.header->statusChip(OrderStatus::cancelled);
        QVERIFY(!w.wholeInView(cancelled));
        w.cubit.setOrderStatus(OrderStatus::cancelled);
        w.settle();
        QVERIFY(cancelled->isSelected());
        QVERIFY(w.wholeInView(cancelled));
    }
};

QTEST_MAIN(TestOrderHeader)
#include "test_order_header.moc"
