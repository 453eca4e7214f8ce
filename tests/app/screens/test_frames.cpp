/*
 * Checks the app's main frame through its router, for each width and location: which navigation
 * bar shows, whether the orders frame splits, where back requests lead, how the exit hint is
 * timed, which side-bar item is marked, and how names from the service are laid out. It also saves
 * screenshots. Each test builds an `App`, a real window whose holders are created over fake
 * repositories and registered with `kit::provide`, plus the app's `RouteManager` and a
 * `RouterView`. Tests then drive it with router `go`/`push`, clicks, key presses and resizes. They
 * inspect the result through `findChild`, the router's location and the fakes' call counts.
 * Preferences live in a temporary directory and are set to English before any holder exists.
 */
#include "support/app_locales.h"
#include "support/fake_channels.h"
#include "support/fake_repo_auth.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_food.h"
#include "support/fake_repo_lottary.h"
#include "support/fake_repo_map.h"
#include "support/fake_repo_order.h"
#include "support/fake_repo_vendor.h"
#include "support/sample_orders.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/components/order/order_list_model.h>
#include <presentation/controllers/cubit/auth/auth_cubit.h>
#include <presentation/controllers/cubit/auth/user_cubit.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/food/food_cubit.h>
#include <presentation/controllers/cubit/map/map_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/payout/payout_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/router/route_manager.h>
#include <presentation/screens/home/order_list_view.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/screens/order/screen_order.h>
#include <presentation/screens/order_dashboard/screen_order_dashboard.h>
#include <presentation/screens/restaurant_revenue/revenue_hero.h>
#include <presentation/screens/restaurant_revenue/screen_restaurant_revenue.h>
#include <presentation/templates/app_main_bottom_nav_bar.h>
#include <presentation/templates/app_sidebar.h>
#include <presentation/templates/main_destinations.h>
#include <presentation/templates/template_home.h>
#include <presentation/templates/template_main.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/support/audio_player.h>
#include <kit/core/support/system_chrome.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/toast.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvane;
using namespace std::chrono_literals;

namespace {

// Counters answered for the dashboard request: fixed non-zero counts, and the vendor name that the
// side-bar header shows once the answer arrives.
OrderDashboardStats vendorStats(const QString& name) {
    OrderDashboardStats s;
    s.name = name;
    s.pendingOrders = 3;
    s.preparingOrders = 1;
    s.carryingOrders = 2;
    s.deliveredOrders = 7;
    s.totalSale = 12450;
    return s;
}

// The signed-in app as the root view shows it: the real order and carrier holders over fake
// repositories, the route table of the app, its router view in a shown window.
struct App {
    // Declared first, so it is built before and destroyed after every other member, the window
    // included.
    QTemporaryDir prefsDir;
    testsupport::FakeChannels plugins; // the new-order sound
    testsupport::FakeRepoOrder orders;
    testsupport::FakeRepoEmployee carriers;
    testsupport::FakeRepoFood foods;
    testsupport::FakeRepoAuth accounts;
    testsupport::FakeRepoPayout payouts;
    testsupport::FakeRepoVendor vendors;
    testsupport::FakeRepoMap places;
    // Declared after the fakes, so the window and the holders its factories created from
    // references to them are destroyed before the fakes.
    QWidget window;
    std::unique_ptr<RouteManager> routes;
    // A child of `window`, which deletes it; this pointer does not own it.
    kit::RouterView* view = nullptr;

