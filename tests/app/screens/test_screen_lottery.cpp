/*
 * Tests the lottery list and lottery creation screens by driving their widgets by object name
 * inside a plain window, against the signed-in service's HTTP client. The Fixture resets that
 * service, then registers a lottery repository and a recording navigator on the window; screens
 * opened in the window find both from there. Each test then clicks, types and picks dates, and
 * checks three things: requests counted by method and path, the snack bar's text, and the
 * navigator's recorded calls. Layout, contrast and screenshot tests measure the drawn widgets, and
 * one test runs the app's real routes from the list tab to creation and back.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/drawn_contrast.h"
#include "support/fake_channels.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_order.h"
#include "support/screen_probe.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/sign_in_screens.h"
#include "support/signed_in_service.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_lottary_impl.h>
#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/prefs_service.h>
#include <presentation/components/app_text_field.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/lottary/lottary_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/router/route_manager.h>
#include <presentation/screens/lottery/lottery_card.h>
#include <presentation/screens/lottery/screen_create_lottary.h>
#include <presentation/screens/lottery/screen_lottaries.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/support/audio_player.h>
#include <kit/core/support/digits.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

// Path for the list (GET), for creation (POST) and, with the lottery id and a slash appended, for
// deletion (DELETE); request counts match on method and this path.
const QString kManage = QStringLiteral("/api/vendor/manage-dirid/");
// Path of the food list that fills the creation form; two tests inject their own answer here to
// get foods with no prices or with long names.
const QString kFoods = QStringLiteral("/api/vendor/get-dirid-foods/");

// Navigator that moves nowhere and only records each call as "verb location", so tests compare the
// whole call list, e.g. {"push /create_lottary"} or {"pop"}.
class FakeNavigator : public kit::Navigator {
public:
    void go(const QString& location) override { calls << QStringLiteral("go ") + location; }
    void push(const QString& location) override { calls << QStringLiteral("push ") + location; }
    // Always claims it can pop, so a screen that checks before popping still records "pop".
    bool canPop() const override { return true; }
    void pop() override { calls << QStringLiteral("pop"); }
    QStringList calls;
};

// Picks the day and time through the field's two pickers.
bool pickThrough(QWidget* window, const char* field, const QDateTime& when) {
    // Each step returns false as soon as a widget is missing, so QVERIFY at the caller reports
    // which pick failed instead of crashing on a null pointer.
    const testsupport::ScreenProbe probe{window};
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(field));
    if (!button)
        return false;
    // The field button opens a modal; processEvents lets it appear before the probe looks for the
    // calendar inside it.
    button->click();
    QCoreApplication::processEvents();
    auto* calendar =
        probe.modal() ? probe.modal()->findChild<QCalendarWidget*>("lotteryDatePicker") : nullptr;
    if (!calendar)
        return false;
    calendar->setSelectedDate(when.date());
    // Confirming the date moves on to the time picker in the modal, so the same confirm button is
    // pressed a second time after the time is set.
    probe.press("pickerConfirmButton");
    auto* clock = probe.modal() ? probe.modal()->findChild<QTimeEdit*>("lotteryTimePicker") : nullptr;
    if (!clock)
        return false;
    clock->setTime(when.time());
    return probe.press("pickerConfirmButton");
}

// A window over the stand-in's lottery repository, with a navigator that records.
struct Fixture {
    // Held by reference, so one service outlives every Fixture built in a test class and keeps the
    // requests each fixture's screens send.
    testsupport::SignedInService& stand;
    // Points into the object the window's provider owns; it stays null until the navigator factory
    // below runs.
    FakeNavigator* navigator = nullptr;
    QWidget window;
    // Declared after window, so it is built from an already constructed window.
    testsupport::ScreenProbe probe{&window};

    explicit Fixture(testsupport::SignedInService& service, int width = 1000, int height = 760)
        : stand(service) {
        // Reset first, so each test starts from the service's three lotteries and counts only its
        // own requests, e.g. exactly one GET after opening the list.
        stand.reset();
        // Screens placed in this window look the repository up from here; the factory builds it
        // over the service's client, so every request it sends is recorded.
        kit::provide<RepoLottary>(&window, [this](QWidget*) {
            return std::make_unique<RepoLottaryImpl>(stand.client(), LoggerService::instance());
        });
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto fake = std::make_unique<FakeNavigator>();
            navigator = fake.get();
            return fake;
        });
        // Looking the navigator up once runs its factory now, so navigator is set before a test
        // reads navigator->calls.
        kit::lookup<kit::Navigator>(&window);
        // open() adds screens through window.layout(), so the window needs this layout before any
        // screen is opened; zero margins give the screen the full width.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(width, height);
    }
    // processEvents after show lets the screen start its first load before the test waits on it.
    template <typename Screen> Screen* open() {
        auto* screen = new Screen(&window);
        window.layout()->addWidget(screen);
        window.show();
        QCoreApplication::processEvents();
        return screen;
    }
    // Counts only cards visible in the window, so a card hidden after deletion or a layout change
    // does not count.
    QList<LotteryCard*> cards() const {
        QList<LotteryCard*> shown;
        for (LotteryCard* card : window.findChildren<LotteryCard*>())
            if (card->isVisibleTo(&window))
                shown << card;
        return shown;
    }
    // Matches on the card's "lotteryId" property and returns nullptr when no visible card has that
    // id, which deleteAfterConfirming uses to check that lottery 21 is gone.
    LotteryCard* card(qint64 id) const {
        for (LotteryCard* c : cards())
            if (c->property("lotteryId").toLongLong() == id)
                return c;
        return nullptr;
    }
    QWidget* modal() const { return probe.modal(); }
    bool press(const char* name) { return probe.press(name); }
    QString snackBar() const { return probe.snackBar(); }
    int requests(const QString& method, const QString& path) const {
        return testsupport::ScreenProbe::requests(stand.service, method, path);
    }
    bool pick(const char* field, const QDateTime& when) { return pickThrough(&window, field, when); }
};

QString labelOf(QWidget* holder, const char* name) {
    auto* label = holder ? holder->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Every test shares the one signed-in service member; init switches back to English before each
// test, because screenshots switches the language per row.
class TestScreenLottery : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::SignedInService stand;

private slots:
    void initTestCase() { startWithFonts(stand); }
    void init() { useLanguage(testsupport::kEnUs); }

    // Expected widths for a given room, e.g. 1000 gives 480 and 800 gives 394 for two cards, while
    // 300 and 0 both give 360: more than the room, so the card never gets narrower than that.
    void cardWidths_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        QTest::newRow("1000: two, clamped") << 1000 << 480;
        QTest::newRow("800: two") << 800 << 394;
        QTest::newRow("372: one") << 372 << 372;
        QTest::newRow("300: none fits") << 300 << 360;
        QTest::newRow("1200: three") << 1200 << 392;
        QTest::newRow("0") << 0 << 360;
    }
    void cardWidths() {
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(ScreenLottaries::cardWidth(available), width);
    }

    // Fill in thousandths: 15 of 200 gives 15*1000/200 = 75, a count over the limit stays at 1000,
    // and a limit of 0 gives 0 instead of dividing by zero.
    void joinersBar_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("permille");
        QTest::newRow("no limit") << qint64(5) << qint64(0) << 0;
        QTest::newRow("over the limit") << qint64(250) << qint64(200) << 1000;
        QTest::newRow("15 of 200") << qint64(15) << qint64(200) << 75;
        QTest::newRow("none yet") << qint64(0) << qint64(40) << 0;
    }
    void joinersBar() {
        QFETCH(qint64, count);
        QFETCH(qint64, limit);
        QFETCH(int, permille);
        QCOMPARE(LotteryCard::fillPermille(count, limit), permille);
    }

    // The stand-in's three lotteries: one of each status.
    void listsEachStatus() {
        // The service answers with lotteries 21, 22 and 23, one scheduled, one running and one
        // finished.
        Fixture f(stand);
        f.open<ScreenLottaries>();
        QTRY_COMPARE(f.cards().size(), 3);
        QCOMPARE(labelOf(f.card(21), "lotteryStatus"), QStringLiteral("Scheduled"));
        QCOMPARE(labelOf(f.card(22), "lotteryStatus"), QStringLiteral("Running"));
        QCOMPARE(labelOf(f.card(23), "lotteryStatus"), QStringLiteral("Finished"));
        QCOMPARE(labelOf(f.card(22), "lotteryTitle"), QStringLiteral("Eid pulao for two"));
        QCOMPARE(labelOf(f.card(22), "lotteryFoodName"), QStringLiteral("Kabuli Pulao"));
        QCOMPARE(labelOf(f.card(22), "lotteryPrice"), AppStrings::lottaryFieldPrice() + ": 550 AFN");
        // The limit first, then the count.
        QCOMPARE(labelOf(f.card(22), "lotteryJoiners"), AppStrings::lottaryFieldJoiners() + ":  120 / 63");
        // Card 22 has 63 joiners of 120: 63*1000/120 = 525. The finished card reads full and the
        // scheduled one empty.
        QCOMPARE(f.card(22)->joinersBar()->value(), 525);
        QCOMPARE(f.card(23)->joinersBar()->value(), 1000);
        QCOMPARE(f.card(21)->joinersBar()->value(), 0);
        // Only the running lottery's delete button is disabled; scheduled and finished ones can be
        // deleted.
        QVERIFY(!f.card(22)->deleteButton()->isEnabled());
        QVERIFY(f.card(21)->deleteButton()->isEnabled());
        QVERIFY(f.card(23)->deleteButton()->isEnabled());
        QVERIFY(labelOf(f.card(21), "lotteryPeriod").contains(" - "));
        // Wide: equal cards of the computed width.
        QWidget* room = f.window.findChild<QWidget*>("lotteryCards");
        // QTRY because the card width follows the wrap's width only after layout settles; the one
        // GET shows that laying out again does not reload.
        QTRY_COMPARE(f.card(21)->width(), ScreenLottaries::cardWidth(room->width()));
        QCOMPARE(f.requests("GET", kManage), 1);
    }

    // Each status chip's label and each card's period line read at 4.5:1 as drawn: the ink that
    // stands out most against the background it is drawn on.
    void statusChipsAndPeriodsRead() {
        Fixture f(stand);
        f.open<ScreenLottaries>();
        QTRY_COMPARE(f.cards().size(), 3);
        for (qint64 id : {21, 22, 23}) {
            for (const char* name : {"lotteryStatus", "lotteryPeriod"}) {
                auto* label = f.card(id)->findChild<QLabel*>(name);
                QVERIFY(label);
                // Samples at the label's horizontal middle, one pixel below its top edge, and
                // compares the most distinct ink there against the background behind it.
                const testsupport::DrawnContrast drawn =
                    testsupport::drawnContrast(label, QPoint(label->width() / 2, 1));
                QVERIFY2(drawn.ratio >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 on %3 (%4)")
                                        .arg(label->text(), drawn.ink.name(), drawn.background.name())
                                        .arg(drawn.ratio)));
            }
        }
    }

    void deleteAfterConfirming() {
        Fixture f(stand);
        f.open<ScreenLottaries>();
        QTRY_COMPARE(f.cards().size(), 3);
        // Cancelling sends nothing.
        f.card(21)->deleteButton()->click();
        QTRY_VERIFY(f.modal());
        QCOMPARE(labelOf(f.modal(), "dialogTitle"), AppStrings::lottaryDeleteConfirmTitle());
        QVERIFY(f.press("cancelButton"));
        QTRY_VERIFY(!f.modal());
        QCOMPARE(f.requests("DELETE", kManage + "21/"), 0);
        QCOMPARE(f.cards().size(), 3);
        // A running one cannot even be asked for.
        QTest::mouseClick(f.card(22)->deleteButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!f.modal());
        // Confirmed: gone from the service and the list, with the message.
        f.card(21)->deleteButton()->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        // Confirming sends one DELETE for id 21, removes its card and shows the success message.
        QTRY_COMPARE(f.cards().size(), 2);
        QCOMPARE(f.requests("DELETE", kManage + "21/"), 1);
        QVERIFY(!f.card(21));
        QTRY_COMPARE(f.snackBar(), AppStrings::lottaryDeleteSuccess());
    }

    void emptyAndFailedLoads() {
        Fixture f(stand);
        // Answering the list with an empty array shows the empty view instead of cards.
        stand.inject(200, kManage, QJsonArray());
        f.open<ScreenLottaries>();
        QTRY_VERIFY(f.window.findChild<QLabel*>("lotteryEmptyTitle"));
        QVERIFY(f.cards().isEmpty());
        // A failed reload keeps the empty view and tells why.
        stand.inject(500, kManage);
        f.window.findChild<QToolButton*>("lotteryRefreshButton")->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::errorLottaryFetchFailed());
        QVERIFY(f.window.findChild<QLabel*>("lotteryEmptyTitle"));
        testsupport::saveScreenshot(&f.window, "lotteries_empty_en");
    }

    // The creation screen opens over the list; back on it, the list loads again.
    void createOpensAndReloadsOnReturn() {
        Fixture f(stand);
        auto* screen = f.open<ScreenLottaries>();
        QTRY_COMPARE(f.cards().size(), 3);
        f.window.findChild<QAbstractButton*>("lotteryCreateButton")->click();
        // Create only pushes the creation route; the list screen stays alive underneath it.
        QCOMPARE(f.navigator->calls, QStringList{"push /create_lottary"});
        // Hiding and showing stands for coming back from the pushed screen; the return triggers a
        // second GET.
        screen->hide();
        screen->show();
        QTRY_COMPARE(f.requests("GET", kManage), 2);
        // Only once per visit to the creation screen.
        screen->hide();
        screen->show();
        QCoreApplication::processEvents();
        QCOMPARE(f.requests("GET", kManage), 2);
    }

    // 599 is a phone: the cards take the whole width, one under the other.
    void mobileColumnAndWrap_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("column");
        QTest::newRow("599") << 599 << true;
        QTest::newRow("600") << 600 << false;
    }
    void mobileColumnAndWrap() {
        QFETCH(int, width);
        QFETCH(bool, column);
        Fixture f(stand, width);
        f.open<ScreenLottaries>();
        QTRY_COMPARE(f.cards().size(), 3);
        auto* cards = f.window.findChild<QWidget*>("lotteryCards");
        // The cards' area is the screen width less 32 for the side margins; at 599 each card fills
        // it, at 600 the cards take cardWidth of it.
        const int room = f.window.findChild<ScreenLottaries*>()->width() - 32; // inside its side margins
        QTRY_COMPARE(cards->width(), room);
        QTRY_COMPARE(f.card(21)->width(), column ? room : ScreenLottaries::cardWidth(room));
    }

    // In a short page that scrolls, as the restaurant frame's does, the cards grow the page:
    // the page's bar is the only one, and at its end the last card's foot shows.
    void scrollsWithThePage_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("500") << 500 << 320;
        QTest::newRow("1280") << 1280 << 200; // one row of cards, taller than the page
    }
    void scrollsWithThePage() {
        QFETCH(int, width);
        QFETCH(int, height);
        Fixture f(stand, width, height);
        // Horizontal scrolling is off and the widget resizable, so the page only grows downward,
        // like a frame's scrolling page.
        auto* page = new QScrollArea(&f.window);
        page->setObjectName(QStringLiteral("page"));
        page->setWidgetResizable(true);
        page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* screen = new ScreenLottaries(page); // finds the window's lottery repository
        page->setWidget(screen);
        f.window.layout()->addWidget(page);
        f.window.show();
        QTRY_COMPARE(f.cards().size(), 3);
        // The wrap's height reaches the page through more than one posted layout pass.
        testsupport::settleViews();
        QStringList scrolling;
        // Collects every visible scroll area that can scroll vertically; only "page" may, so the
        // card list must not scroll on its own.
        for (QScrollArea* area : f.window.findChildren<QScrollArea*>())
            if (area->isVisibleTo(&f.window) && area->verticalScrollBar()->maximum() > 0)
                scrolling << area->objectName();
        QCOMPARE(scrolling, QStringList{"page"});
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        testsupport::settleViews();
        // The last card is the one lowest on the screen; with cards in a row the first found of
        // equal height stays chosen.
        LotteryCard* last = f.cards().first();
        for (LotteryCard* card : f.cards())
            if (card->mapTo(screen, QPoint()).y() > last->mapTo(screen, QPoint()).y())
                last = card;
        const QRect inView(last->mapTo(page->viewport(), QPoint(0, 0)), last->size());
        // Its foot shows (a card taller than this short page cannot show whole).
        QVERIFY(page->viewport()->rect().contains(inView.bottomLeft()));
        QVERIFY(page->viewport()->rect().contains(inView.bottomRight()));
    }

    void createForm_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("food"); // index in the list, -1: none
        QTest::addColumn<QString>("joiners");
        // End is start plus this many hours: -3 puts it before the start, 0 equal to it, and both
        // rows expect the end-before-start message.
        QTest::addColumn<int>("endHours");       // after the start; 0: the same minute
        // Holds a translation key passed through tr() at comparison time, so the rows stay in key
        // form for any language.
        QTest::addColumn<QString>("message");    // the snack bar; empty: sent
        QTest::addColumn<QString>("fieldError"); // shown under a field: "title", "joiners", "food"
        const QString missing = "error.lottary.form_missing";
        QTest::newRow("valid") << "Friday pulao" << 0 << "150" << 10 << ""
                               << "";
        QTest::newRow("101 joiners") << "Friday pulao" << 1 << "101" << 2 << ""
                                     << "";
        // 100 joiners is refused and 101 accepted, so the lowest accepted limit is 101; an empty
        // field gets the missing message instead of the too-low one.
        QTest::newRow("100 joiners") << "Friday pulao" << 0 << "100" << 2 << missing << "joiners";
        QTest::newRow("no joiners") << "Friday pulao" << 0 << "" << 2 << missing << "joiners";
        // Typed on a Dari or Pashto keyboard: the field holds ASCII digits.
        QTest::newRow("persian 150 joiners") << "Friday pulao" << 0 << "۱۵۰" << 2 << ""
                                             << "";
        QTest::newRow("arabic-indic 150 joiners") << "Friday pulao" << 0 << "١٥٠" << 2 << ""
                                                  << "";
        QTest::newRow("mixed 150 joiners") << "Friday pulao" << 0 << "۱5٠" << 2 << ""
                                           << "";
        QTest::newRow("persian 100 joiners") << "Friday pulao" << 0 << "۱۰۰" << 2 << missing << "joiners";
        // A title of spaces only counts as missing, the same as an empty one.
        QTest::newRow("blank title") << "   " << 0 << "150" << 2 << missing << "title";
        QTest::newRow("no title") << "" << 0 << "150" << 2 << missing << "title";
        QTest::newRow("no food") << "Friday pulao" << -1 << "150" << 2 << missing << "food";
        QTest::newRow("end before start")
            << "Friday pulao" << 0 << "150" << -3 << "error.lottary.end_before_start"
            << "";
        QTest::newRow("end at the start")
            << "Friday pulao" << 0 << "150" << 0 << "error.lottary.end_before_start"
            << "";
    }
    void createForm() {
        QFETCH(QString, title);
        QFETCH(int, food);
        QFETCH(QString, joiners);
        QFETCH(int, endHours);
        QFETCH(QString, message);
        QFETCH(QString, fieldError);
        Fixture f(stand);
        auto* screen = f.open<ScreenCreateLottary>();
        auto* foods = f.window.findChild<QComboBox*>("lotteryFoodField");
        // Four foods come from the service's food list; the form cannot be filled before they
        // arrive.
        QTRY_COMPARE(foods->count(), 4);
        QVERIFY(foods->isVisible());
        f.window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>()->setText(title);
        if (food >= 0) {
            foods->setCurrentIndex(food);
            // setCurrentIndex does not emit activated, and the screen reacts to activated, so the
            // test emits it as a user's choice would.
            emit foods->activated(food);
        }
        testsupport::typeText(f.window.findChild<QWidget*>("lotteryJoinersField")->findChild<QLineEdit*>(),
                              joiners);
        // Three days ahead at 10:00 keeps the start after today whenever the test runs.
        const QDateTime start(QDate::currentDate().addDays(3), QTime(10, 0));
        QVERIFY(f.pick("lotteryStartField", start));
        QVERIFY(f.pick("lotteryEndField", start.addSecs(endHours * 3600)));
        QCOMPARE(screen->start(), start);
        f.window.findChild<QAbstractButton*>("lotterySubmitButton")->click();
        if (message.isEmpty()) {
            QTRY_COMPARE(f.navigator->calls, QStringList{"pop"});
            // The first request to the manage path must be the POST; its body carries the title,
            // the joiner limit read as ASCII digits, and the chosen food's id and first price.
            const auto posted = stand.service.requestsTo(kManage);
            QCOMPARE(posted.first()["method"].toString(), "POST");
            const QJsonObject body = testsupport::SignedInService::bodyOf(posted.first()).toObject();
            QCOMPARE(body["title"].toString(), title);
            QCOMPARE(body["joiners_limit"].toInt(), kit::asciiDigits(joiners).toInt());
            // Valid rows only pick index 0 or 1, which the service lists with ids 101 and 102 and
            // first prices 350 and 250.
            QCOMPARE(body["food"].toInt(), food == 0 ? 101 : 102);
            QCOMPARE(body["price_value"].toDouble(), food == 0 ? 350.0 : 250.0);
            return;
        }
        QCOMPARE(f.snackBar(), kit::Localization::instance().tr(message));
        QCOMPARE(f.requests("POST", kManage), 0);
        QVERIFY(f.navigator->calls.isEmpty());
        // A field built as AppTextField reports its own error text; any other holder is read as a
        // QLabel and only while visible, otherwise as empty.
        const auto errorUnder = [&f](const char* field) {
            auto* holder = f.window.findChild<QWidget*>(QLatin1String(field));
            if (auto* text = qobject_cast<AppTextField*>(holder))
                return text->errorText();
            return holder && holder->isVisible() ? static_cast<QLabel*>(holder)->text() : QString();
        };
        if (fieldError == "title")
            QCOMPARE(errorUnder("lotteryTitleField"), AppStrings::errorLottaryFormMissing());
        if (fieldError == "food")
            QCOMPARE(errorUnder("lotteryFoodError"), AppStrings::errorLottaryFormMissing());
        if (fieldError == "joiners")
            QCOMPARE(errorUnder("lotteryJoinersField"), joiners.isEmpty()
                                                            ? AppStrings::errorLottaryFormMissing()
                                                            : AppStrings::errorLottaryJoinersTooLow());
    }

    // The service refuses: the message shows and the form stays as typed.
    void failedCreationKeepsTheForm() {
        Fixture f(stand);
        auto* screen = f.open<ScreenCreateLottary>();
        auto* foods = f.window.findChild<QComboBox*>("lotteryFoodField");
        QTRY_COMPARE(foods->count(), 4);
        auto* title = f.window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>();
        title->setText("Eid draw");
        foods->setCurrentIndex(0);
        emit foods->activated(0);
        // A second food brings its own first price.
        QCOMPARE(screen->price(), std::optional<double>(350.0));
        foods->setCurrentIndex(2);
        emit foods->activated(2);
        QCOMPARE(screen->price(), std::optional<double>(200.0));
        QCOMPARE(f.window.findChild<QComboBox*>("lotteryPriceField")->currentText(), "200.00");
        f.window.findChild<QWidget*>("lotteryJoinersField")->findChild<QLineEdit*>()->setText("300");
        const QDateTime start(QDate::currentDate().addDays(1), QTime(9, 30));
        QVERIFY(f.pick("lotteryStartField", start));
        QVERIFY(f.pick("lotteryEndField", start.addDays(2)));
        // The injected 500 answers only the next POST: the second submit goes through, making two
        // POSTs in all.
        stand.inject(500, kManage);
        f.window.findChild<QAbstractButton*>("lotterySubmitButton")->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::errorLottaryCreateFailed());
        // Wait until submitting has ended before clicking again, since the snack bar may show
        // before the cubit leaves its submitting state.
        QTRY_VERIFY(!screen->cubit().state().isSubmitting);
        QVERIFY(f.navigator->calls.isEmpty());
        QCOMPARE(title->text(), "Eid draw");
        QCOMPARE(screen->end(), start.addDays(2));
        // Sent again, it goes through and the screen closes.
        f.window.findChild<QAbstractButton*>("lotterySubmitButton")->click();
        QTRY_COMPARE(f.navigator->calls, QStringList{"pop"});
        QCOMPARE(f.requests("POST", kManage), 2);
    }

    // A food without prices leaves the price field off, and the form cannot be sent.
    void foodWithoutPrices() {
        Fixture f(stand);
        // One food with an empty price list and a price limit of 600, which the helper under the
        // price field states.
        stand.inject(
            200, kFoods,
            testsupport::SignedInService::jsonValue(
                R"({"foods": [{"id": 9, "name": "Green tea", "image": null, "prices": []}], "price_limit": 600})"));
        auto* screen = f.open<ScreenCreateLottary>();
        auto* foods = f.window.findChild<QComboBox*>("lotteryFoodField");
        QTRY_COMPARE(foods->count(), 1);
        QTest::keyClicks(f.window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>(),
                         "Tea time");
        auto* price = f.window.findChild<QComboBox*>("lotteryPriceField");
        // No food yet: the disabled price box says that a food comes first, and draws it legibly.
        QVERIFY(!price->isEnabled());
        QCOMPARE(price->placeholderText(), AppStrings::lottaryFieldPriceAfterFood());
        // Sampled 40 pixels in from the right and 3 from the top, where the placeholder is drawn;
        // a hint needs 3:1, not the 4.5:1 asked of the status labels.
        const testsupport::DrawnContrast hint =
            testsupport::drawnContrast(price, QPoint(price->width() - 40, 3));
        QVERIFY2(hint.ratio >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(hint.ink.name(), hint.background.name())));
        foods->setCurrentIndex(0);
        emit foods->activated(0);
        // A food without prices is chosen: the box has nothing to say any more.
        QVERIFY(!price->isEnabled());
        QCOMPARE(price->count(), 0);
        QCOMPARE(price->placeholderText(), QString());
        QCOMPARE(screen->price(), std::nullopt);
        QTest::keyClicks(f.window.findChild<QWidget*>("lotteryJoinersField")->findChild<QLineEdit*>(), "200");
        const QDateTime start(QDate::currentDate().addDays(1), QTime(9, 0));
        QVERIFY(f.pick("lotteryStartField", start));
        QVERIFY(f.pick("lotteryEndField", start.addDays(1)));
        f.window.findChild<QAbstractButton*>("lotterySubmitButton")->click();
        QCOMPARE(f.snackBar(), AppStrings::errorLottaryFormMissing());
        QCOMPARE(f.requests("POST", kManage), 0);
        QCOMPARE(f.window.findChild<QLabel*>("lotteryPriceHelper")->text(),
                 AppStrings::lotteryFoodHelperText(600));
    }

    // A food name from the service, however long, widens neither the form nor the food's list; a
    // name loses its direction controls.
    void longFoodNameKeepsTheFormWidth() {
        Fixture f(stand, 500, 760);
        // The name is repeated 28 times so that at its natural width it is far wider than the
        // 500-pixel window.
        const QString longName = QStringLiteral("Abdulrahman").repeated(28);
        stand.inject(
            200, kFoods,
            testsupport::SignedInService::jsonValue(
                QStringLiteral(R"({"foods": [{"id": 9, "name": "%1", "image": null, "prices": [100]},)"
                               R"( {"id": 10, "name": "\u202eGreen tea", "image": null, "prices": [50]}],)"
                               R"( "price_limit": 600})")
                    .arg(longName)
                    .toUtf8()));
        f.open<ScreenCreateLottary>();
        auto* foods = f.window.findChild<QComboBox*>("lotteryFoodField");
        QTRY_COMPARE(foods->count(), 2);
        foods->setCurrentIndex(0);
        emit foods->activated(0);
        testsupport::settleViews();
        QCOMPARE(f.window.width(), 500);
        // Both the window's minimum size hint and each widget's placed rectangle must stay within
        // 0..499, so the long name is elided or wrapped instead of stretching the form.
        QVERIFY2(f.window.minimumSizeHint().width() <= 500,
                 qPrintable(QString::number(f.window.minimumSizeHint().width())));
        for (const char* name : {"lotteryFoodField", "lotterySubmitButton"}) {
            auto* widget = f.window.findChild<QWidget*>(QLatin1String(name));
            const QRect at(widget->mapTo(&f.window, QPoint(0, 0)), widget->size());
            QVERIFY2(at.left() >= 0 && at.right() < 500,
                     qPrintable(QStringLiteral("%1 at %2..%3").arg(name).arg(at.left()).arg(at.right())));
        }
        foods->showPopup();
        QTRY_VERIFY(foods->view()->isVisible());
        // The popup's window is measured too, since a combo box popup can grow wider than the box
        // to fit its longest item.
        QVERIFY2(foods->view()->window()->width() <= 500,
                 qPrintable(QString::number(foods->view()->window()->width())));
        foods->hidePopup();
        QCOMPARE(foods->itemText(0), longName);
        QCOMPARE(foods->itemText(1), QStringLiteral("Green tea"));
    }

    void pickerCancelKeepsTheField() {
        Fixture f(stand);
        auto* screen = f.open<ScreenCreateLottary>();
        auto* start = f.window.findChild<QAbstractButton*>("lotteryStartField");
        QCOMPARE(start->text(), AppStrings::lottaryFieldSelect());
        start->click();
        QTRY_VERIFY(f.modal());
        auto* calendar = f.modal()->findChild<QCalendarWidget*>("lotteryDatePicker");
        // The calendar accepts dates from today up to January 1 two years ahead.
        QCOMPARE(calendar->minimumDate(), QDate::currentDate());
        QCOMPARE(calendar->maximumDate(), QDate(QDate::currentDate().year() + 2, 1, 1));
        // The date is confirmed but the time picker cancelled; the start stays unset and the
        // button keeps its "select" text.
        QVERIFY(f.press("pickerConfirmButton"));
        QVERIFY(f.press("pickerCancelButton"));
        QVERIFY(!f.modal());
        QCOMPARE(screen->start(), std::nullopt);
        QCOMPARE(start->text(), AppStrings::lottaryFieldSelect());
    }

    void titleLengthAndTexts() {
        // A title of blanks and tabs is missing, while " a " passes once trimmed.
        QCOMPARE(ScreenCreateLottary::titleError(" \t "), AppStrings::errorLottaryFormMissing());
        QCOMPARE(ScreenCreateLottary::titleError(" a "), std::nullopt);
        // A joiner count past any 64-bit integer is reported as too low, not accepted or wrapped
        // around.
        QCOMPARE(ScreenCreateLottary::joinersError("99999999999999999999"),
                 AppStrings::errorLottaryJoinersTooLow());
        Fixture f(stand);
        f.open<ScreenCreateLottary>();
        auto* title = f.window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>();
        // 101 typed characters leave 100 in the field, so the title is capped at 100.
        QTest::keyClicks(title, QString(101, QLatin1Char('x')));
        QCOMPARE(title->text().size(), 100);
        // Month, day and 12-hour time without the year, e.g. 14:05 on 6 June gives "Jun 6, 2:05
        // PM".
        QCOMPARE(ScreenCreateLottary::dateFieldText(QDateTime(QDate(2025, 6, 6), QTime(14, 5))),
                 QStringLiteral("Jun 6, 2:05 PM"));
    }

    // Through the app's routes: the tab, the creation pushed over it, and back to a list that
    // holds the new lottery.
    void createThroughTheRoutes() {
        stand.reset();
        // Preferences live in a temporary folder for this test only, with English saved as the
        // language the routes start in.
        QTemporaryDir prefsDir;
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        PrefsService::instance().setString(PrefsService::kLanguageCode, QStringLiteral("en"));
        testsupport::FakeChannels plugins;
        // Answers the audio channel's "play" call, so screens built by the routes that play a
        // sound get a reply.
        plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        testsupport::FakeRepoOrder orders;
        testsupport::FakeRepoEmployee carriers;
        RepoVendorImpl vendors(stand.client(), LoggerService::instance());
        QWidget window;
        // The routed screens find these cubits and the lottery repository on the window, as the
        // Fixture's screens do.
        kit::provide<OrderCubit>(&window, [&orders](QWidget*) {
            return std::make_unique<OrderCubit>(orders, std::make_unique<testsupport::FakeOrderChannel>());
        });
        kit::provide<EmployeeCubit>(
            &window, [&carriers](QWidget*) { return std::make_unique<EmployeeCubit>(carriers); });
        kit::provide<VendorCubit>(&window,
                                  [&vendors](QWidget*) { return std::make_unique<VendorCubit>(vendors); });
        kit::provide<RepoLottary>(&window, [this](QWidget*) {
            return std::make_unique<RepoLottaryImpl>(stand.client(), LoggerService::instance());
        });
        RouteManager routes(true);
        // Start on the lottery tab; the view below shows whatever page the router is on.
        routes.router().go(QStringLiteral("/restaurant/lottery"));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* view = new kit::RouterView(routes.router(), nullptr, &window);
        column->addWidget(view);
        window.resize(1200, 800);
        window.show();
        // Counts visible cards across the whole routed window, since the Fixture's helpers are not
        // available here.
        const auto cardCount = [&window] {
            int n = 0;
            for (LotteryCard* card : window.findChildren<LotteryCard*>())
                n += card->isVisibleTo(&window);
            return n;
        };
        QTRY_COMPARE(cardCount(), 3);
        window.findChild<QAbstractButton*>("lotteryCreateButton")->click();
        QTRY_VERIFY(qobject_cast<ScreenCreateLottary*>(view->currentPage()));
        auto* foods = window.findChild<QComboBox*>("lotteryFoodField");
        QTRY_COMPARE(foods->count(), 4);
        QTest::keyClicks(window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>(),
                         "Eid draw");
        // Index 3 is a food not used by the other tests, so the fourth lottery has its own food.
        foods->setCurrentIndex(3);
        emit foods->activated(3);
        QTest::keyClicks(window.findChild<QWidget*>("lotteryJoinersField")->findChild<QLineEdit*>(), "250");
        auto* screen = qobject_cast<ScreenCreateLottary*>(view->currentPage());
        const QDateTime start(QDate::currentDate().addDays(2), QTime(12, 0));
        QVERIFY(pickThrough(&window, "lotteryStartField", start));
        QVERIFY(pickThrough(&window, "lotteryEndField", start.addDays(1)));
        QCOMPARE(screen->end(), start.addDays(1));
        window.findChild<QAbstractButton*>("lotterySubmitButton")->click();
        // Submitting pops the creation page; the router is back at the list's location and the
        // reloaded list shows the new lottery as a fourth card.
        QTRY_VERIFY(qobject_cast<ScreenLottaries*>(view->currentPage()));
        QCOMPARE(routes.router().location(), QStringLiteral("/restaurant/lottery"));
        QTRY_COMPARE(cardCount(), 4);
        QCOMPARE(testsupport::ScreenProbe::requests(stand.service, "POST", kManage), 1);
    }

    void screenshots_data() {
        // One row per locale and width: English and Dari at 1000 and 500 pixels.
        testsupport::addShotGrid({testsupport::kEnUs, testsupport::kFaAf}, {1000, 500});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        const QString suffix = QStringLiteral("%1_%2").arg(locale.languageCode).arg(width);
        {
            // Each Fixture lives in its own block, so its window is gone before the next one
            // resets the service and opens its screen.
            Fixture f(stand, width);
            f.open<ScreenLottaries>();
            QTRY_COMPARE(f.cards().size(), 3);
            testsupport::saveScreenshot(&f.window, "lotteries_" + suffix);
        }
        {
            Fixture f(stand, width);
            f.open<ScreenCreateLottary>();
            auto* foods = f.window.findChild<QComboBox*>("lotteryFoodField");
            QTRY_COMPARE(foods->count(), 4);
            QTest::keyClicks(f.window.findChild<QWidget*>("lotteryTitleField")->findChild<QLineEdit*>(),
                             "Eid draw");
            foods->setCurrentIndex(0);
            emit foods->activated(0);
            const QDateTime start(QDate::currentDate().addDays(1), QTime(9, 30));
            // Only the start is picked before the shot, leaving the end field on its "select"
            // text; the end picker's modal is captured separately.
            QVERIFY(f.pick("lotteryStartField", start));
            testsupport::saveScreenshot(&f.window, "create_lottery_" + suffix);
            f.window.findChild<QAbstractButton*>("lotteryEndField")->click();
            QTRY_VERIFY(f.modal());
            testsupport::saveScreenshot(&f.window, "create_lottery_picker_" + suffix);
        }
    }
};

QTEST_MAIN(TestScreenLottery)
#include "test_screen_lottery.moc"
