/*
 * Drives the order-details screen inside a window that provides an order holder, a carrier holder
 * and a recording navigator over fake repositories and fake platform channels, then reads back
 * only what is visible. Fixture builds that window; open and openLoaded add the screen and pump
 * events; action, dialog, rows and snackBar find buttons, the carrier dialog and messages by
 * object name and visibility. The fakes answer at once, fail, or hold an answer behind a gate
 * (answerLater, failLater) until the test opens it, which lets tests see loading states and work
 * in progress. The tests cover the status chip and actions, parsing of amounts, the phone pill,
 * direction and width layouts, closing, failed or mismatched loads, the carrier dialog's states
 * and the assignment flow, then save screenshots.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_channels.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_order.h"
#include "support/recording_navigator.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/components/order/order_pill.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/screens/order/order_dialogs.h>
#include <presentation/screens/order/phone_pill.h>
#include <presentation/screens/order/screen_order.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/url_launcher.h>

#include <kit/core/l10n/localization.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using testsupport::FakeOrderChannel;

namespace {

using FakeNavigator = testsupport::RecordingNavigator;

// Fixed order whose two lines, 2 × 450 = 900 and 1 × 300 = 300, add up to its totalPrice of 1200;
// the delivery cost is text, so tests can feed it values that do not parse.
Order makeOrder(qint64 id, OrderStatus status = OrderStatus::preparing) {
    Order order;
    order.id = id;
    order.customerName = QStringLiteral("Ahmad Zia");
    order.userPhone = QStringLiteral("+93700123456");
    order.destination = {34.5553, 69.2075};
    order.totalItems = 3;
    order.totalPrice = 1200;
    order.deliveryCost = QStringLiteral("50");
    order.status = status;
    order.paid = true;
    order.createdAt = QDateTime(QDate(2024, 5, 14), QTime(13, 5));
    order.items = {{QString(), QStringLiteral("Kabuli Palaw"), 2, 450, 900},
                   {QString(), QStringLiteral("Bolani"), 1, 300, 300}};
    return order;
}

// Three carriers with ids 41 to 43; tapping row 1 should assign 42 and row 0 should assign 41.
QList<FreeEmployee> freeCarriers() {
    return {{41, QString(), QStringLiteral("Rahim Karimi")},
            {42, QString(), QStringLiteral("Sayed Noori")},
            {43, QString(), QStringLiteral("Farid Amiri")}};
}

// A window that provides the two state holders over fake repositories and a recording navigator.
struct Fixture {
    // The channels and repositories are declared before window, so the window and the holders it
    // provides are destroyed first, while the fakes they refer to still exist.
    testsupport::FakeChannels channels;
    testsupport::FakeRepoOrder orderRepo;
    testsupport::FakeRepoEmployee carrierRepo;
    // Set inside the OrderCubit factory, so it stays null until the holder is first looked up; the
    // holder owns the channel.
    FakeOrderChannel* socket = nullptr;
    // Set inside the navigator factory; null until the first lookup of kit::Navigator, and owned
    // by what the window provides.
    FakeNavigator* navigator = nullptr;
    ScreenOrder* screen = nullptr;
    QWidget window;

    // The factories run on first lookup, not here; the constructor only lays out the window and
    // primes the fakes.
    explicit Fixture(int width = 1100, int height = 800) {
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            auto channel = std::make_unique<FakeOrderChannel>();
            socket = channel.get();
            return std::make_unique<OrderCubit>(orderRepo, std::move(channel));
        });
        kit::provide<EmployeeCubit>(
            &window, [this](QWidget*) { return std::make_unique<EmployeeCubit>(carrierRepo); });
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto fake = std::make_unique<FakeNavigator>();
            navigator = fake.get();
            return fake;
        });
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(width, height);
        // Fallback answer for every free-carrier fetch with no queued answer, so a retry after the
        // queued ones are used up lists the three carriers.
        carrierRepo.freeEmployees.fallback.value = freeCarriers();
        // The URL launcher channel answers "launch" with true, so map and phone taps succeed and
        // their arguments can be read from channels.
        channels.answer(UrlLauncher::kChannel, QStringLiteral("launch"), true);
    }
    OrderCubit& orders() { return kit::lookup<OrderCubit>(&window); }
    EmployeeCubit& carriers() { return kit::lookup<EmployeeCubit>(&window); }

    ScreenOrder* open(const QString& id) {
        screen = new ScreenOrder(id, &window);
        window.layout()->addWidget(screen);
        window.show();
        // Lets the screen start loading and lay out before the test inspects it.
        QCoreApplication::processEvents();
        return screen;
    }
    // Opens the screen on an order the service answers at once.
    ScreenOrder* openLoaded(const Order& order) {
        // Queues one answer, served to the details fetch the new screen makes.
        orderRepo.details.answer(order);
        return open(QString::number(order.id));
    }
    // Any child by name, hidden or not, unlike visible.
    template <typename T> T* find(const char* name) const {
        return window.findChild<T*>(QLatin1String(name));
    }
    // Only what is on screen: the views being replaced are hidden at once.
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    // All action buttons share one object name and differ by their "action" property; a button
    // hidden in the window counts as absent, so a nullptr means that action is not offered.
    QAbstractButton* action(const char* name) const {
        for (QAbstractButton* button :
             window.findChildren<QAbstractButton*>(QStringLiteral("orderActionButton")))
            if (button->isVisibleTo(&window) && button->property("action").toString() == QLatin1String(name))
                return button;
        return nullptr;
    }
    CarrierAssignmentDialog* dialog() const {
        // Only the topmost overlay counts; nullptr when no overlay is up or its content is not a
        // carrier dialog.
        kit::ModalOverlay* layer = kit::ModalOverlay::topmostOver(const_cast<QWidget*>(&window));
        return layer ? qobject_cast<CarrierAssignmentDialog*>(layer->content()) : nullptr;
    }
    // nullptr without clicking anything when the pack-and-assign action is not shown, for example
    // for an order that is not being prepared.
    CarrierAssignmentDialog* openDialog() {
        auto* button = action("packAndAssign");
        if (!button)
            return nullptr;
        button->click();
        QCoreApplication::processEvents();
        return dialog();
    }
    // Only rows visible inside the dialog, so rows kept for a former state do not count; empty
    // when no dialog is up.
    QList<QAbstractButton*> rows() const {
        QList<QAbstractButton*> shown;
        if (CarrierAssignmentDialog* d = dialog())
            for (QAbstractButton* row : d->findChildren<QAbstractButton*>(QStringLiteral("carrierRow")))
                if (row->isVisibleTo(d))
                    shown << row;
        return shown;
    }
    // The list is as tall as its rows: the last one shows whole, inside the dialog.
    bool wholeListShows() const {
        const QList<QAbstractButton*> shown = rows();
        if (shown.isEmpty())
            return false;
        // The last row's grandparent is taken as the list's visible area; the row's whole
        // rectangle must lie inside it and inside the dialog, so a list cut short by either fails.
        QWidget* viewport = shown.last()->parentWidget()->parentWidget();
        const QRect last(shown.last()->mapTo(viewport, QPoint(0, 0)), shown.last()->size());
        const QRect inDialog(shown.last()->mapTo(dialog(), QPoint(0, 0)), shown.last()->size());
        return viewport->rect().contains(last) && dialog()->rect().contains(inDialog);
    }
    QString snackBar() const {
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(const_cast<QWidget*>(&window));
        // An empty string means no messenger or no current snack bar.
        return messenger && messenger->current() ? messenger->current()->message() : QString();
    }
};

QString labelText(const Fixture& f, const char* name) {
    auto* label = f.visible<QLabel>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

QString chipText(const Fixture& f) {
    auto* chip = f.visible<OrderPill>("statusChip");
    return chip ? chip->text() : QStringLiteral("<none>");
}

} // namespace

class TestScreenOrder : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() {
        useLanguage(testsupport::kEnUs); // the tables' texts
        useAppFonts();
    }
    // Every test starts in English, so a test that switches to Dari does not affect the next.
    void init() { useLanguage(testsupport::kEnUs); }

    // Only a preparing order offers pack-and-assign; every status shows its own chip text and
    // colour.
    void buttonsAndChipFollowTheStatus_data() {
        QTest::addColumn<OrderStatus>("status");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("packAndAssign");
        QTest::newRow("waiting") << OrderStatus::wait << "Pending" << QColor(0xFF, 0x98, 0x00) << false;
        QTest::newRow("preparing") << OrderStatus::preparing << "Preparing" << QColor(0x21, 0x96, 0xF3)
                                   << true;
        QTest::newRow("delivered") << OrderStatus::delivered << "Delivered" << QColor(0x4C, 0xAF, 0x50)
                                   << false;
        QTest::newRow("carrying") << OrderStatus::carrying << "On the way" << QColor(0x9C, 0x27, 0xB0)
                                  << false;
        QTest::newRow("cancelled") << OrderStatus::cancelled << "Cancelled" << QColor(0xF4, 0x43, 0x36)
                                   << false;
    }
    void buttonsAndChipFollowTheStatus() {
        QFETCH(OrderStatus, status);
        QFETCH(QString, chip);
        QFETCH(QColor, colour);
        QFETCH(bool, packAndAssign);
        Fixture f;
        f.openLoaded(makeOrder(7, status));
        // Opening costs one details fetch for the id and one free-carrier fetch, made once when
        // the screen opens.
        QCOMPARE(f.orderRepo.detailCalls, QList<qint64>{7});
        QCOMPARE(f.carrierRepo.calls, QStringList{"fetchFreeEmployees"});
        auto* statusChip = f.visible<OrderPill>("statusChip");
        QVERIFY(statusChip);
        QCOMPARE(statusChip->text(), chip);
        // The pill is the status's colour at 10 % with a line at 30 %; the label is in that colour's
        // hue, darkened where it would not read on the pill.
        const OrderPill::Look look = statusChip->look();
        QCOMPARE(look.background.rgb(), colour.rgb());
        QCOMPARE(look.border.rgb(), colour.rgb());
        QCOMPARE(qRound(look.background.alphaF() * 100), 10);
        QCOMPARE(qRound(look.border.alphaF() * 100), 30);
        // The pill's real background is the status colour at 0.1 over white; the label must reach
        // a contrast ratio of at least 4.5 against it.
        QVERIFY2(contrastRatio(look.foreground, blendOver(colour, 0.1, Qt::white)) >= 4.5,
                 qPrintable(look.foreground.name()));
        // Hue may drift by at most 2 degrees, so a darkened label still reads as the status
        // colour.
        QVERIFY2(qAbs(look.foreground.hslHue() - colour.hslHue()) <= 2, qPrintable(look.foreground.name()));
        // The map action shows for every status.
        QVERIFY(f.action("viewOnMap"));
        QCOMPARE(f.action("packAndAssign") != nullptr, packAndAssign);
    }

    void viewOnMapOpensTheDestination() {
        Fixture f;
        f.openLoaded(makeOrder(7));
        f.action("viewOnMap")->click();
        // The tap goes through the URL launcher channel; QTRY waits for the asynchronous call.
        QTRY_COMPARE(f.channels.calls.size(), 1);
        // The destination's latitude and longitude become the query, with the comma
        // percent-encoded as %2C.
        QCOMPARE(f.channels.arguments.at(0).toMap().value("url").toString(),
                 QStringLiteral("https://www.google.com/maps/search/?api=1&query=34.5553%2C69.2075"));
    }

    // The delivery cost is parsed and rounded: "50.5" gives 51 and a total of 1200 + 51 = 1251,
    // while "free" and "inf" both give 0, leaving the total at the price of 1200.
    void amountsDateAndPayment_data() {
        QTest::addColumn<QString>("deliveryCost");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("payment");
        QTest::newRow("whole cost") << "50" << true << true << "50 AFN"
                                    << "1250 AFN"
                                    << "Ordered on \u202A2024-05-14\u202C"
                                    << "Paid";
        QTest::newRow("cost not a number") << "free" << false << false << "0 AFN"
                                           << "1200 AFN"
                                           << "Date not available"
                                           << "Not paid yet";
        QTest::newRow("cost with a half") << "50.5" << true << false << "51 AFN"
                                          << "1251 AFN"
                                          << "Ordered on \u202A2024-05-14\u202C"
                                          << "Not paid yet";
        QTest::newRow("cost not finite") << "inf" << true << true << "0 AFN"
                                         << "1200 AFN"
                                         << "Ordered on \u202A2024-05-14\u202C"
                                         << "Paid";
    }
    void amountsDateAndPayment() {
        QFETCH(QString, deliveryCost);
        QFETCH(bool, dated);
        QFETCH(bool, paid);
        Fixture f;
        Order order = makeOrder(7);
        order.deliveryCost = deliveryCost;
        order.paid = paid;
        // With no creation time the date label says it is not available instead of showing a date.
        if (!dated)
            order.createdAt.reset();
        f.openLoaded(order);
        QCOMPARE(labelText(f, "summaryItems"), QStringLiteral("3"));
        QCOMPARE(labelText(f, "summaryPrice"), QStringLiteral("1200 AFN"));
        QTEST(labelText(f, "summaryDelivery"), "delivery");
        QTEST(labelText(f, "summaryTotal"), "total");
        QTEST(labelText(f, "orderDate"), "date");
        QTEST(labelText(f, "paymentState"), "payment");
        // One row per line, in order, with its quantity and amounts.
        const auto names = f.window.findChildren<QLabel*>(QStringLiteral("lineName"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(0)->text(), QStringLiteral("Kabuli Palaw"));
        // labelText reads the first visible line's labels, so these are the first line's values: 2
        // at 450, 900 in all.
        QCOMPARE(labelText(f, "lineQuantity"), QStringLiteral("Quantity: 2"));
        QCOMPARE(labelText(f, "lineSubtotal"), QStringLiteral("Subtotal: 900 AFN"));
    }

    // The number is percent-encoded into the tel address: the space becomes %20, the ampersand %26
    // and the hash %23.
    void phonePillCallsAndCopies_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::newRow("international") << "+93700123456"
                                       << "tel:+93700123456";
        // Nothing in the number can end the address or add a part to it.
        QTest::newRow("odd characters") << "+93 700&x#1"
                                        << "tel:+93%20700%26x%231";
    }
    void phonePillCallsAndCopies() {
        QFETCH(QString, phone);
        QFETCH(QString, address);
        Fixture f;
        Order order = makeOrder(7);
        order.userPhone = phone;
        f.openLoaded(order);
        auto* pill = f.visible<PhonePill>("phonePill");
        QVERIFY(pill);
        QCOMPARE(pill->number(), phone);
        QTest::mouseClick(pill, Qt::LeftButton);
        QTRY_COMPARE(f.channels.calls, QStringList{"orvane/url_launcher launch"});
        QCOMPARE(f.channels.arguments.at(0).toMap().value("url").toString(), address);
        // A plain tap only calls; it does not show the copied message.
        QVERIFY(f.snackBar().isEmpty());

        // Cleared first, so the QTRY below can only pass on a copy made by the long press.
        QGuiApplication::clipboard()->clear();
        QTest::mousePress(pill, Qt::LeftButton);
        // The press is held while QTRY waits; the copy happens during the hold, before the
        // release.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), phone);
        QTest::mouseRelease(pill, Qt::LeftButton);
        QCOMPARE(f.snackBar(), QStringLiteral("Phone number copied"));
        QCOMPARE(f.channels.calls.size(), 1); // a long press does not call
    }

    // The pill sits at the card's reading start: right in Dari, left in English.
    void phonePillFollowsTheCardsDirection_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Dari") << testsupport::kFaAf;
        QTest::newRow("English") << testsupport::kEnUs;
    }
    void phonePillFollowsTheCardsDirection() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f;
        f.openLoaded(makeOrder(7));
        auto* pill = f.visible<PhonePill>("phonePill");
        QVERIFY(pill);
        // The pill keeps left-to-right in both locales, while the card around it follows the
        // locale.
        QCOMPARE(pill->layoutDirection(), Qt::LeftToRight);
        QWidget* card = pill->parentWidget();
        QCOMPARE(card->objectName(), QStringLiteral("customerInfo"));
        // The start is measured from the card's right edge in right-to-left and from its left edge
        // otherwise; it must fall inside the first quarter of the card.
        const int start = card->isRightToLeft() ? card->width() - pill->geometry().right() : pill->x();
        QVERIFY2(start < card->width() / 4, qPrintable(QString::number(start)));
        QCOMPARE(card->isRightToLeft(), locale == testsupport::kFaAf);
    }

    // Each action's icon sits beside its label, the pair centred, in either direction.
    void actionIconBesideItsLabel_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Dari") << testsupport::kFaAf;
        QTest::newRow("English") << testsupport::kEnUs;
    }
    void actionIconBesideItsLabel() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f;
        f.openLoaded(makeOrder(7, OrderStatus::preparing));
        for (const char* name : {"viewOnMap", "packAndAssign"}) {
            QAbstractButton* button = f.action(name);
            QVERIFY(button);
            const QList<int> ink = testsupport::inkColumns(button, 4, 6);
            // More than 20 inked columns, so both an icon and a label were drawn.
            QVERIFY2(ink.size() > 20, name);
            int widestGap = 0;
            for (int i = 1; i < ink.size(); ++i)
                widestGap = std::max(widestGap, ink.at(i) - ink.at(i - 1));
            // No gap wider than 16 px between inked columns, so icon and label sit together rather
            // than at opposite ends.
            QVERIFY2(widestGap <= 16,
                     qPrintable(QStringLiteral("%1: a gap of %2 px").arg(name).arg(widestGap)));
            const int middle = (ink.first() + ink.last()) / 2;
            // The centre of the ink must lie within 10 px of the button's centre.
            QVERIFY2(std::abs(middle - button->width() / 2) <= 10,
                     qPrintable(QStringLiteral("%1: ink %2..%3 in %4")
                                    .arg(name)
                                    .arg(ink.first())
                                    .arg(ink.last())
                                    .arg(button->width())));
        }
    }

    void noPhoneNoPill() {
        Fixture f;
        Order order = makeOrder(7);
        order.userPhone.clear();
        f.openLoaded(order);
        QCOMPARE(labelText(f, "customerName"), QStringLiteral("Ahmad Zia"));
        // An empty phone number hides the pill while the customer name still shows.
        QVERIFY(!f.visible<PhonePill>("phonePill"));
    }

    void windowWidthDecidesTopBarAndDialogWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("topBar");
        QTest::addColumn<int>("listWidth");
        // 950 px is the breakpoint: at 949 the top bar is hidden and the carrier list is 759 px
        // wide, at 950 the bar shows and the list is 380 px.
        QTest::newRow("949") << 949 << false << 759;
        QTest::newRow("950") << 950 << true << 380;
    }
    void windowWidthDecidesTopBarAndDialogWidth() {
        QFETCH(int, width);
        QFETCH(bool, topBar);
        QFETCH(int, listWidth);
        Fixture f(width);
        f.openLoaded(makeOrder(7));
        // The resize may land after the first layout, so the test waits for the final width.
        QTRY_COMPARE(f.window.width(), width);
        QCOMPARE(f.find<QWidget>("orderTopBar")->isVisible(), topBar);
        if (topBar) {
            QCOMPARE(labelText(f, "topBarTitle"), QStringLiteral("Order of Ahmad Zia"));
            // The title is centred in the whole bar, not in what the close button leaves.
            auto* bar = f.find<QWidget>("orderTopBar");
            auto* title = bar->findChild<QLabel*>("topBarTitle");
            QVERIFY(title->alignment() & Qt::AlignHCenter);
            // The title's centre must be within 1 px of the bar's centre, whatever the close
            // button takes up.
            QVERIFY(qAbs(title->geometry().center().x() - bar->width() / 2) <= 1);
        }
        QVERIFY(f.openDialog());
        QTRY_VERIFY(f.dialog()->findChild<QWidget*>("carrierList"));
        // The list width is settled after the dialog lays out, so QTRY waits for it.
        QTRY_COMPARE(f.dialog()->findChild<QWidget*>("carrierList")->width(), listWidth);
    }

    void closeButtonPopsOrGoesHome_data() {
        QTest::addColumn<bool>("poppable");
        QTest::addColumn<QString>("call");
        QTest::newRow("opened on top") << true << "pop";
        QTest::newRow("nothing beneath") << false << "go /";
    }
    void closeButtonPopsOrGoesHome() {
        QFETCH(bool, poppable);
        QFETCH(QString, call);
        Fixture f;
        f.openLoaded(makeOrder(7));
        kit::lookup<kit::Navigator>(&f.window); // created on first use
        // With a page beneath, close pops it; with none it goes to "/".
        f.navigator->poppable = poppable;
        f.find<QToolButton>("closeButton")->click();
        QCOMPARE(f.navigator->calls, QStringList{call});
    }

    void failedOrderShowsErrorWithRetry() {
        Fixture f;
        // The failure is queued before the answer, so the first fetch fails and the retry gets the
        // order.
        f.orderRepo.details.fail(QStringLiteral("Could not load the order"));
        f.orderRepo.details.answer(makeOrder(7));
        f.open(QStringLiteral("7"));
        auto* error = f.visible<QWidget>("orderError");
        QVERIFY(error);
        QVERIFY(error->findChildren<QLabel*>().size() > 0);
        bool saysWhy = false;
        for (QLabel* label : error->findChildren<QLabel*>())
            saysWhy = saysWhy || label->text() == QStringLiteral("Could not load the order");
        QVERIFY(saysWhy);
        error->findChild<QAbstractButton*>()->click();
        // One fetch on open, one on retry, both for order 7.
        QCOMPARE(f.orderRepo.detailCalls, (QList<qint64>{7, 7}));
        QTRY_VERIFY(f.visible<QWidget>("orderHeader"));
    }

    // Only the order the location names is shown: pack and assign would act on whatever is shown.
    void showsOnlyTheOrderTheIdNames_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint64>("answered"); // the id of the order the service gives back; 0: none yet
        QTest::addColumn<QString>("shown");   // loading, not found, or the header
        QTest::newRow("id not a number") << "7x" << qint64(0) << "not found";
        QTest::newRow("still loading") << "8" << qint64(0) << "loading";
        QTest::newRow("answer for another order") << "8" << qint64(9) << "not found";
        QTest::newRow("its own order") << "8" << qint64(8) << "header";
    }
    void showsOnlyTheOrderTheIdNames() {
        QFETCH(QString, id);
        QFETCH(qint64, answered);
        QFETCH(QString, shown);
        Fixture f;
        // The holder still has the order opened before.
        f.orderRepo.details.answer(makeOrder(7));
        // The holder's selected order is order 7 before the screen opens on another id, so a
        // screen that showed whatever is selected would show the wrong order.
        testsupport::await(f.orders().fetchOrder(QStringLiteral("7")));
        QCOMPARE(f.orders().state().selectedOrder->id, 7);
        // The answer is held; with answered at 0 it is never released, so the screen stays
        // waiting.
        auto gate = f.orderRepo.details.answerLater(makeOrder(answered));
        f.open(id);
        if (answered != 0)
            gate->open();
        QCoreApplication::processEvents();
        const QString seen = f.visible<QWidget>("orderLoading")    ? QStringLiteral("loading")
                             : f.visible<QWidget>("orderNotFound") ? QStringLiteral("not found")
                             : f.visible<QWidget>("orderHeader")   ? QStringLiteral("header")
                                                                   : QStringLiteral("nothing");
        if (answered == 0)
            QCOMPARE(f.orderRepo.details.calls, id == QStringLiteral("8") ? 2 : 1);
        QCOMPARE(seen, shown);
        if (shown == QStringLiteral("header")) {
            QCOMPARE(labelText(f, "topBarTitle"), QStringLiteral("Order of Ahmad Zia"));
        } else {
            // Whenever the named order is not the one shown, there is no pack action and the bar
            // title is empty.
            QVERIFY(!f.action("packAndAssign"));
            QCOMPARE(labelText(f, "topBarTitle"), QString());
        }
    }

    void anotherIdLoadsOnlyTheOrder() {
        Fixture f;
        f.openLoaded(makeOrder(7));
        auto gate = f.orderRepo.details.answerLater(makeOrder(8, OrderStatus::wait));
        // Switching the id on the open screen shows loading until the held answer arrives.
        f.screen->setId(QStringLiteral("8"));
        QVERIFY(f.visible<QWidget>("orderLoading"));
        gate->open();
        QTRY_COMPARE(chipText(f), QStringLiteral("Pending"));
        QCOMPARE(f.orderRepo.detailCalls, (QList<qint64>{7, 8}));
        // Only the order is fetched again; the free carriers are not.
        QCOMPARE(f.carrierRepo.calls, QStringList{"fetchFreeEmployees"});
    }

    void dialogContentFollowsTheCarrierState() {
        Fixture f;
        // The first carrier fetch fails, but only once the test opens its gate, so the dialog can
        // be seen loading first.
        auto loading = f.carrierRepo.freeEmployees.failLater(QStringLiteral("No connection"));
        f.openLoaded(makeOrder(7));
        CarrierAssignmentDialog* dialog = f.openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("Choose a carrier"));
        QVERIFY(dialog->findChild<QWidget*>("carriersLoading"));
        loading->open();
        QTRY_VERIFY(dialog->findChild<QWidget*>("carriersError"));
        // Retry, then an empty answer, then the refresh of the empty view.
        f.carrierRepo.freeEmployees.answer({});
        dialog->findChild<QWidget*>("carriersError")->findChild<QAbstractButton*>()->click();
        QTRY_VERIFY(dialog->findChild<QWidget*>("noFreeCarriers"));
        bool describes = false;
        for (QLabel* label : dialog->findChild<QWidget*>("noFreeCarriers")->findChildren<QLabel*>())
            describes = describes || label->text() == QStringLiteral("No carrier is free right now");
        QVERIFY(describes);
        dialog->findChild<QWidget*>("noFreeCarriers")->findChild<QAbstractButton*>()->click();
        QTRY_COMPARE(f.rows().size(), 3);
        // Three fetches: the failed first one, the retry that got an empty list, and the refresh
        // that fell back to the three carriers.
        QCOMPARE(f.carrierRepo.calls.size(), 3);
        QCOMPARE(f.rows().at(1)->findChild<QLabel*>("carrierName")->text(), QStringLiteral("Sayed Noori"));
        // The card grew to hold the list.
        QTRY_VERIFY(f.wholeListShows());
        // No progress bar until a carrier is picked.
        QVERIFY(!dialog->findChild<QProgressBar*>("assignProgress"));
        dialog->cancelButton()->click();
        QTRY_VERIFY(!f.dialog());
    }

    // A carrier's name starts beside the picture in either direction, a name in Latin letters in
    // a Dari dialog too (a label would otherwise follow the text's own direction).
    void carrierNameStartsBesideThePicture_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Dari") << testsupport::kFaAf;
        QTest::newRow("English") << testsupport::kEnUs;
    }
    void carrierNameStartsBesideThePicture() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f;
        f.openLoaded(makeOrder(7));
        QVERIFY(f.openDialog());
        QTRY_COMPARE(f.rows().size(), 3);
        auto* name = f.rows().first()->findChild<QLabel*>("carrierName");
        QVERIFY(name);
        // Where the name's ink lies in its label.
        const QImage drawn = name->grab().toImage();
        int first = drawn.width();
        int last = -1;
        for (int x = 0; x < drawn.width(); ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (qAlpha(drawn.pixel(x, y)) > 128 && qGray(drawn.pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        QVERIFY(last >= 0);
        // In Dari the ink must start in the label's right half, in English it must end in its left
        // half.
        if (locale == testsupport::kFaAf)
            QVERIFY2(first > drawn.width() / 2, qPrintable(QString::number(first)));
        else
            QVERIFY2(last < drawn.width() / 2, qPrintable(QString::number(last)));
    }

    void assignmentRunsThenCloses_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chip");
        QTest::newRow("handed over") << ""
                                     << "The order is on its way with the carrier"
                                     << "On the way";
        QTest::newRow("refused") << "Carrier is busy"
                                 << "Carrier is busy"
                                 << "Preparing";
    }
    void assignmentRunsThenCloses() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        QFETCH(QString, chip);
        Fixture f;
        f.openLoaded(makeOrder(7));
        CarrierAssignmentDialog* dialog = f.openDialog();
        QTRY_COMPARE(f.rows().size(), 3);
        // The outcome is held behind a gate, so the state while the assignment runs can be
        // inspected.
        auto gate = failure.isEmpty() ? f.orderRepo.assignments.answerLater(true)
                                      : f.orderRepo.assignments.failLater(failure);
        f.rows().at(1)->click();
        QCoreApplication::processEvents(); // the rebuilt rows show
        // Row 1 assigns carrier 42 to order 7.
        QCOMPARE(f.orderRepo.assignCalls, (QList<std::pair<qint64, qint64>>{{7, 42}}));
        // While it runs: nothing can be tapped and the bar shows.
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(dialog->findChild<QProgressBar*>("assignProgress"));
        QCOMPARE(f.rows().size(), 3);
        for (QAbstractButton* row : f.rows())
            QVERIFY(!row->isEnabled());
        // A tap on a disabled row must not start a second assignment.
        f.rows().at(0)->click();
        QCOMPARE(f.orderRepo.assignCalls.size(), 1);
        gate->open();
        // Once released, the dialog closes whether the assignment succeeded or was refused.
        QTRY_VERIFY(!f.dialog());
        QCOMPARE(f.snackBar(), message);
        QTRY_COMPARE(chipText(f), chip);
        // The pack action stays offered only after a refusal; a success moves the order on its way
        // and removes it.
        QCOMPARE(f.action("packAndAssign") != nullptr, failure.isEmpty() ? false : true);
    }

    void earlierOutcomeNeverClosesTheDialog_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("earlier success") << "";
        QTest::newRow("earlier failure") << "Carrier is busy";
    }
    void earlierOutcomeNeverClosesTheDialog() {
        QFETCH(QString, failure);
        Fixture f;
        f.openLoaded(makeOrder(7));
        // An assignment made before the dialog opens leaves its outcome in the holder.
        if (failure.isEmpty())
            f.orderRepo.assignments.answer(true);
        else
            f.orderRepo.assignments.fail(failure);
        // Made for order 99 with carrier 41, so its outcome stays in the holder but belongs to no
        // dialog.
        testsupport::await(f.orders().assignOrderToCarrier(99, 41));
        QVERIFY(f.orders().state().carrierStatus != OrderStatusRequest::updateInProgress);
        // Hides the earlier outcome's snack bar, so the empty check below concerns only what
        // follows.
        kit::ScaffoldMessenger::of(&f.window)->hideCurrentSnackBar();
        CarrierAssignmentDialog* dialog = f.openDialog();
        QTRY_COMPARE(f.rows().size(), 3);
        // A new order arriving republishes the old outcome.
        const nlohmann::json order = {
            {"id", 120}, {"customer_name", "Other"}, {"status", "waiting"}, {"total_price", 100.0}};
        const nlohmann::json message = {{"type", "NEW_ORDER"}, {"data", order}};
        // The fake socket delivers a new-order message, which the holder counts.
        f.socket->deliver(message);
        QCOMPARE(f.orders().state().newOrderCount, 1);
        QCoreApplication::processEvents();
        // The same dialog is still up: the republished outcome is not taken as this dialog's own.
        QCOMPARE(f.dialog(), dialog);
        QVERIFY(f.snackBar().isEmpty());
        QVERIFY(dialog->cancelButton()->isEnabled());
        // Its own assignment still closes it.
        f.rows().at(0)->click();
        QTRY_VERIFY(!f.dialog());
        // The success message comes from this dialog's own assignment, not from the earlier one.
        QCOMPARE(f.snackBar(), QStringLiteral("The order is on its way with the carrier"));
    }

    void screenshots_data() {
        testsupport::addShotRows({{"English", testsupport::kEnUs, 0, "order_details_en"},
                                  {"Dari", testsupport::kFaAf, 0, "order_details_fa"}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, name);
        useLanguage(locale);
        // A taller window so the whole unpaid order shows in the shot.
        Fixture f(1000, 1100);
        Order order = makeOrder(1024);
        order.paid = false;
        f.openLoaded(order);
        QVERIFY(f.visible<QWidget>("orderHeader"));
        testsupport::saveScreenshot(&f.window, name);
        // The dialog shot is taken only for English, under the fixed name "order_assign_dialog".
        if (locale.languageCode == QStringLiteral("en")) {
            QVERIFY(f.openDialog());
            QTRY_COMPARE(f.rows().size(), 3);
            // A held answer is queued before the tap, so the assignment goes through the gated
            // fake.
            f.orderRepo.assignments.answerLater(true);
            f.rows().at(0)->click();
            QTRY_VERIFY(f.wholeListShows());
            testsupport::saveScreenshot(&f.window, QStringLiteral("order_assign_dialog"));
        }
    }
};

QTEST_MAIN(TestScreenOrder)
#include "test_screen_order.moc"