    // With `counters` false the counters request never answers, which shows the frame before any
    // counters exist. `signedIn` selects the signed-in or signed-out route table. `vendorName` is
    // the name carried by the answered counters.
    explicit App(int width, const QString& location = QStringLiteral("/"), bool counters = true,
                 const QString& vendorName = QStringLiteral("Kabul Kitchen"), bool signedIn = true) {
        // Preferences are pointed at the temporary directory and given a language before any
        // holder or page is created and can read them.
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        PrefsService::instance().setString(PrefsService::kLanguageCode, QStringLiteral("en"));
        // Gives the audio channel's `play` call an empty answer, so the new-order sound has a
        // reply.
        plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        // Every list request falls back to one page of six sample orders numbered from 1.
        orders.pages.fallback.value = testsupport::samplePage(1, 6);
        // Either every counters request gets `vendorStats`, or all of them wait on a gate that is
        // never opened.
        if (counters)
            orders.counters.fallback.value = vendorStats(vendorName);
        else
            orders.counters.fallback.gate = std::make_shared<testsupport::Gate>(); // never answers
        // All holders are registered on the window before the router view and its pages exist, so
        // a page created inside the window finds them by lookup. The factories capture `this`, so
        // they rely on the fakes declared above.
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            // Each creation of the order holder gets its own fake order channel.
            return std::make_unique<OrderCubit>(orders, std::make_unique<testsupport::FakeOrderChannel>());
        });
        kit::provide<EmployeeCubit>(&window,
                                    [this](QWidget*) { return std::make_unique<EmployeeCubit>(carriers); });
        kit::provide<FoodCubit>(&window, [this](QWidget*) { return std::make_unique<FoodCubit>(foods); });
        // The restaurant tabs' holders.
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendors); });
        kit::provide<AuthCubit>(&window, [this](QWidget*) { return std::make_unique<AuthCubit>(accounts); });
        kit::provide<UserCubit>(&window, [this](QWidget*) { return std::make_unique<UserCubit>(accounts); });
        kit::provide<PayoutCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<PayoutCubit>(payouts); });
        // The lottery repository is provided as a fake directly, not wrapped in a holder, and its
        // factory captures nothing.
        kit::provide<RepoLottary>(&window,
                                  [](QWidget*) { return std::make_unique<testsupport::FakeRepoLottary>(); });
        kit::provide<MapCubit>(&window, [this](QWidget*) { return std::make_unique<MapCubit>(places); });
        // The route table depends on `signedIn`; for example, signed in, "/auth" redirects to "/".
        routes = std::make_unique<RouteManager>(signedIn);
        // Navigating before the view exists makes the requested location the view's first page.
        routes->router().go(location);
        // Zero margins let the router view fill the window, so the window's width is the width the
        // layout decides by.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        view = new kit::RouterView(routes->router(), nullptr, &window);
        column->addWidget(view);
        // The height is fixed at 760; only the width selects the layout.
        window.resize(width, 760);
        window.show();
        // Visibility checks mean nothing on a window that was never exposed, so the run stops
        // here.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        testsupport::settleViews();
    }
    kit::Router& router() { return routes->router(); }
    // Finds the order holder registered on the window, the same instance the pages use.
    OrderCubit& cubit() { return kit::lookup<OrderCubit>(&window); }
    // Found by type anywhere under the window. `sideBar` and `bottomBar` dereference it, so
    // callers use them only where the main template is shown.
    TemplateMain* main() const { return window.findChild<TemplateMain*>(); }
    // Null away from the orders frame's routes; `widthTable` branches on this.
    TemplateHome* home() const { return window.findChild<TemplateHome*>(); }
    AppSidebar* sideBar() const { return main()->sideBar(); }
    AppMainBottomNavBar* bottomBar() const { return main()->bottomBar(); }
    // Counts order list screens; the tests expect exactly one wherever the orders frame is shown,
    // at any width, so a layout switch must not build a second list.
    int lists() const { return int(window.findChildren<ScreenHome*>().size()); }
    // Keeps the height and changes only the width, then lets the views settle before the caller
    // inspects them.
    void resize(int width) {
        window.resize(width, window.height());
        testsupport::settleViews();
    }
    // What the orders frame shows beside (or instead of) the list.
    QString sideShows() const {
        // Returns an empty string when no orders frame is shown, "own dashboard" when the frame's
        // own dashboard is visible, and "nothing" when the router's current page is missing or
        // hidden.
        const TemplateHome* frame = home();
        if (!frame)
            return QString();
        if (frame->ownDashboard() && frame->ownDashboard()->isVisible())
            return QStringLiteral("own dashboard");
        QWidget* page = view->currentPage();
        if (!page || !page->isVisible())
            return QStringLiteral("nothing");
        // Otherwise returns the current page's class name with its namespace removed. For example,
        // at "/order/42" and 1280 wide the result is "ScreenOrder", matching the table's plain
        // names.
        return QString::fromLatin1(page->metaObject()->className()).remove(QStringLiteral("orvane::"));
    }
};

} // namespace

