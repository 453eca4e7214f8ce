/*
 * Runs TemplateVendore, the restaurant frame with four tabs, inside a kit::Router against a local
 * service process and the real RepoVendorImpl. The tests cover fetching, tab selection, the
 * approval badge, wide and narrow layouts, labels per language, loading and error states, one-line
 * names, the information cards and scrolling. Fixture creates a signed-in session, the repository,
 * a VendorCubit provided on the window, the route table and a RouterView, then shows the window.
 * Each test shapes the service's vendor-details answer with answerVendorOnce or control calls
 * before building a Fixture, and counts fetches from the service's request log.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/drawn_text.h"
#include "support/fake_service_process.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/signed_in_session.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/restaurant/screen_restaurant_info.h>
#include <presentation/templates/template_vendore.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace std::chrono_literals;
using namespace orvane;

namespace {

// The path of vendor-details requests. It is used both to count fetches and to aim the service's
// answers, failures and delays.
const QString kDetails = QStringLiteral("/api/vendor/vendor-details/");

// A tab page that is not this suite's subject.
kit::PageView plainPage(const QString& name) {
    // The factory captures name by value, so each page built later still has it after plainPage
    // has returned.
    return {[name](const kit::RouteMatch&, QWidget* parent) -> QWidget* {
        auto* page = new QWidget(parent);
        page->setObjectName(name);
        return page;
    }};
}

// The restaurant frame with its four tabs and one page outside it, over the real repository and
// the stand-in service.
struct Fixture {
    // Members are destroyed in reverse order: window first, then router, repo and session, so the
    // widgets built from them go before what they refer to.
    std::unique_ptr<RestSession> session;
    std::unique_ptr<RepoVendorImpl> repo;
    std::unique_ptr<kit::Router> router;
    QWidget window;
    kit::RouterView* view = nullptr;

    Fixture(testsupport::FakeServiceProcess& service, int width, int height,
            const QString& start = QStringLiteral("/restaurant")) {
        session = testsupport::signedInSession(service);
        repo = std::make_unique<RepoVendorImpl>(session->client(), LoggerService::instance());
        // The factory reads repo through this when it runs, so repo must already be built and must
        // still exist at that point.
        kit::provide<VendorCubit>(&window, [this](QWidget*) { return std::make_unique<VendorCubit>(*repo); });
        kit::RouterConfig config;
        config.initialLocation = start;
        const kit::FrameView frame{[](QWidget* navigator, QWidget* parent) -> QWidget* {
            return new TemplateVendore(navigator, parent);
        }};
        const kit::PageView info{[](const kit::RouteMatch&, QWidget* parent) -> QWidget* {
            return new ScreenRestaurantInfo(parent);
        }};
        // The four tab pages sit under one frame route, so moving among them keeps the same
        // TemplateVendore. /payout lies outside it, so going there drops the frame.
        config.routes.push_back(kit::RouteSpec::frame(
            QStringLiteral("restaurant"), frame,
            {kit::RouteSpec::page(QStringLiteral("/restaurant"), QStringLiteral("vendor-info"), info),
             kit::RouteSpec::page(QStringLiteral("/restaurant/revenue"), QStringLiteral("vendor-revenue"),
                                  plainPage("revenuePage")),
             kit::RouteSpec::page(QStringLiteral("/restaurant/settings"), QStringLiteral("vendor-settings"),
                                  plainPage("settingsPage")),
             kit::RouteSpec::page(QStringLiteral("/restaurant/lottery"), QStringLiteral("vendor-lottery"),
                                  plainPage("lotteryPage"))}));
        config.routes.push_back(kit::RouteSpec::page(QStringLiteral("/payout"), QStringLiteral("payout"),
                                                     plainPage("payoutPage")));
        router = std::make_unique<kit::Router>(std::move(config));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // RouterView shows the router's location in the window; processEvents lets the first route
        // build before the constructor returns.
        view = new kit::RouterView(*router, nullptr, &window);
        column->addWidget(view);
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
    }
    VendorCubit& cubit() { return kit::lookup<VendorCubit>(&window); }
    TemplateVendore* frame() const { return window.findChild<TemplateVendore*>(); }
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    // Finds a tab by its entry path; returns nullptr when no tab has that path.
    VendorTabButton* tab(const QString& path) const {
        for (VendorTabButton* t : frame()->tabs())
            if (t->entry().path == path)
                return t;
        return nullptr;
    }
    // Paths of every selected tab, in tab order. The list is empty when no tab is selected, as
    // with a location that carries a query.
    QStringList selectedTabs() const {
        QStringList paths;
        for (VendorTabButton* t : frame()->tabs())
            if (t->isSelected())
                paths << t->entry().path;
        return paths;
    }
    // Requires both the loaded status and a visible vendorPage, so a loaded state alone does not
    // pass before the page appears.
    bool loaded() {
        return cubit().state().status == VendorStatusRequest::loaded && visible<QWidget>("vendorPage");
    }
    QString text(const char* name) const {
        auto* label = visible<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
};

} // namespace

class TestTemplateVendore : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::FakeServiceProcess service;

    // Counts the requests to the details path found in the service's log.
    int vendorFetches() const { return int(service.requestsTo(kDetails).size()); }
    // The next vendor answer is the demo vendor with these fields changed.
    void answerVendorOnce(const QJsonObject& changes) {
        QJsonObject vendor = QJsonDocument::fromJson(R"({"id": 11, "vendor_name": "Demo Kabob House",
            "image": "", "logo": "", "latitude": 34.5, "longitude": 69.1, "city": "kabul", "is_approved": true,
            "vendor_license": "", "reward_percentage": 5.5, "vendor_type": 1})")
                                 .object();
        // insert overwrites an existing key, so a change to is_approved or vendor_name replaces
        // the base value, and a new key such as mfdd is added.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            vendor.insert(it.key(), it.value());
        // The control command named fail carries status 200 and the built body for the details
        // path.
        service.control("fail", QJsonObject{{"status", 200}, {"path", kDetails}, {"body", vendor}});
    }

private slots:
    void initTestCase() {
        startWithFonts(service);
        useLanguage(testsupport::kEnUs);
    }
    // Each test starts in en-US with a reset service, because some tests switch language and
    // answerVendorOnce and control calls change the service's answers.
    void init() {
        useLanguage(testsupport::kEnUs);
        service.control("reset");
        service.markLog();
    }

    // One fetch per visit: the tabs keep the frame, leaving and coming back makes a new one.
    void oneFetchPerFrameInstance() {
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.loaded());
        QCOMPARE(vendorFetches(), 1);
        QPointer<TemplateVendore> first = f.frame();
        // Visits every tab, ending at the overview. Each click must move the router and keep the
        // same frame object, which first tracks as a QPointer.
        for (const char* tab :
             {"/restaurant/revenue", "/restaurant/lottery", "/restaurant/settings", "/restaurant"}) {
            f.tab(QLatin1String(tab))->click();
            QCOMPARE(f.router->location(), QLatin1String(tab));
            QCOMPARE(f.frame(), first.data());
        }
        // Lets queued work run, so any extra fetch would be counted before the check that there is
        // still only one.
        QCoreApplication::processEvents();
        QCOMPARE(vendorFetches(), 1);
        f.router->go("/payout");
        // The QPointer becomes null once the old frame is destroyed, which shows that leaving the
        // frame route removed it.
        QTRY_VERIFY(!first);
        f.router->go("/restaurant");
        // Coming back builds a new frame, and with it a second fetch.
        QTRY_COMPARE(vendorFetches(), 2);
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.text("vendorTitle"), QStringLiteral("Demo Kabob House"));
    }

    // The header shows only at exactly /restaurant; the other tabs, and the overview with a query,
    // hide it.
    void headerOnlyAtTheOverview() {
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.loaded());
        QVERIFY(f.visible<QWidget>("vendorHeader"));
        QCOMPARE(f.text("vendorCity"), QStringLiteral("kabul"));
        QCOMPARE(f.selectedTabs(), QStringList{"/restaurant"});
        f.router->go("/restaurant/revenue");
        QTRY_VERIFY(!f.visible<QWidget>("vendorHeader"));
        QCOMPARE(f.selectedTabs(), QStringList{"/restaurant/revenue"});
        // Tapping the selected tab does not navigate.
        QSignalSpy moves(f.router.get(), &kit::Router::locationChanged);
        f.tab("/restaurant/revenue")->click();
        QCOMPARE(moves.count(), 0);
        // A location with a query is not the overview itself: no header, no tab selected.
        f.router->go("/restaurant?from=menu");
        QTRY_VERIFY(f.visible<QWidget>("screenRestaurantInfo"));
        QVERIFY(!f.visible<QWidget>("vendorHeader"));
        QCOMPARE(f.selectedTabs(), QStringList());
    }

    void badgeWhileNotApproved_data() {
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << true;
        QTest::newRow("not approved") << false;
    }
    // Only the overview tab's badge tracks approval, and it shows while the vendor is not
    // approved; the other three badges stay hidden. isVisibleTo the window checks the parent
    // chain, not whether the window is on screen.
    void badgeWhileNotApproved() {
        QFETCH(bool, approved);
        answerVendorOnce({{"is_approved", approved}});
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.tab("/restaurant")->badge()->isVisibleTo(&f.window), !approved);
        for (const char* other : {"/restaurant/revenue", "/restaurant/lottery", "/restaurant/settings"})
            QVERIFY(!f.tab(QLatin1String(other))->badge()->isVisibleTo(&f.window));
        QCOMPARE(bool(f.visible<QLabel>("verifiedBadge")), approved);
        // The badge follows a later approval.
        answerVendorOnce({{"is_approved", !approved}});
        // A second fetch returns the flipped flag, and the badge must follow without the frame
        // being rebuilt.
        f.cubit().fetchVendor();
        QTRY_COMPARE(f.tab("/restaurant")->badge()->isVisibleTo(&f.window), approved);
    }

    // Labels above 600 of the frame's own width; icons only at 600.
    void labelsOnlyWhenWide_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labels");
        QTest::newRow("600") << 600 << false;
        QTest::newRow("601") << 601 << true;
        QTest::newRow("1280") << 1280 << true;
        QTest::newRow("420") << 420 << false;
    }
    void labelsOnlyWhenWide() {
        QFETCH(int, width);
        QFETCH(bool, labels);
        Fixture f(service, width, 900);
        QTRY_VERIFY(f.loaded());
        // Waits until the frame spans the window, because the label rule reads the frame's own
        // width.
        QTRY_COMPARE(f.frame()->width(), width);
        for (VendorTabButton* tab : f.frame()->tabs())
            QCOMPARE(tab->labelShown(), labels);
        // isWide reports the same split as the labels: false at 600 and 420, true at 601 and 1280.
        QCOMPARE(f.frame()->isWide(), labels);
    }

    // The tab list is kept while the language stays; texts loaded anew (a language change without
    // a restart) give the new language's labels, not the old ones.
    void tabLabelsFollowTheLanguage() {
        // vendorTabs returns a reference; the address check shows that repeated calls in one
        // language give the same list.
        const QList<VendorTabEntry>* kept = &TemplateVendore::vendorTabs();
        QCOMPARE(TemplateVendore::vendorTabs().first().label, QStringLiteral("Overview"));
        QCOMPARE(&TemplateVendore::vendorTabs(), kept);
        // After switching to Dari, the same call must give the new translation for the first tab,
        // and a newly built frame must show it on the overview tab.
        useLanguage(testsupport::kFaAf);
        const QString dari = AppStrings::vendorOverview();
        QVERIFY(dari != QStringLiteral("Overview"));
        QCOMPARE(TemplateVendore::vendorTabs().first().label, dari);
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.loaded());
        QCOMPARE(f.tab("/restaurant")->text(), dari);
    }

    // A 500 answer shows vendorError with the generic restaurant title. Retrying with a 400 ms
    // delay exposes vendorLoading before the load completes.
    void loadingErrorAndRetry() {
        service.control("fail", QJsonObject{{"status", 500}, {"path", kDetails}});
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.visible<QWidget>("vendorError"));
        QCOMPARE(f.text("vendorTitle"), AppStrings::restaurant());
        service.control("delay", QJsonObject{{"ms", 400}, {"path", kDetails}});
        f.visible<QWidget>("vendorError")->findChild<QAbstractButton*>()->click();
        QTRY_VERIFY(f.visible<QWidget>("vendorLoading"));
        QTRY_VERIFY(f.loaded());
        // One failed fetch and one successful fetch.
        QCOMPARE(vendorFetches(), 2);
        // A reload with the vendor shown keeps the page and shows the thin bar.
        service.control("delay", QJsonObject{{"ms", 400}, {"path", kDetails}});
        // With a vendor already shown, a reload keeps vendorPage and shows only vendorProgress
        // until the delayed answer arrives.
        f.cubit().fetchVendor();
        QTRY_VERIFY(f.visible<QProgressBar>("vendorProgress"));
        QVERIFY(f.visible<QWidget>("vendorPage"));
        QTRY_VERIFY(!f.visible<QProgressBar>("vendorProgress"));
    }

    // No id and no name: not loaded; the title reads "restaurant".
    // A name of many lines leaves the frame's title bar and the header's name one line high, and
    // the window as high as it was.
    void nameWithLineBreaksStaysOnOneLine() {
        // 51 copies joined by newlines give a name with 50 line breaks. The title keeps the raw
        // text, but it must be drawn as one line, be less than two line spacings high, and leave
        // the window at 800 pixels with a minimum size hint no higher than that.
        const QString name = QStringList(51, QStringLiteral("Kabob")).join(QLatin1Char('\n'));
        answerVendorOnce({{"vendor_name", name}});
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.loaded());
        QCoreApplication::processEvents();
        auto* title = f.visible<QLabel>("vendorTitle");
        QCOMPARE(title->text(), name);
        QCOMPARE(f.window.height(), 800);
        QVERIFY2(f.window.minimumSizeHint().height() <= 800,
                 qPrintable(QString::number(f.window.minimumSizeHint().height())));
        QVERIFY2(title->height() < 2 * title->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(title->height())));
        // drawnRuns reads what each widget actually painted. There must be one drawn line per
        // widget, and the runs are described in the failure message.
        for (const char* shown : {"vendorTitle", "vendorName"}) {
            const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(f.visible<QWidget>(shown));
            QVERIFY2(
                testsupport::drawnLines(runs) == 1,
                qPrintable(QLatin1String(shown) + QStringLiteral(": ") + testsupport::describeRuns(runs)));
        }
    }

    // The service answers with id 0 and an empty name. The cubit still reaches loaded, but
    // hasVendor rejects that state and the title falls back to the restaurant string.
    void emptyVendorIsNotLoaded() {
        answerVendorOnce({{"id", 0}, {"vendor_name", ""}});
        Fixture f(service, 1280, 900);
        // Waits on the status rather than f.loaded(), which would also require vendorPage.
        QTRY_COMPARE(f.cubit().state().status, VendorStatusRequest::loaded);
        QVERIFY(!TemplateVendore::hasVendor(f.cubit().state()));
        QCOMPARE(f.text("vendorTitle"), AppStrings::restaurant());
    }

    // Each row patches the demo vendor and lists the expected row values per card: basic,
    // financial, delivery. Percentages and distances get one decimal, and prices get digit
    // grouping: 5 shows as 5.0% and 1500 as 1,500 AFN. Fields that are not set produce no row, so
    // the half-percent row has one financial value and no delivery values. A null type reads Not
    // specified.
    void infoCards_data() {
        QTest::addColumn<QString>("patch"); // JSON fields over the demo vendor
        QTest::addColumn<QStringList>("financial");
        QTest::addColumn<QStringList>("delivery");
        QTest::addColumn<QStringList>("basicValues");
        QTest::newRow("all set")
            << R"({"reward_percentage": 5, "min_order_price": 1500, "delivery_fee_km": 20,
                                        "mfdd": 7, "mfcfd": 3})"
            << QStringList{"5.0%", "1,500 AFN", "20 AFN"} << QStringList{"7.0 km", "3.0 km"}
            << QStringList{"Demo Kabob House", "kabul", "Restaurant", "Yes"};
        QTest::newRow("a half percent, nothing else set")
            << R"({"reward_percentage": 2.5})" << QStringList{"2.5%"} << QStringList{}
            << QStringList{"Demo Kabob House", "kabul", "Restaurant", "Yes"};
        QTest::newRow("no type, not approved")
            << R"({"vendor_type": null, "is_approved": false, "mfdd": 12})" << QStringList{"5.5%"}
            << QStringList{"12.0 km"} << QStringList{"Demo Kabob House", "kabul", "Not specified", "No"};
    }
    void infoCards() {
        QFETCH(QString, patch);
        QFETCH(QStringList, financial);
        QFETCH(QStringList, delivery);
        QFETCH(QStringList, basicValues);
        answerVendorOnce(QJsonDocument::fromJson(patch.toUtf8()).object());
        Fixture f(service, 1280, 900);
        QTRY_VERIFY(f.loaded());
        const auto values = [](const ScreenRestaurantInfo::Card& card) {
            QStringList out;
            for (const auto& row : card.rows)
                out << row.value;
            return out;
        };
        const QList<ScreenRestaurantInfo::Card> cards =
            ScreenRestaurantInfo::cardsFor(f.cubit().state().vendor);
        // cardsFor is checked on its own first, then against the labels on screen.
        QCOMPARE(cards.size(), 3);
        QCOMPARE(values(cards[0]), basicValues);
        QCOMPARE(values(cards[1]), financial);
        QCOMPARE(values(cards[2]), delivery);
        // The fourth basic row, approval, is flagged exactly when it reads No.
        QCOMPARE(cards[0].rows[3].flagged, basicValues[3] == QLatin1String("No"));
        // What the screen shows is those cards.
        QTRY_VERIFY(f.visible<QWidget>("screenRestaurantInfo"));
        QStringList shown;
        for (QLabel* value : f.visible<QWidget>("screenRestaurantInfo")->findChildren<QLabel*>("infoValue"))
            if (value->isVisibleTo(&f.window))
                shown << value->text();
        // The visible infoValue labels, in widget order, must equal the three cards' values in
        // order.
        QCOMPARE(shown, basicValues + financial + delivery);
        // A flagged row reads in the error colour, its label and its value alike; the others do not.
        const QColor error = getLightTheme().styles.errorInk;
        auto* screen = f.visible<QWidget>("screenRestaurantInfo");
        // The rows of the state before the load may still wait for their deletion, hidden.
        const auto shownOnly = [&](const char* name) {
            QList<QLabel*> found;
            for (QLabel* label : screen->findChildren<QLabel*>(name))
                if (label->isVisibleTo(&f.window))
                    found << label;
            return found;
        };
        const QList<QLabel*> labels = shownOnly("infoLabel");
        const QList<QLabel*> shownValues = shownOnly("infoValue");
        QCOMPARE(labels.size(), shownValues.size());
        // Pairs labels and values by index. Only index 3, the approval row, may take the error
        // colour, and no label may use a style sheet, so the colour must come from the palette.
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const bool flagged = i == 3 && cards[0].rows[3].flagged;
            QCOMPARE(labels[i]->palette().color(QPalette::WindowText) == error, flagged);
            QCOMPARE(shownValues[i]->palette().color(QPalette::WindowText) == error, flagged);
            QVERIFY(labels[i]->styleSheet().isEmpty() && shownValues[i]->styleSheet().isEmpty());
        }
    }

    // Narrow and short, the information screen grows in the frame's page, which alone scrolls:
    // one scroll bar, and its end shows the last card.
    void infoScrollsWithThePage() {
        Fixture f(service, 500, 700);
        QTRY_VERIFY(f.loaded());
        QTRY_VERIFY(f.visible<QWidget>("screenRestaurantInfo"));
        QCoreApplication::processEvents();
        QStringList scrolling;
        // Collects every visible scroll area that can scroll. The expected list holds only
        // vendorPage, so the info screen must not scroll on its own.
        for (QScrollArea* area : f.window.findChildren<QScrollArea*>())
            if (area->isVisibleTo(&f.window) && area->verticalScrollBar()->maximum() > 0)
                scrolling << area->objectName();
        QCOMPARE(scrolling, QStringList{"vendorPage"});
        auto* page = f.visible<QScrollArea>("vendorPage");
        // Scrolls to the maximum and processes events so the layout settles before checking that
        // the last value label lies wholly inside the viewport.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QList<QLabel*> values =
            f.visible<QWidget>("screenRestaurantInfo")->findChildren<QLabel*>("infoValue");
        QVERIFY(!values.isEmpty());
        QLabel* last = values.last();
        // The label's rectangle, mapped into viewport coordinates.
        const QRect inView(last->mapTo(page->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(page->viewport()->rect().contains(inView));
    }

    void screenshots_data() {
        // Crosses two locales with the widths 1280 and 500, one shot per combination.
        testsupport::addShotGrid({testsupport::kEnUs, testsupport::kFaAf}, {1280, 500});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        // Not approved, and with delivery and price fields set, so the badge, the flagged row and
        // every card appear in the shots.
        answerVendorOnce(
            {{"is_approved", false}, {"mfdd", 8}, {"min_order_price", 1500}, {"delivery_fee_km", 20}});
        Fixture f(service, width, 1100);
        QTRY_VERIFY(f.loaded());
        QTest::qWait(300); // the tab animation ends
        // The file name carries the language code and the width, so each grid row writes its own
        // file.
        testsupport::saveScreenshot(
            &f.window, QStringLiteral("restaurant_info_%1_%2").arg(locale.languageCode).arg(width));
    }
};

QTEST_MAIN(TestTemplateVendore)
#include "test_template_vendore.moc"
