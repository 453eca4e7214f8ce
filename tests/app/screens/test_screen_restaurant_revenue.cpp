/*
 * Tests the restaurant revenue report screen, its overview request throttle, and its charts and
 * food legend. Most tests build a Fixture, a window that provides a VendorCubit over a fake vendor
 * repository. The fake's overview and vendor answers are primed with answer, answerLater or fail
 * before open() puts the screen in the scroll area, and QTRY_* macros then wait for widgets found
 * by object name. The screen reads the fixture's `now` field as its clock, so a test moves it
 * forward to get past the throttle. Pure helpers and the standalone TopFoodsChart and FoodLegend
 * widgets are tested without a fixture, and the last test renders screenshots against a signed-in
 * service.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_repo_vendor.h"
#include "support/screen_test.h"
#include "support/signed_in_service.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/charts/revenue_charts.h>
#include <presentation/components/error_state.h>
#include <presentation/components/loading_state.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/restaurant_revenue/card_fade.h>
#include <presentation/screens/restaurant_revenue/food_legend.h>
#include <presentation/screens/restaurant_revenue/screen_restaurant_revenue.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/extensions/formatting.h>

#include <kit/gui/lookup/lookup.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

#include <algorithm>

using namespace orvane;

namespace {

// Every clock in these tests starts at this fixed instant and moves only by explicit steps, so
// throttle timing is exact.
const QDateTime kStart(QDate(2026, 12, 15), QTime(10, 0));

// The totals are the same in every overview, so a test can check the monthly figure of 128450
// after a reload. The default month has three days.
VendorOverview overviewWith(QList<TopSaleFood> foods,
                            QList<DailySale> days = {{1, 3900}, {2, 5150}, {3, 4350}}) {
    VendorOverview overview;
    overview.monthlySaleAmount = 128450;
    overview.todaySaleAmount = 4350;
    overview.platformShare = 12845;
    overview.monthSalesPerDay = std::move(days);
    // The days and foods are taken by value, so they are moved into the overview.
    overview.topSaleFoods = std::move(foods);
    return overview;
}

// The foods come in descending amount order, and barsRunInTheLegendsOrder compares the bars
// against this order.
QList<TopSaleFood> threeFoods() {
    return {{"Kabuli Palaw", 38400}, {"Mantu", 22650}, {"Bolani", 14250}};
}

// A window providing the vendor holder over a repository, with the report in a scrolling area as
// the restaurant frame holds it.
struct Fixture {
    testsupport::FakeRepoVendor fakeRepo;
    // The provider lambda reads this pointer when it builds the cubit, so a repository passed in
    // must outlive the window. In the screenshot test it is declared before the fixture for that
    // reason.
    RepoVendor* repo = &fakeRepo;
    QWidget window;
    QScrollArea* scroll = nullptr;
    ScreenRestaurantRevenue* screen = nullptr;
    // The screen's clock lambda reads this field on every call. Tests add seconds to it so that an
    // unforced request passes the one-second throttle.
    QDateTime now = kStart;

    // The window width decides the layout: the default 1280 gives the wide one, and 800 gives the
    // narrow one with chart tabs.
    explicit Fixture(int width = 1280, int height = 900, RepoVendor* repository = nullptr) {
        if (repository)
            repo = repository;
        // Registers a VendorCubit factory on the window; cubit() resolves it through kit::lookup
        // on the same window.
        kit::provide<VendorCubit>(&window, [this](QWidget*) { return std::make_unique<VendorCubit>(*repo); });
        auto* column = new QVBoxLayout(&window);
        // With zero margins the scroll area fills the window, so the screen's width follows the
        // window's.
        column->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(&window);
        // A resizable widget tracks the viewport's width, and the layout switch depends on that
        // width.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        column->addWidget(scroll);
        window.resize(width, height);
    }
    VendorCubit& cubit() { return kit::lookup<VendorCubit>(&window); }
    // The screen is built only here, after the test has primed the fake, because its first request
    // may go out as soon as it exists. processEvents runs that first pass; answers that arrive
    // later still need QTRY waits.
    ScreenRestaurantRevenue* open() {
        screen = new ScreenRestaurantRevenue(&window, [this] { return now; });
        // The scroll area takes ownership of the screen.
        scroll->setWidget(screen);
        window.show();
        QCoreApplication::processEvents();
        return screen;
    }
    // The tests treat a null result from testsupport::visibleChild as a widget that is absent or
    // not shown.
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    // The body in place now, shown or about to be.
    template <typename T> T* bodyAs() const {
        // This uses findChild rather than visible(), so it sees a body that was installed but not
        // yet shown. qobject_cast yields null for a body of another type, which makes bodyAs<T>()
        // a type test.
        return qobject_cast<T*>(window.findChild<QWidget*>("revenueBody"));
    }
    // The narrow layout shows one chart at a time: the foods' one.
    void showFoodsTab() {
        // The tab bar appears only once the report has loaded, hence the wait. Index 1 is the
        // foods card, as chartTabsCrossFade checks.
        QTRY_VERIFY(visible<QTabBar>("chartTabs"));
        visible<QTabBar>("chartTabs")->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }
    QString chip() const {
        auto* label = visible<QLabel>("legendSummaryChip");
        return label ? label->text() : QStringLiteral("<none>");
    }
    TopFoodsChart* foodsChart() const { return visible<TopFoodsChart>("topFoodsChart"); }
};

} // namespace

// ScreenTestBase supplies useAppFonts, useLanguage and addScreenshotRows.
class TestScreenRestaurantRevenue : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() { useAppFonts(); }
    // Each test starts in US English, so a test that switches language does not affect the next
    // one.
    void init() { useLanguage(testsupport::kEnUs); }

    // Steps: "r" an unforced request, "f" a forced one, "+N" the clock moves N ms, "l" the holder
    // starts loading for another operation, "d" that loading ends. Each request's outcome is logged.
    void throttle_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("outcomes");
        QTest::newRow("first request") << "r"
                                       << "start";
        QTest::newRow("in flight") << "r r f"
                                   << "start skip skip";
        // Trace: "r" starts and "d" ends its own loading, which logs nothing. "+999" then leaves
        // the next unforced "r" less than a second after the first, so it is skipped.
        QTest::newRow("under a second") << "r d +999 r"
                                        << "start skip";
        // At exactly 1000 ms the unforced request starts, so the one-second bound is inclusive.
        QTest::newRow("exactly a second") << "r d +1000 r"
                                          << "start start";
        QTest::newRow("forced within a second") << "r d +10 f"
                                                << "start start";
        // The request made while another operation loads is skipped but remembered. When that
        // loading ends, syncStatus(false) returns true, which is logged as held-start.
        QTest::newRow("another operation loading, then done") << "l r d"
                                                              << "skip held-start";
        // The forced request is skipped because the first is still in flight. The end of the
        // throttle's own request yields no held start.
        QTest::newRow("own request ending makes none") << "r f d"
                                                       << "start skip";
    }
    void throttle() {
        QFETCH(QString, steps);
        QFETCH(QString, outcomes);
        QDateTime now = kStart;
        // The throttle's clock captures the local `now` by reference, so each "+N" step changes
        // what it reads.
        OverviewRequestThrottle throttle([&now] { return now; });
        QStringList log;
        for (const QString& step : steps.split(' ')) {
            // request(forced) returns whether a request should start. syncStatus(false) returns
            // true only when a held request should now be made, so a "d" with nothing held logs
            // nothing.
            if (step == "r" || step == "f")
                log << (throttle.request(step == "f") ? "start" : "skip");
            else if (step.startsWith('+'))
                now = now.addMSecs(step.mid(1).toInt());
            else if (step == "l")
                throttle.syncStatus(true);
            else if (step == "d" && throttle.syncStatus(false))
                log << "held-start";
        }
        QCOMPARE(log.join(' '), outcomes);
    }

    // The frame's profile fetch is loading when the report opens: the report's first request is
    // held back, made when the fetch ends, and the vendor sees the loading view, never "no data".
    void requestHeldDuringAnotherLoadIsMadeAfter() {
        Fixture f;
        // answerLater returns a handle whose open() releases the answer, which keeps the vendor
        // fetch loading until the test chooses.
        auto fetch = f.fakeRepo.vendors.answerLater(Vendor::empty());
        auto load = f.fakeRepo.overviews.answerLater(overviewWith(threeFoods()));
        // The fetch starts before the screen exists, so the cubit is already loading when the
        // screen makes its first request.
        f.cubit().fetchVendor();
        f.open();
        QCoreApplication::processEvents();
        // No overview call yet: the throttle held the request back.
        QCOMPARE(f.fakeRepo.overviews.calls, 0);
        bool sawNoData = false;
        // This listener is added after the screen's own binding, so it runs after the screen has
        // replaced its body. It therefore sees every body the vendor would see.
        f.cubit().listen(&f.window, [&](const VendorState&, const VendorState&) {
            // The screen's own binding came first: its new body is in place.
            if (f.bodyAs<ErrorState>())
                sawNoData = true;
        });
        fetch->open();
        // Releasing the fetch lets the held request go out, and while its answer is pending the
        // body is the loading view.
        QTRY_COMPARE(f.fakeRepo.overviews.calls, 1);
        QVERIFY(f.bodyAs<LoadingState>());
        load->open();
        QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
        QVERIFY(!sawNoData);
    }

    void retryOfTheErrorViewIsForced() {
        Fixture f;
        // fail makes the next overview call end in an error whose message the error view shows.
        f.fakeRepo.overviews.fail("Connection lost");
        f.open();
        QTRY_VERIFY(f.visible<ErrorState>("revenueBody"));
        QCOMPARE(f.visible<QLabel>("errorStateMessage")->text(), QStringLiteral("Connection lost"));
        // The success is primed before the click, so the retried call loads the report.
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        auto* retry = f.visible<QAbstractButton>("actionPill");
        QVERIFY(retry);
        retry->click(); // within a second of the failed request
        QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
        // Two calls: the retry went out despite the one-second throttle.
        QCOMPARE(f.fakeRepo.overviews.calls, 2);
    }

    void failedReloadKeepsTheReport() {
        Fixture f;
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
        f.fakeRepo.overviews.fail("Connection lost");
        // Five seconds on, the unforced request passes the throttle. requestOverview returns true
        // when it starts one.
        f.now = f.now.addSecs(5);
        QVERIFY(f.screen->requestOverview());
        QTRY_COMPARE(f.cubit().state().status, VendorStatusRequest::error);
        QCoreApplication::processEvents();
        // After the failed reload, the hero and the earlier monthly amount are still shown rather
        // than the error view.
        QVERIFY(f.visible<QWidget>("revenueHero"));
        QCOMPARE(f.visible<QLabel>("statValue")->text(), Formatting::toAfghaniString(128450.0, 0));
    }

    void noOverviewAfterAnotherOperationShowsNoData() {
        Fixture f;
        // This answer is never released, so the screen's own request stays in flight.
        f.fakeRepo.overviews.answerLater(overviewWith({})); // never answers
        f.fakeRepo.vendors.answer(Vendor::empty());
        f.open();
        QTRY_COMPARE(f.fakeRepo.overviews.calls, 1);
        // Unlike a held-back request, a screen whose own request is overtaken shows what it has.
        f.cubit().fetchVendor();
        QTRY_COMPARE(f.cubit().state().status, VendorStatusRequest::loaded);
        QCoreApplication::processEvents();
        QVERIFY(f.visible<ErrorState>("revenueBody"));
    }

    void daysAreSortedAndEmptyMonthsShowPlaceholders() {
        {
            Fixture f;
            // The days arrive as 3, 1, 2, and the labels in child order must read Day 1 to Day 3,
            // so the screen orders them by day.
            f.fakeRepo.overviews.answer(overviewWith(threeFoods(), {{3, 300}, {1, 100}, {2, 200}}));
            f.open();
            QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
            QStringList days;
            for (QLabel* label : f.window.findChildren<QLabel*>("dayLabel"))
                days << label->text();
            QCOMPARE(days, (QStringList{"Day 1", "Day 2", "Day 3"}));
            auto* trend = f.visible<SalesTrendChart>("salesTrendChart");
            QVERIFY(trend);
            // The trend chart spans from the smallest day to the largest, here 1 to 3.
            QCOMPARE(trend->data().firstDay, 1);
            QCOMPARE(trend->data().lastDay, 3);
            QCOMPARE(trend->labelledDays(), (QList<qint64>{1, 2, 3}));
        }
        Fixture f;
        // With an empty month, the three stat cards are still built, and the day-based parts show
        // placeholder text.
        f.fakeRepo.overviews.answer(overviewWith(threeFoods(), {}));
        f.open();
        QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
        QCOMPARE(f.window.findChildren<QLabel*>("statValue").size(), 3);
        QStringList empty;
        for (QLabel* label : f.window.findChildren<QLabel*>("revenueEmptyText"))
            if (label->isVisibleTo(&f.window))
                empty << label->text();
        QCOMPARE(empty,
                 (QStringList{AppStrings::restaurantRevenueNoData(), AppStrings::restaurantRevenueNoData()}));
    }

    void chartScale_data() {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("grid");
        QTest::addColumn<double>("labels");
        // With no sales the axis tops out at 100. Otherwise it is 1.2 times the maximum: 3 gives
        // 3.6, 10 gives 12, and 1000 gives 1200.
        QTest::newRow("max 0") << qint64(0) << 100.0 << 1.0 << 1.0;
        QTest::newRow("max 3") << qint64(3) << 3.6 << 1.0 << 1.0;
        // The grid and label steps differ: for 1000 the grid lines fall every 200 and the labels
        // every 250.
        QTest::newRow("max 1000") << qint64(1000) << 1200.0 << 200.0 << 250.0;
        QTest::newRow("max 10") << qint64(10) << 12.0 << 2.0 << 2.5;
    }
    void chartScale() {
        QFETCH(qint64, max);
        QFETCH(double, upper);
        QFETCH(double, grid);
        QFETCH(double, labels);
        const ChartScale scale = orvane::chartScale(max);
        QCOMPARE(scale.maxY, upper);
        QCOMPARE(scale.gridStep, grid);
        QCOMPARE(scale.labelStep, labels);
        QCOMPARE(largestSale({{"a", -5}, {"b", 0}}), 0); // no positive amount counts as 0
        // 7.5 is labelled "7", not "8".
        QCOMPARE(axisLabel(7.5), QStringLiteral("7"));
    }

    void foodColours() {
        // The hash and index are pinned exactly, so a given name always maps to the same palette
        // slot.
        QCOMPARE(foodNameHash("abc"), 756227931u);
        QCOMPARE(foodColorIndex("abc"), 15);
        QCOMPARE(foodPaletteColor(15), QColor(0xFF, 0x70, 0x43)); // deep orange 400
        QCOMPARE(foodPaletteColor(0), QColor(0xEF, 0x53, 0x50));  // red 400
        QCOMPARE(foodNameHash(""), 1u);                           // a zero hash counts as 1
    }

    // A name too long for its slot is cut at its own end, whatever the app's direction: the bottom
    // labels of a right-to-left app, whose bars run from the right, are the same pixels as those of
    // a left-to-right one given the foods the other way round.
    void barNamesKeepTheirOwnDirection() {
        // The three names differ in length and script, and the one in Arabic script runs right to
        // left.
        const QList<TopSaleFood> foods = {
            {"Mantuuuuuuuuu", 300}, {"Lamb Tikka Kabab", 200}, {QStringLiteral("قابلی پلو ویژه"), 100}};
        // Sets the app direction, renders a chart with uniform colours, and returns only the strip
        // below the bars where the names are drawn.
        auto labels = [](Qt::LayoutDirection direction, const QList<TopSaleFood>& given) {
            QGuiApplication::setLayoutDirection(direction);
            TopFoodsChart chart;
            chart.resize(220, 280);
            chart.setFoods(given, [](const QString&) { return QColor(Qt::blue); });
            chart.show();
            QCoreApplication::processEvents();
            const QImage image = chart.grab().toImage();
            const int top = int(chart.barRect(0).bottom()) + 6; // under the axis and its labels
            return image.copy(0, top, image.width(), image.height() - top);
        };
        // The left-to-right chart gets the foods reversed, so each slot holds the same name as in
        // the right-to-left chart.
        const QImage leftToRight = labels(Qt::LeftToRight, {foods.rbegin(), foods.rend()});
        const QImage rightToLeft = labels(Qt::RightToLeft, foods);
        // The app direction is global, so it is restored before later tests run.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Checks that the cropped strip has real height, so the equality below compares names
        // rather than empty images.
        QVERIFY(leftToRight.height() > 20);
        QCOMPARE(rightToLeft, leftToRight);
    }

    // Every bar is named at any width: whole in two lines where its slot allows, else cut with an
    // ellipsis, never left out, and no line wider than the slot.
    void everyBarIsNamed_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::newRow("wide") << 1200 << true;
        QTest::newRow("narrow") << 360 << false;
        QTest::newRow("cramped") << 150 << false;
    }
    void everyBarIsNamed() {
        QFETCH(int, width);
        QFETCH(bool, whole);
        const QStringList names = {"Mantu", "Kabuli Palaw", "Bolani", "Lamb Tikka Kabab",
                                   "Ashak", "Chapli Kabab"};
        QList<TopSaleFood> foods;
        for (const QString& name : names)
            foods.append({name, 100});
        TopFoodsChart chart;
        chart.resize(width, 280);
        chart.setFoods(foods, [](const QString&) { return QColor(Qt::blue); });
        chart.show();
        QCoreApplication::processEvents();
        // barNames gives each bar's label, with '\n' between its lines.
        const QStringList shown = chart.barNames();
        QCOMPARE(shown.size(), names.size());
        const AppTheme& theme = getLightTheme();
        const QFontMetricsF metrics(theme.font(theme.styles.axisText));
        // A slot's width is the distance between the centres of two neighbouring bars.
        const qreal slot = chart.barRect(1).center().x() - chart.barRect(0).center().x();
        const QChar ellipsis(0x2026);
        int cut = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QStringList lines = shown[i].split(QLatin1Char('\n'));
            QVERIFY2(lines.size() <= 2, qPrintable(shown[i]));
            for (const QString& line : lines) {
                QVERIFY2(!line.isEmpty(), qPrintable(names[i]));
                QVERIFY2(metrics.horizontalAdvance(line) <= slot, qPrintable(line));
                // What is shown of a cut name is the name's own text.
                const QString kept = line.endsWith(ellipsis) ? line.chopped(1) : line;
                QVERIFY2(names[i].contains(kept), qPrintable(line));
            }
            // A name is whole when its lines joined by a space give it back; any other label must
            // carry the ellipsis.
            if (lines.join(QLatin1Char(' ')) != names[i]) {
                QVERIFY2(shown[i].contains(ellipsis), qPrintable(shown[i]));
                ++cut;
            }
        }
        // At 1200 px no name is cut. At 360 and 150 px at least one is.
        QCOMPARE(cut == 0, whole);
    }

    // A bar's call-out stands centred over the bar's top, 16 above it; where the chart has no room
    // above, it stays inside the chart's top.
    void calloutStandsOverItsBar_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("room");
        QTest::newRow("short bar") << 1 << true;
        QTest::newRow("tallest bar") << 0 << false;
    }
    void calloutStandsOverItsBar() {
        QFETCH(int, bar);
        QFETCH(bool, room);
        TopFoodsChart chart;
        chart.resize(600, 280);
        // The first amount is far larger, so its bar reaches close to the chart's top and leaves
        // no room for a call-out above it.
        chart.setFoods({{"Kabuli Palaw", 38400}, {"Mantu", 4000}},
                       [](const QString&) { return QColor(Qt::blue); });
        chart.show();
        QCoreApplication::processEvents();
        const QRectF target = chart.barRect(bar);
        // hoverAt returns whether the point hit a bar, which shows that bar's call-out.
        QVERIFY(chart.hoverAt(target.center()));
        auto* callout = chart.findChild<QWidget*>("chartCallout");
        QVERIFY(callout && callout->isVisible());
        const QRect at = callout->geometry();
        // The call-out's centre may be off the bar's centre by at most one pixel of rounding.
        QVERIFY(std::abs(at.x() + at.width() / 2.0 - target.center().x()) <= 1);
        if (room)
            QCOMPARE(qRound(target.top()) - (at.y() + at.height()), 16);
        else
            QCOMPARE(at.y(), 0);
    }

    // A legend item's name is cut only when its line has no room for it, shown (with the eye) or
    // hidden; three short words fit beside the eye.
    void legendNamesUseTheirRoom() {
        const QStringList names = {"Lamb Tikka Kabab", "Kabuli Palaw", "Chapli Kabab with extra onions"};
        QList<TopSaleFood> foods;
        for (const QString& name : names)
            foods.append({name, 100});
        // The names are given as foods with equal amounts, and every colour is the same.
        FoodLegend legend({foods, false, [](const QString&) { return QColor(Qt::blue); }, {}, {}});
        legend.resize(900, 140);
        legend.show();
        // The first pass shows all foods and the second hides them all, since the eye takes room
        // on a shown item's line.
        for (const QStringList& visible : {names, QStringList{}}) {
            legend.setVisibleFoods(visible, int(visible.size()));
            QCoreApplication::processEvents();
            const QList<QLabel*> labels = legend.findChildren<QLabel*>("foodName");
            QCOMPARE(labels.size(), 3);
            for (QLabel* label : labels) {
                // fullText holds the uncut name that the label's text is cut from.
                const QString name = label->property("fullText").toString();
                const int room = label->contentsRect().width();
                // A label shows its full name exactly when that name fits its contents width.
                QCOMPARE(label->text() == name, label->fontMetrics().horizontalAdvance(name) <= room);
                QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= room);
            }
            QCOMPARE(labels.at(0)->text(), names.at(0));
            // Whether shown or hidden, the first name fits whole and the long third one is cut
            // with an ellipsis.
            QVERIFY(labels.at(2)->text().endsWith(QChar(0x2026)));
        }
    }

    // A food's item changes its look over 200 ms, linearly, from wherever it stands, and ends on the
    // very look of an item built in that state; the first state and the foods that keep theirs
    // stand still.
    void legendItemsAnimateTheirChanges() {
        const QList<TopSaleFood> foods = {{"Kabuli Palaw", 100}, {"Mantu", 50}};
        const QStringList both = {"Kabuli Palaw", "Mantu"};
        const QStringList palawOnly = {"Kabuli Palaw"};
        // Each call builds a fresh legend already in the given state, as a reference for how an
        // item looks when it was built that way.
        const auto legendOf = [&foods](const QStringList& visible) {
            auto legend = std::make_unique<FoodLegend>(
                FoodLegend::Params{foods,
                                   false,
                                   [](const QString& name) { return foodPaletteColor(foodColorIndex(name)); },
                                   {},
                                   {}});
            legend->resize(600, 140);
            legend->show();
            legend->setVisibleFoods(visible, int(visible.size()));
            QCoreApplication::processEvents();
            return legend;
        };
        const auto item = [](const FoodLegend& legend, const QString& name) -> QWidget* {
            for (QWidget* row : legend.findChildren<QWidget*>("foodToggleRow"))
                if (row->property("food") == name)
                    return row;
            return nullptr;
        };
        const auto fadeOf = [](QWidget* row) { return row->findChild<QVariantAnimation*>("foodToggleFade"); };
        // The ink is the alpha of the name label's text colour, which the fade changes.
        const auto ink = [](QWidget* row) {
            return row->findChild<QLabel*>("foodName")->palette().color(QPalette::WindowText).alphaF();
        };
        const auto idle = [](QVariantAnimation* fade) {
            return fade->state() == QAbstractAnimation::Stopped;
        };

        auto legend = legendOf(both);
        QWidget* mantu = item(*legend, "Mantu");
        QVariantAnimation* fade = fadeOf(mantu);
        QVERIFY(fade);
        // An item built in its state starts with its fade stopped.
        QVERIFY(idle(fade));
        // Hiding Mantu starts only Mantu's fade; Kabuli Palaw's fade stays stopped.
        legend->setVisibleFoods(palawOnly, 1);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QCOMPARE(fade->duration(), 200);
        QVERIFY(idle(fadeOf(item(*legend, "Kabuli Palaw"))));
        fade->pause();
        // 100 ms is half the fade, so with a linear fade the ink sits midway between the shown and
        // hidden looks.
        fade->setCurrentTime(100);
        QVERIFY2(std::abs(ink(mantu) - 0.85) < 0.01, qPrintable(QString::number(ink(mantu))));
        QVERIFY(mantu->findChild<QLabel*>("foodEye")->isVisibleTo(mantu)); // fading out, still there
        // Shown again half-way: back from where it stands, over a whole fade.
        legend->setVisibleFoods(both, 2);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QVERIFY2(std::abs(ink(mantu) - 0.85) < 0.01, qPrintable(QString::number(ink(mantu))));
        legend->setVisibleFoods(palawOnly, 1);
        QTRY_VERIFY(idle(fade));
        QCoreApplication::processEvents();

        // A fresh legend with Mantu hidden is the reference: same ink, no eye, and the same pixels
        // as the animated item.
        auto hidden = legendOf(palawOnly);
        QCOMPARE(ink(mantu), ink(item(*hidden, "Mantu")));
        QVERIFY(!mantu->findChild<QLabel*>("foodEye")->isVisibleTo(mantu));
        QCOMPARE(mantu->grab().toImage(), item(*hidden, "Mantu")->grab().toImage());

        legend->setVisibleFoods(both, 2);
        QCOMPARE(fade->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(idle(fade));
        QCoreApplication::processEvents();
        auto shown = legendOf(both);
        QCOMPARE(ink(mantu), ink(item(*shown, "Mantu")));
        QCOMPARE(mantu->grab().toImage(), item(*shown, "Mantu")->grab().toImage());
        // The shown and hidden items render differently, so the pixel comparisons above do test
        // something.
        QVERIFY(item(*shown, "Mantu")->grab().toImage() != item(*hidden, "Mantu")->grab().toImage());
    }

    // Changing tabs cross-fades the cards over 250 ms: the new card is current at once, the old
    // one's picture over it fades out (ease in, so the new one shows through easing out) and goes
    // when the fade ends. A change during a fade ends that fade first.
    void chartTabsCrossFade() {
        // At 800 px the layout is narrow, so the charts sit in tabs.
        Fixture f(800);
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        QTRY_VERIFY(f.visible<QTabBar>("chartTabs"));
        auto* cards = f.visible<QStackedWidget>("chartCards");
        QVERIFY(cards);
        // No fade overlay exists before the first tab change.
        QVERIFY(!f.window.findChild<CardFade*>());
        f.visible<QTabBar>("chartTabs")->setCurrentIndex(1);
        QCOMPARE(cards->currentWidget()->property("card").toString(), QStringLiteral("foods"));
        CardFade* fade = f.window.findChild<CardFade*>("cardFade");
        QVERIFY(fade && fade->isVisible());
        // The overlay picture is placed exactly over the cards.
        QCOMPARE(fade->geometry().topLeft(), cards->geometry().topLeft());
        QVariantAnimation* animation = fade->animation();
        QCOMPARE(animation->duration(), 250);
        animation->pause();
        // The samples fit opacity = (1 − ms/250)³: 125 ms gives 0.5³ = 0.125 and 200 ms gives 0.2³
        // = 0.008.
        for (auto [ms, share] : {std::pair{0, 1.0}, std::pair{125, 0.125}, std::pair{200, 0.008}}) {
            animation->setCurrentTime(ms);
            QVERIFY2(std::abs(fade->opacity() - share) < 1e-6, qPrintable(QString::number(fade->opacity())));
        }
        // QPointer becomes null when the first overlay is deleted.
        QPointer<CardFade> first(fade);
        f.visible<QTabBar>("chartTabs")->setCurrentIndex(0);
        QCOMPARE(cards->currentWidget()->property("card").toString(), QStringLiteral("trend"));
        // A second change during the fade removes the first overlay; QTRY waits for the deferred
        // deletion.
        QTRY_VERIFY(!first);
        QCOMPARE(f.window.findChildren<CardFade*>().size(), 1);
        // Jumping to the end of the fade makes the remaining overlay go.
        f.window.findChild<CardFade*>()->animation()->setCurrentTime(CardFade::kFadeMs);
        QTRY_VERIFY(!f.window.findChild<CardFade*>());
    }

    // The bars stand in the order of the legend's items: from the left in English, from the right
    // in Dari and Pashto.
    void barsRunInTheLegendsOrder_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
        QTest::newRow("ps") << testsupport::kPsAf;
    }
    void barsRunInTheLegendsOrder() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f(1280);
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        // The chart may exist before its foods are set, so the test waits for all three.
        QTRY_VERIFY(f.foodsChart() && f.foodsChart()->foods().size() == 3);
        testsupport::settleViews();
        TopFoodsChart* chart = f.foodsChart();
        // Sorts the pairs by horizontal position and returns the names from left to right.
        const auto byPlace = [](QList<std::pair<qreal, QString>> placed) {
            std::sort(placed.begin(), placed.end());
            QStringList names;
            for (const auto& [x, name] : placed)
                names << name;
            return names;
        };
        QList<std::pair<qreal, QString>> bars;
        for (int i = 0; i < chart->foods().size(); ++i)
            bars.append({chart->mapTo(&f.window, chart->barRect(i).center().toPoint()).x(),
                         chart->foods().at(i).food});
        QList<std::pair<qreal, QString>> items;
        for (QWidget* item : f.window.findChildren<QWidget*>("foodToggleRow"))
            items.append(
                {item->mapTo(&f.window, item->rect().center()).x(), item->property("food").toString()});
        QCOMPARE(items.size(), 3);
        QCOMPARE(byPlace(bars), byPlace(items));
        QStringList received;
        for (const TopSaleFood& food : threeFoods())
            received << food.food;
        // In the right-to-left locales the received order runs from the right, so reversing it
        // gives the left-to-right order.
        if (locale.isRightToLeft())
            std::reverse(received.begin(), received.end());
        QCOMPARE(byPlace(bars), received);
    }

    void legendChipSelectAllAndHiding() {
        Fixture f(800);
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        f.showFoodsTab();
        // The chip reads "N of M shown".
        QTRY_COMPARE(f.chip(), QStringLiteral("3 of 3 shown"));
        QVERIFY(f.foodsChart());
        QCOMPARE(f.foodsChart()->foods().size(), 3);
        auto* selectAll = f.visible<QAbstractButton>("legendSelectAll");
        // Select-all is disabled while every food is shown.
        QVERIFY(!selectAll->isEnabled());
        // An icon button named by its tool-tip.
        QVERIFY(selectAll->text().isEmpty());
        QVERIFY(!selectAll->icon().isNull());
        QCOMPARE(selectAll->toolTip(), AppStrings::restaurantRevenueShowAll());
        QCOMPARE(selectAll->accessibleName(), AppStrings::restaurantRevenueShowAll());
        QCOMPARE(selectAll->width(), selectAll->height());
        // Hide Mantu by tapping its item.
        QWidget* mantu = nullptr;
        for (QWidget* item : f.window.findChildren<QWidget*>("foodToggleRow"))
            if (item->property("food") == "Mantu")
                mantu = item;
        QVERIFY(mantu);
        // The click lands inside Mantu's item, which hides that food.
        QTest::mouseClick(mantu, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(f.chip(), QStringLiteral("2 of 3 shown"));
        QCOMPARE(f.foodsChart()->foods().size(), 2);
        QCOMPARE(f.foodsChart()->foods().at(1).food, QStringLiteral("Bolani")); // groups 0 and 1
        // The second bar still has a real rectangle after the bars are laid out again.
        QVERIFY(!f.foodsChart()->barRect(1).isEmpty());
        QCOMPARE(f.window.findChildren<QWidget*>("foodToggleRow").size(), 3); // Mantu keeps its item
        QVERIFY(selectAll->isEnabled());
        selectAll->click();
        QCOMPARE(f.chip(), QStringLiteral("3 of 3 shown"));
        QVERIFY(!selectAll->isEnabled());
        // The tooltip of a bar: the name and the amount.
        const QRectF bar = f.foodsChart()->barRect(0);
        QVERIFY(f.foodsChart()->hoverAt(bar.center()));
        // A bar's call-out shows the food's name, a newline, and the amount as formatted afghani
        // with no decimals.
        QCOMPARE(f.foodsChart()->calloutText(),
                 QStringLiteral("Kabuli Palaw\n") + Formatting::toAfghaniString(38400.0, 0));
    }

    void hidingTheLastFoodShowsAllAgain() {
        Fixture f(800);
        f.fakeRepo.overviews.answer(overviewWith({{"Mantu", 10}}));
        f.open();
        f.showFoodsTab();
        QTRY_COMPARE(f.chip(), QStringLiteral("1 of 1 shown"));
        // Hiding the only shown food briefly leaves none shown, then every food is shown again.
        f.screen->toggleFood("Mantu");
        QCOMPARE(f.chip(), QStringLiteral("0 of 1 shown")); // the hint's frame
        QTRY_COMPARE(f.chip(), QStringLiteral("1 of 1 shown"));
    }

    void newAndRemovedFoodsFollowTheOverview() {
        Fixture f(800);
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        f.showFoodsTab();
        QTRY_COMPARE(f.chip(), QStringLiteral("3 of 3 shown"));
        // Mantu is hidden before the new overview arrives, so its hidden state must carry over.
        f.screen->toggleFood("Mantu");
        QList<TopSaleFood> next = {{"Kabuli Palaw", 38400}, {"Mantu", 22650}, {"Ashak", 12900}};
        next.append({"Kabuli Palaw", 100}); // the same name twice shares one state and colour
        f.fakeRepo.overviews.answer(overviewWith(next));
        // Two seconds on, the unforced reload passes the throttle.
        f.now = f.now.addSecs(2);
        QVERIFY(f.screen->requestOverview());
        QTRY_COMPARE(f.chip(),
                     QStringLiteral("2 of 3 shown")); // Bolani gone, Ashak new and shown, Mantu hidden
        // Known foods keep their first-seen order, and the name listed twice appears once.
        QCOMPARE(f.screen->knownFoods(), (QStringList{"Kabuli Palaw", "Mantu", "Ashak"}));
        QCOMPARE(QSet<QString>(f.screen->visibleFoods().cbegin(), f.screen->visibleFoods().cend()),
                 (QSet<QString>{"Kabuli Palaw", "Ashak"}));
        QTRY_VERIFY(f.foodsChart());
        // Three bars: the two Kabuli Palaw entries and Ashak, with Mantu hidden.
        QCOMPARE(f.foodsChart()->foods().size(), 3);
        int items = 0;
        for (QWidget* item : f.window.findChildren<QWidget*>("foodToggleRow"))
            items += item->isVisibleTo(&f.window);
        // Each of the four entries keeps a visible item, including the hidden Mantu and the
        // repeated name.
        QCOMPARE(items, 4);
        f.visible<QAbstractButton>("legendSelectAll")->click(); // a name listed twice counts once
        QCOMPARE(f.chip(), QStringLiteral("3 of 3 shown"));
        QVERIFY(!f.visible<QAbstractButton>("legendSelectAll")->isEnabled());
        // The colour comes from the palette slot picked by the name's hash.
        QCOMPARE(f.screen->foodColor("Kabuli Palaw"), foodPaletteColor(foodColorIndex("Kabuli Palaw")));
    }

    void layoutSwitchesAt960() {
        Fixture f(1200);
        f.fakeRepo.overviews.answer(overviewWith(threeFoods()));
        f.open();
        QTRY_VERIFY(f.visible<QWidget>("revenueHero"));
        f.screen->setFixedWidth(960 + 16); // the report's padding: exactly 960 left for it
        // Exactly 960 px gives the wide layout, so the bound is inclusive.
        QTRY_VERIFY(f.screen->isWideLayout());
        // The wide layout has legend scroll buttons and no chart tabs.
        QTRY_VERIFY(f.visible<QWidget>("legendScrollLeft"));
        QVERIFY(!f.visible<QTabBar>("chartTabs"));
        f.screen->setFixedWidth(959 + 16);
        QTRY_VERIFY(!f.screen->isWideLayout());
        QTRY_VERIFY(f.visible<QTabBar>("chartTabs"));
    }

    void legendScrollButtons() {
        Fixture f(1280);
        QList<TopSaleFood> many;
        // Twelve foods, with amounts from 1000 down to 450, make the legend strip overflow.
        for (int i = 0; i < 12; ++i)
            many.append({QStringLiteral("Food %1").arg(i), 1000 - i * 50});
        f.fakeRepo.overviews.answer(overviewWith(many));
        f.open();
        QTRY_VERIFY(f.visible<FoodLegend>("foodLegend"));
        auto* legend = f.visible<FoodLegend>("foodLegend");
        // At the start the strip can only scroll right, and the left button is disabled.
        QTRY_VERIFY(legend->canScrollRight());
        QVERIFY(!legend->canScrollLeft());
        QVERIFY(!f.visible<QAbstractButton>("legendScrollLeft")->isEnabled());
        f.visible<QAbstractButton>("legendScrollRight")->click();
        QTRY_VERIFY(legend->canScrollLeft());
        QScrollBar* bar = legend->strip()->horizontalScrollBar();
        bar->setValue(bar->maximum() - 8); // within 8 of the end
        // A scroll position within 8 px of the maximum counts as the end.
        QVERIFY(!legend->canScrollRight());
    }

    // The report as a restaurant owner sees it, with the stand-in's month of sales.
    void screenshotsFromTheStandIn_data() { addScreenshotRows("revenue", 1280); }
    void screenshotsFromTheStandIn() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, name);
        useLanguage(locale);
        // The service is started once for all rows and reset before each, so every row sees the
        // same data.
        static testsupport::SignedInService service;
        static bool started = false;
        if (!started) {
            QString error;
            QVERIFY2(service.start(&error), qPrintable(error));
            started = true;
        }
        service.reset();
        // The real repository implementation talks to the service through its client.
        RepoVendorImpl repo(service.client(), LoggerService::instance());
        // The window is 1400 px tall for wide rows and 1500 px for narrower ones.
        Fixture f(width, width > 900 ? 1400 : 1500, &repo);
        f.open();
        QTRY_VERIFY_WITH_TIMEOUT(f.visible<QWidget>("revenueHero"), 10000);
        QCOMPARE(f.cubit().state().vendorOverview->topSaleFoods.size(), 5);
        // Exactly one request reached the sales endpoint, so the screen asked only once while
        // opening.
        QCOMPARE(service.service.requestsTo("/api/vendor/vendor-sales/").size(), 1);
        // One food is hidden so that the screenshot shows a hidden legend item.
        f.screen->toggleFood("Sheer Yakh");
        QCoreApplication::processEvents();
        // In the narrow layout, the trend card is saved first; then the foods card is shown with
        // its fade finished and the legend scrolled into view.
        if (auto* tabs = f.visible<QTabBar>("chartTabs")) {
            testsupport::saveScreenshot(&f.window, name + "_trend");
            tabs->setCurrentIndex(1);
            for (CardFade* fade : f.window.findChildren<CardFade*>())
                fade->animation()->setCurrentTime(CardFade::kFadeMs);
            QCoreApplication::processEvents();
            f.scroll->ensureWidgetVisible(f.visible<QWidget>("foodLegend"));
        } else {
            auto* trend = f.visible<SalesTrendChart>("salesTrendChart");
            // In the wide layout, hovering at mid-width, 100 px down the trend chart, shows its
            // call-out.
            trend->hoverAt(trend->mapFromGlobal(trend->mapToGlobal(QPoint(trend->width() / 2, 100))));
        }
        QTest::qWait(400); // the charts' data animation
        testsupport::saveScreenshot(&f.window, name);
    }
};

// QTEST_MAIN creates the application and runs every slot. The class is declared in this file, so
// its moc output is included here.
QTEST_MAIN(TestScreenRestaurantRevenue)
#include "test_screen_restaurant_revenue.moc"