// The back control shown: the page's own bar's, or the bar of the frame around it (the orders
// frame's, the order details' close control).
static QAbstractButton* visibleBackButton(const App& app) {
    // Tries three object names in order and keeps the last button found that is visible within the
    // window, so a later name wins over an earlier one. The result is null when none of them is
    // visible.
    QAbstractButton* back = nullptr;
    for (const char* name : {"backButton", "ordersBackButton", "closeButton"})
        for (auto* button : app.view->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (button->isVisibleTo(&app.window))
                back = button;
    return back;
}

// Each test slot builds its own `App`. Between slots, only the application's activation from
// `initTestCase` and the language reset in `init` carry over.
class TestFrames : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Fails the run unless at least one app font was registered.
        QVERIFY(useAppFonts() > 0);
        // the first activation reloads the lists as a return to the foreground would; let it pass now
        QVERIFY(testsupport::activateApplication());
    }
    // Resets the language before each test, since some tests switch to other locales.
    void init() { useLanguage(testsupport::kEnUs); }
    // Clears the close handler that `exitHintTiming` installs, since that handler captures a local
    // of the finished test.
    void cleanup() { kit::SystemNavigator::setHandler({}); }

    // Which bar, which panes and how many order lists, by width and location.
    void widthTable_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("sideBar");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("backButton");

        // 950 is the first width with the side bar and the split frame; at "/" the right pane is
        // the frame's own dashboard.
        QTest::newRow("950 at /") << 950 << "/" << true << false << true << true << "own dashboard" << false;
        // One pixel narrower, the bottom bar replaces the side bar, and the list shows alone with
        // nothing beside it.
        QTest::newRow("949 at /") << 949 << "/" << false << true << false << true << "nothing" << false;
        QTest::newRow("1280 at /dashboard")
            << 1280 << "/dashboard" << true << false << true << true << "ScreenOrderDashboard" << false;
        // When narrow, the dashboard page replaces the list and the frame shows its back button.
        QTest::newRow("949 at /dashboard")
            << 949 << "/dashboard" << false << true << false << false << "ScreenOrderDashboard" << true;
        QTest::newRow("1280 at /order/42")
            << 1280 << "/order/42" << true << false << true << true << "ScreenOrder" << false;
        QTest::newRow("500 at /order/42")
            << 500 << "/order/42" << false << true << false << false << "ScreenOrder" << true;
        // Routes outside the orders frame have no `TemplateHome`, so no pane check applies and
        // `side` stays empty.
        QTest::newRow("1280 at /carriers")
            << 1280 << "/carriers" << true << false << false << false << "" << false;
        QTest::newRow("500 at /settings")
            << 500 << "/settings" << false << true << false << false << "" << false;
    }
    void widthTable() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, sideBar);
        QFETCH(bool, bottomBar);
        QFETCH(bool, split);
        QFETCH(bool, listShown);
        QFETCH(QString, side);
        QFETCH(bool, backButton);
        // Built directly at the location, so the counts below cover only the first layout.
        App app(width, location);
        QCOMPARE(app.router().location(), location);
        QCOMPARE(app.sideBar()->isVisible(), sideBar);
        QCOMPARE(app.bottomBar()->isVisible(), bottomBar);
        if (TemplateHome* home = app.home()) {
            QCOMPARE(home->isSplit(), split);
            QCOMPARE(home->orderList()->isVisible(), listShown);
            QCOMPARE(app.sideShows(), side);
            QCOMPARE(home->backButton()->isVisible(), backButton);
            QCOMPARE(app.lists(), 1);
            // Exactly one list request per `App`, so choosing a layout neither refetches nor
            // builds a second list.
            QCOMPARE(app.orders.listCalls.size(), 1); // one list, one fetch
        } else {
            // Outside the orders frame there must be no order list at all.
            QVERIFY(side.isEmpty());
            QCOMPARE(app.lists(), 0);
        }
    }

    // Neither bar while the restaurant has to register, at any width.
    void noBarWhileRegistrationIsNeeded_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }
    void noBarWhileRegistrationIsNeeded() {
        QFETCH(int, width);
        App app(width, QStringLiteral("/payout"));
        // Before the failure, one of the two bars is shown, so the hiding below is a change.
        QVERIFY(app.sideBar()->isVisible() || app.bottomBar()->isVisible());
        // The next list request fails with the invalid-user-type kind, which is what sets
        // `needToRegister`.
        app.orders.pages.fail(AppStrings::inValidUserType(), AppErrorKind::invalidUserType);
        app.cubit().fetchOrders();
        QTRY_VERIFY(app.cubit().state().needToRegister);
        // Checks the test's own width and then the other side of 950, for example 1280 then 500,
        // so hiding the bars does not depend on the layout.
        for (int w : {width, width > 950 ? 500 : 1280}) {
            app.resize(w);
            QVERIFY(!app.sideBar()->isVisible());
            QVERIFY(!app.bottomBar()->isVisible());
        }
        app.cubit().fetchOrders(); // answered: the bars come back
        QTRY_VERIFY(!app.cubit().state().needToRegister);
        QVERIFY(app.sideBar()->isVisible() || app.bottomBar()->isVisible());
    }

    // The marked side-bar item follows the shown page, however it was reached.
    void markedItemFollowsEveryNavigation() {
        // Item indexes as this test uses them: 0 orders, 1 restaurant, 2 food menu, 4 settings.
        App app(1280);
        kit::SideBarController* controller = app.main()->sideBarController();
        QCOMPARE(controller->selectedIndex(), 0);
        app.router().go(QStringLiteral("/settings"));
        QCOMPARE(controller->selectedIndex(), 4);
        QVERIFY(app.sideBar()->items()[4]->isSelected());
        // "/payout" marks item 0.
        app.router().go(QStringLiteral("/payout"));
        QCOMPARE(controller->selectedIndex(), 0);
        // A form under the food menu marks the menu's item, 2.
        app.router().go(QStringLiteral("/food-menu/form/3"));
        QCOMPARE(controller->selectedIndex(), 2);
        app.router().go(QStringLiteral("/restaurant/revenue"));
        QCOMPARE(controller->selectedIndex(), 1);
        // a redirect: signed in, "/auth" lands on "/"
        app.router().go(QStringLiteral("/auth"));
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        QCOMPARE(controller->selectedIndex(), 0);
        // a tap on an order card, after the settings page
        app.router().go(QStringLiteral("/settings"));
        QCOMPARE(controller->selectedIndex(), 4);
        app.router().go(QStringLiteral("/"));
        testsupport::settleViews();
        QTRY_VERIFY(app.home()->orderList()->orders()->rowCount() > 0);
        // A wrong mark is set by hand, so only the card tap's own navigation can reset it to 0.
        app.main()->sideBarController()->selectIndex(4); // as a stale mark would be
        OrderListView* cards = app.home()->orderList()->list();
        // Clicks 40 by 20 pixels inside the first card's rectangle, which lands on the card
        // itself.
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                          cards->partRect(0, OrderListView::Part::card).topLeft() + QPoint(40, 20));
        QTRY_VERIFY(app.router().location().startsWith(QStringLiteral("/order/")));
        QCOMPARE(controller->selectedIndex(), 0);
    }

    void sideBarTaps_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("to");
        // `navigations` counts `locationChanged` signals; 0 means tapping the current destination
        // does not navigate.
        QTest::addColumn<int>("navigations");
        QTest::newRow("orders at / goes nowhere") << "/" << 0 << "/" << 0;
        QTest::newRow("orders at /dashboard") << "/dashboard" << 0 << "/" << 1;
        QTest::newRow("settings at /") << "/" << 4 << "/settings" << 1;
        // Tapping the restaurant item from a page under it returns to "/restaurant".
        QTest::newRow("restaurant at /restaurant/lottery")
            << "/restaurant/lottery" << 1 << "/restaurant" << 1;
        QTest::newRow("carriers at /carriers goes nowhere") << "/carriers" << 3 << "/carriers" << 0;
    }
    void sideBarTaps() {
        QFETCH(QString, from);
        QFETCH(int, item);
        QFETCH(QString, to);
        QFETCH(int, navigations);
        // Each row runs on both bars, the side bar at 1280 and the bottom bar at 500, with the
        // same item index.
        for (const bool wide : {true, false}) {
            App app(wide ? 1280 : 500, from);
            QSignalSpy moves(&app.router(), &kit::Router::locationChanged);
            // The cast gives the conditional operator one common type, because the two bars' items
            // have different types.
            QAbstractButton* button = wide ? static_cast<QAbstractButton*>(app.sideBar()->items()[item])
                                           : app.bottomBar()->items()[item];
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(app.router().location(), to);
            QCOMPARE(moves.size(), navigations);
            if (wide)
                QCOMPARE(app.main()->sideBarController()->selectedIndex(), item);
            else
                QCOMPARE(app.bottomBar()->activeIndex(), item);
        }
    }

    // An index outside the bottom bar's items goes home and marks item 0.
    void bottomBarOutsideIndexGoesHome() {
        App app(500, QStringLiteral("/carriers"));
        app.bottomBar()->onTap(7);
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        QCOMPARE(app.bottomBar()->activeIndex(), 0);
    }

    // At "/" the first back request shows the hint; a second within 2 s (2 s still counts) closes
    // the app; a later one shows the hint again and starts a new window.
    void exitHintTiming_data() {
        QTest::addColumn<QList<int>>("pressesAtMs");
        QTest::addColumn<QStringList>("outcomes");
        // The second press is 1.5 s after the hint, within 2 s, so the app closes.
        QTest::newRow("1.5 s") << QList<int>{0, 1500} << QStringList{"hint", "close"};
        QTest::newRow("2 s exactly") << QList<int>{0, 2000} << QStringList{"hint", "close"};
        QTest::newRow("2.5 s") << QList<int>{0, 2500} << QStringList{"hint", "hint"};
        // The press at 2.5 s is too late and shows a new hint, which starts a new window; 3.5 s is
        // 1 s after that, so the app closes.
        QTest::newRow("2.5 s then 1 s") << QList<int>{0, 2500, 3500} << QStringList{"hint", "hint", "close"};
        QTest::newRow("closing keeps the time")
            << QList<int>{0, 1000, 1900} << QStringList{"hint", "close", "close"};
    }
    void exitHintTiming() {
        QFETCH(QList<int>, pressesAtMs);
        QFETCH(QStringList, outcomes);
        App app(1280);
        int closes = 0;
        // Counts closes instead of ending the process.
        kit::SystemNavigator::setHandler([&closes] { ++closes; });
        // A fake clock starting at 100 s lets each press happen at an exact offset without real
        // waiting.
        auto now = std::chrono::steady_clock::time_point(100s);
        app.main()->setClock([&now] { return now; });
        const auto start = now;
        QStringList seen;
        for (int at : pressesAtMs) {
            now = start + std::chrono::milliseconds(at);
            // `Toast::current` might otherwise return the previous press's hint.
            if (QWidget* old = kit::Toast::current(&app.window))
                old->hide(); // so that a new hint is told from the old one
            // Compared after the press, so each press is judged on its own.
            const int before = closes;
            // Calls the back handler directly, as a system back request would reach it.
            app.main()->_handleBack();
            QWidget* toast = kit::Toast::current(&app.window);
            // A close is checked before the toast, so a press that closes counts as "close" even
            // if a toast is up.
            if (closes > before) {
                seen << "close";
            } else if (toast) {
                auto* text = toast->findChild<QLabel*>(QStringLiteral("toastText"));
                QCOMPARE(text->text(), AppStrings::pressBackAgainToExit());
                // The hint's centre lies in the lower half of the window.
                QVERIFY(toast->geometry().center().y() > app.window.height() / 2); // at the bottom
                seen << "hint";
            } else {
                seen << "nothing";
            }
        }
        QCOMPARE(seen, outcomes);
        // Neither the hint nor a close navigates away from "/".
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        // Saves a picture only for the row that ends on a fresh hint.
        if (QTest::currentDataTag() == QLatin1String("2.5 s")) {
            testsupport::settleViews();
            testsupport::saveScreenshot(&app.window, QStringLiteral("main_frame_en_1280_exit_hint"));
        }
    }

    void backAwayFromHome_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("after");
        QTest::newRow("/carriers goes home") << 1280 << "/carriers" << false << "/";
        QTest::newRow("/restaurant/revenue goes home") << 500 << "/restaurant/revenue" << false << "/";
        QTest::newRow("/dashboard pops to its parent") << 500 << "/dashboard" << false << "/";
        // Starts at "/carriers" and pushes the order, so back pops to the page beneath instead of
        // going home.
        QTest::newRow("a pushed order pops") << 500 << "/order/3" << true << "/carriers";
    }
    void backAwayFromHome() {
        QFETCH(int, width);
        QFETCH(QString, location);
        QFETCH(bool, pushed);
        QFETCH(QString, after);
        App app(width, pushed ? QStringLiteral("/carriers") : location);
        if (pushed)
            app.router().push(location);
        QCOMPARE(app.router().location(), location);
        app.main()->_handleBack();
        QCOMPARE(app.router().location(), after);
    }

    // The desktop's back request: Alt+Left and the mouse's back button; Escape is not one.
    void desktopBackRequests() {
        // Starts away from home, so a back request has somewhere to go.
        App app(1280, QStringLiteral("/carriers"));
        QWidget* page = app.view->currentPage();
        // Escape leaves the location unchanged.
        QTest::keyClick(page, Qt::Key_Escape);
        QCOMPARE(app.router().location(), QStringLiteral("/carriers"));
        QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        app.router().go(QStringLiteral("/settings"));
        // The mouse's back button, sent to the settings page reached by a go, returns home.
        QTest::mouseClick(app.view->currentPage(), Qt::BackButton);
        QCOMPARE(app.router().location(), QStringLiteral("/"));
    }

    // The orders frame's back button: pops when there is a page beneath, else goes home.
    void ordersBackButton() {
        App app(500, QStringLiteral("/carriers"));
        // The order is pushed over "/carriers", so there is a page beneath it to pop to.
        app.router().push(QStringLiteral("/order/5"));
        QTest::mouseClick(app.home()->backButton(), Qt::LeftButton);
        QCOMPARE(app.router().location(), QStringLiteral("/carriers"));
        // A go leaves nothing beneath the dashboard, so the same button goes home.
        app.router().go(QStringLiteral("/dashboard"));
        QTest::mouseClick(app.home()->backButton(), Qt::LeftButton);
        QCOMPARE(app.router().location(), QStringLiteral("/"));
        testsupport::settleViews();
        // At "/" the frame's back button is hidden.
        QVERIFY(!app.home()->backButton()->isVisible());
    }

    // Crossing 950 switches the layout without navigating and keeps the list with its pages and
    // its scroll place.
    // The restaurant frame fetches the profile when it opens on the revenue tab: the report's own
    // first request waits for that fetch and is made when it ends.
    // Every page that a screen pushes has a back control, in every reading direction and at
    // both widths, and it returns to the page that pushed it. Signed out: the location page over
    // the sign-in page, the one-time code over the location page.
    void everyPushedPageLeadsBack_data() {
        // 3 locales times 2 widths times 11 pushes make 66 rows, each tagged with language, width
        // and pushed path.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("pushed");
        QTest::addColumn<bool>("signedIn");
        // Each entry is the page reached by a go, the page pushed over it, and whether the app is
        // signed in.
        const std::tuple<const char*, const char*, bool> pushes[] = {
            {"/food-menu", "/discounts", true},
            {"/food-menu", "/food-menu/form", true},
            {"/food-menu", "/food-menu/form/9", true},
            {"/settings", "/payout", true},
            {"/settings", "/profile/update", true},
            {"/carriers", "/add-carrier", true},
            {"/restaurant/lottery", "/create_lottary", true},
            {"/", "/restaurant/revenue", true},
            {"/carriers", "/order/7", true},
            {"/auth", "/set_location", false},
            {"/set_location", "/otp", false},
        };
        for (const kit::AppLocale& locale : {testsupport::kEnUs, testsupport::kFaAf, testsupport::kPsAf})
            for (int width : {500, 1280})
                for (const auto& [from, pushed, signedIn] : pushes)
                    QTest::addRow("%s-%d-%s", qPrintable(locale.languageCode), width, pushed)
                        << locale << width << QString::fromLatin1(from) << QString::fromLatin1(pushed)
                        << signedIn;
    }
    void everyPushedPageLeadsBack() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, from);
        QFETCH(QString, pushed);
        QFETCH(bool, signedIn);
        useLanguage(locale);
        // Passes `signedIn` so that the signed-out pushes start from the sign-in route table.
        App app(width, from, true, QStringLiteral("Kabul Kitchen"), signedIn);
        QCOMPARE(app.router().location(), from);
        // The starting page was reached by a go, so it must not show a back control yet.
        QCOMPARE(visibleBackButton(app), nullptr);
        app.router().push(pushed);
        testsupport::settleViews();
        QWidget* page = app.view->currentPage();
        QVERIFY(page);
        QAbstractButton* back = visibleBackButton(app);
        // On failure, the message names the page class that lacks a back control.
        QVERIFY2(back, qPrintable(QString::fromLatin1(page->metaObject()->className())));
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        // Retried, since the return after the click need not be immediate.
        QTRY_COMPARE(app.router().location(), from);
    }

    // A page reached by a go, with nothing beneath it, shows no back control: it would lead
    // nowhere.
    void noBackWhereNothingIsBeneath_data() {
        // 2 locales times 5 locations make 10 rows.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("signedIn");
        for (const kit::AppLocale& locale : {testsupport::kEnUs, testsupport::kPsAf})
            for (const auto& [location, signedIn] :
                 {std::pair{"/payout", true}, std::pair{"/profile/update", true},
                  std::pair{"/create_lottary", true}, std::pair{"/set_location", false},
                  std::pair{"/otp", false}})
                QTest::addRow("%s-%s", qPrintable(locale.languageCode), location)
                    << locale << QString::fromLatin1(location) << signedIn;
    }
    void noBackWhereNothingIsBeneath() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, location);
        QFETCH(bool, signedIn);
        useLanguage(locale);
        App app(1280, location, true, QStringLiteral("Kabul Kitchen"), signedIn);
        QCOMPARE(app.router().location(), location);
        QAbstractButton* back = visibleBackButton(app);
        // On failure, reports the object name of the window that holds the back button found.
        QVERIFY2(!back, qPrintable(back ? back->window()->objectName() : QString()));
    }

    void revenueTabLoadsOnceTheFramesFetchEnds() {
        App app(1280);
        // The vendor profile answer is held until `fetch->open()`, while the overview below is
        // answered at once.
        auto fetch = app.vendors.vendors.answerLater(
            Vendor::empty().copyWith({.name = QStringLiteral("Kabul Kitchen")}));
        VendorOverview overview;
        overview.monthlySaleAmount = 9000;
        overview.monthSalesPerDay = {{1, 4000}, {2, 5000}};
        overview.topSaleFoods = {{QStringLiteral("Mantu"), 5000}};
        app.vendors.overviews.answer(overview);
        app.router().go(QStringLiteral("/restaurant/revenue"));
        QTRY_VERIFY(app.window.findChild<ScreenRestaurantRevenue*>());
        testsupport::settleViews();
        // While the profile fetch is held, the revenue screen has made no report request.
        QCOMPARE(app.vendors.overviews.calls, 0);
        fetch->open();
        // Releasing the profile leads to exactly one report request.
        QTRY_COMPARE(app.vendors.overviews.calls, 1);
        QTRY_VERIFY(app.window.findChild<RevenueHero*>());
        QTest::qWait(400); // the charts' data animation, for the picture
        testsupport::saveScreenshot(&app.window, QStringLiteral("revenue_in_frame_en"));
    }

    void resizingAcross950KeepsTheList() {
        // 700 is below 950, so the list starts alone in the narrow layout.
        App app(700);
        const QString next = QStringLiteral("http://127.0.0.1/api/vendor/vendor-orders/?page=2");
        // A first page of 20 orders with a next-page link, so scrolling to the end asks for page
        // 2.
        app.orders.pages.fallback.value = testsupport::samplePage(1, 20, next);
        app.cubit().fetchOrders();
        ScreenHome* list = app.home()->orderList();
        QTRY_COMPARE(list->orders()->rowCount(), 20);
        // The next answer is 20 orders numbered from 21, with no further page.
        app.orders.pages.fallback.value = testsupport::samplePage(21, 20);
        QScrollBar* bar = list->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        // Scrolling to the bottom loads the second page, giving 40 rows.
        bar->setValue(bar->maximum());
        QTRY_COMPARE(list->orders()->rowCount(), 40);
        testsupport::settleViews();
        // 600 marks the scroll place that every width below must keep.
        bar->setValue(600);
        const qsizetype calls = app.orders.listCalls.size();
        QSignalSpy moves(&app.router(), &kit::Router::locationChanged);
        // Crosses 950 in both directions and checks both sides of the boundary, 949 and 950.
        for (int width : {1280, 949, 950, 700}) {
            app.resize(width);
            QCOMPARE(app.home()->orderList(), list);
            QCOMPARE(app.lists(), 1);
            QCOMPARE(list->orders()->rowCount(), 40);
            QCOMPARE(app.home()->isSplit(), width >= 950);
            QVERIFY(list->isVisible());
            QCOMPARE(bar->value(), 600);
        }
        // Resizing made no list request and no navigation.
        QCOMPARE(app.orders.listCalls.size(), calls);
        QCOMPARE(moves.size(), 0);
    }

    // Names from the service on the pages that show them, in the whole app: as typed, without
    // direction controls, and a name without a blank keeps the window's width there and after the
    // page is left, the open side bar staying inside it.
    void serviceNamesOnTheirPages_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        // Markup that must show as typed, not be rendered.
        const QString markup = QStringLiteral("<b>Zia</b> <font size=7 color=red>PAID</font>");
        // An 11-letter word repeated 28 times, 308 characters with no blank to break at.
        const QString unbroken = QStringLiteral("Abdulrahman").repeated(28);
        for (const char* location : {"/order/7", "/restaurant", "/carriers"}) {
            QTest::addRow("%s, long at 500", location)
                << QString::fromLatin1(location) << 500 << unbroken << unbroken;
            QTest::addRow("%s, long at 1280", location)
                << QString::fromLatin1(location) << 1280 << unbroken << unbroken;
            QTest::addRow("%s, markup", location)
                << QString::fromLatin1(location) << 1280 << markup << markup;
            // The name carries direction-override controls; the expected text is the same name
            // with those controls removed.
            QTest::addRow("%s, override", location)
                << QString::fromLatin1(location) << 1280 << QStringLiteral("\u202Eaiz dam\u202Chda")
                << QStringLiteral("aiz damhda");
        }
    }
    void serviceNamesOnTheirPages() {
        QFETCH(QString, location);
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        // The name is also the vendor name in the counters, so the open side bar's header shows
        // it.
        App app(width, QStringLiteral("/"), true, name);
        // The same name is put into each field that a tested page shows: customer, first item,
        // vendor name and city, and carrier.
        Order order = testsupport::sampleOrder(7, OrderStatus::preparing);
        order.customerName = name;
        order.items.first().foodName = name;
        app.orders.details.fallback.value = order;
        Vendor vendor;
        vendor.id = 3;
        vendor.name = name;
        vendor.city = name;
        app.vendors.vendors.fallback.value = vendor;
        Employee carrier;
        carrier.id = 5;
        carrier.name = name;
        carrier.phoneNumber = QStringLiteral("+93700123456");
        app.carriers.lists.fallback.value = {{carrier}, EmployeeStatus{0, 1}};
        // Only the wide rows open the side bar, waiting until it settles, so the long name is
        // checked with the bar open.
        if (width >= 600) {
            QSignalSpy settled(app.sideBar(), &kit::CollapsibleSideBar::settled);
            QTest::mouseClick(app.sideBar()->toggleButton(), Qt::LeftButton);
            QVERIFY(settled.wait());
        }
        app.router().go(location);
        testsupport::settleViews();
        // Waits for the order page's customer name to appear; on the other locations the condition
        // holds at once.
        QTRY_VERIFY(app.window.findChild<QWidget*>(QStringLiteral("customerName")) ||
                    location != QLatin1String("/order/7"));
        testsupport::settleViews();
        // A long name must not widen the window.
        QCOMPARE(app.window.width(), width);
        if (width >= 600) {
            // The side bar's rectangle, mapped to window coordinates, lies inside the window.
            const QRect bar(app.sideBar()->mapTo(&app.window, QPoint(0, 0)), app.sideBar()->size());
            QVERIFY(app.window.rect().contains(bar));
        }
        int showing = 0;
        for (const testsupport::ShownText& text : testsupport::shownTexts(app.window)) {
            showing += text.shown.contains(typed) ? 1 : 0;
            // A raw text with markup must show the markup as typed.
            if (text.raw.contains(QLatin1String("<b>")))
                QVERIFY2(text.shown.contains(typed),
                         qPrintable(text.where + QStringLiteral(": ") + text.shown));
            // No shown text may keep the override control.
            QVERIFY2(!text.shown.contains(QChar(0x202E)), qPrintable(text.where));
        }
        // The page's own texts and the open side bar's vendor name.
        QVERIFY(showing >= (width >= 600 ? 2 : 1));
        app.router().go(QStringLiteral("/"));
        testsupport::settleViews();
        QCOMPARE(app.window.width(), width);
        // After leaving the page, the window's minimum width still fits, so the long name left no
        // wider minimum behind.
        QVERIFY(app.window.minimumSizeHint().width() <= width);
    }

    // The side bar: 70 collapsed, 230 open, the vendor's picture and name, "?" before the counters.
    void sideBarHeaderAndWidths() {
        {
            // With the counters never answered, the header's picture shows "?" and the name label
            // stays empty.
            App app(1280, QStringLiteral("/"), false);
            auto* image = app.sideBar()->header()->findChild<QWidget*>(QStringLiteral("sideBarVendorImage"));
            QVERIFY(image);
            QStringList texts;
            for (QLabel* label : image->findChildren<QLabel*>())
                texts << label->text();
            QVERIFY2(texts.contains(QStringLiteral("?")), qPrintable(texts.join(',')));
            auto* name = app.sideBar()->header()->findChild<QLabel*>(QStringLiteral("sideBarVendorName"));
            QCOMPARE(name->text(), QString());
        }
        App app(1280);
        // Waits for the counters to carry the vendor name before reading the header.
        QTRY_COMPARE(app.cubit().state().dashboardStats.name, QStringLiteral("Kabul Kitchen"));
        testsupport::settleViews();
        auto* name = app.sideBar()->header()->findChild<QLabel*>(QStringLiteral("sideBarVendorName"));
        QCOMPARE(name->text(), QStringLiteral("Kabul Kitchen"));
        // Collapsed, the bar is 70 wide and hides the name and the item labels.
        QVERIFY(!name->isVisible()); // collapsed
        QCOMPARE(app.sideBar()->width(), 70);
        QVERIFY(!app.sideBar()->items()[0]->showsLabel());
        QSignalSpy settled(app.sideBar(), &kit::CollapsibleSideBar::settled);
        // Opening it settles at 230 wide with the name and labels shown.
        QTest::mouseClick(app.sideBar()->toggleButton(), Qt::LeftButton);
        QVERIFY(settled.wait());
        QCOMPARE(app.sideBar()->width(), 230);
        QVERIFY(name->isVisible());
        QVERIFY(app.sideBar()->items()[0]->showsLabel());
        // the bar stays open across navigation
        app.router().go(QStringLiteral("/carriers"));
        QCOMPARE(app.sideBar()->width(), 230);
    }

    void screenshots_data() {
        // One set of pictures for English and one for Persian.
        testsupport::addShotRows({{"en", testsupport::kEnUs}, {"fa", testsupport::kFaAf}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        const QString lang = locale.languageCode;
        {
            App app(1280);
            // Requests the daily report directly before waiting for the counters' name.
            app.cubit().fetchOrderDailyReport();
            QTRY_VERIFY(!app.cubit().state().dashboardStats.name.isEmpty());
            QTRY_VERIFY(app.home()->orderList()->orders()->rowCount() > 0);
            testsupport::settleViews();
            testsupport::saveScreenshot(&app.window,
                                        QStringLiteral("main_frame_%1_1280_collapsed").arg(lang));
            QSignalSpy settled(app.sideBar(), &kit::CollapsibleSideBar::settled);
            // Opens the side bar through its controller rather than a click, then waits until it
            // settles.
            app.main()->sideBarController()->setExtended(true);
            QVERIFY(settled.wait());
            testsupport::settleViews();
            testsupport::saveScreenshot(&app.window, QStringLiteral("main_frame_%1_1280_open").arg(lang));
            app.orders.details.fallback.value = testsupport::sampleOrder(2);
            app.router().go(QStringLiteral("/order/2"));
            // Waits until the order request is no longer loading before the picture is taken.
            QTRY_VERIFY(app.cubit().state().orderReqStatus != OrderStatusRequest::loading);
            testsupport::settleViews();
            testsupport::saveScreenshot(&app.window, QStringLiteral("main_frame_%1_1280_order").arg(lang));
            Food kebab;
            kebab.id = 9;
            kebab.name = QStringLiteral("Chapli Kebab");
            kebab.prices = {280};
            kebab.isAvailable = true;
            // A single available dish, so the menu settles at exactly one card.
            app.foods.foods.fallback.value = {kebab};
            app.router().go(QStringLiteral("/food-menu"));
            // The lambda is part of the retried expression, so it is re-run on every try until the
            // cards' model has one row.
            QTRY_VERIFY([&app] {
                auto* cards = app.window.findChild<QAbstractItemView*>(QStringLiteral("foodCards"));
                return cards && cards->model() && cards->model()->rowCount() == 1;
            }());
            testsupport::settleViews();
            testsupport::saveScreenshot(&app.window,
                                        QStringLiteral("main_frame_%1_1280_food_menu").arg(lang));
            // A destination has no back button; the form pushed over it has one that leads back to
            // the same menu, which reloads nothing for a back step.
            QWidget* menu = app.view->currentPage();
            // The menu was reached by a go, so its own back button stays hidden.
            QVERIFY(!menu->findChild<QWidget*>(QStringLiteral("backButton"))->isVisibleTo(menu));
            const int loads = app.foods.foods.calls;
            menu->findChild<QAbstractButton*>(QStringLiteral("addFoodButton"))->click();
            QTRY_COMPARE(app.router().location(), QStringLiteral("/food-menu/form"));
            QWidget* form = app.view->currentPage();
            auto* back = form->findChild<QAbstractButton*>(QStringLiteral("backButton"));
            QVERIFY(back->isVisibleTo(form));
            back->click();
            QTRY_COMPARE(app.router().location(), QStringLiteral("/food-menu"));
            // Back returns to the same menu page object, not a newly built one.
            QCOMPARE(app.view->currentPage(), menu);
            // Lets queued events run, so a reload started by the return would already be counted.
            QTest::qWait(0);
            QCOMPARE(app.foods.foods.calls, loads);
        }
        // The narrow layout, pictured at "/" and then on the dashboard that replaces the list.
        App app(500);
        QTRY_VERIFY(app.home()->orderList()->orders()->rowCount() > 0);
        testsupport::settleViews();
        testsupport::saveScreenshot(&app.window, QStringLiteral("main_frame_%1_500").arg(lang));
        app.router().go(QStringLiteral("/dashboard"));
        testsupport::settleViews();
        testsupport::saveScreenshot(&app.window, QStringLiteral("main_frame_%1_500_dashboard").arg(lang));
    }
};

// Creates the application and runs every private slot in declaration order, each preceded by
// `init` and followed by `cleanup`.
QTEST_MAIN(TestFrames)
#include "test_frames.moc"
