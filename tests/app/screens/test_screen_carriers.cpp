#include "support/app_locales.h"
#include "support/await.h"
#include "support/drawn_text.h"
#include "support/fake_channels.h"
#include "support/fake_service_process.h"
#include "support/screen_probe.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/signed_in_session.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_employee_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <presentation/components/carrier/carrier_card.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/carriers/screen_add_carrier.h>
#include <presentation/screens/carriers/screen_carriers.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/url_launcher.h>

#include <kit/core/l10n/localization.h>
#include <kit/core/support/phone_number.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/phone_input.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace std::chrono_literals;
using namespace orvane;

namespace {

// Service paths the screens call; requestsTo and the service's fail and delay controls match these
// exact strings, trailing slash included.
const QString kManage = QStringLiteral("/api/vendor/manage-carriers/");
const QString kAdd = QStringLiteral("/api/vendor/add-carrier/");
const QString kSearch = QStringLiteral("/api/vendor/manage-carriers/search-carrier/");

// Builds the path of a per-carrier switch, for example flipPath(31, "enable-disable-carrier")
// gives "/api/vendor/manage-carriers/31/enable-disable-carrier/".
QString flipPath(qint64 id, const char* action) {
    return kManage + QString::number(id) + QLatin1Char('/') + QLatin1String(action) + QLatin1Char('/');
}

// The carriers page and the add-carrier page over the real repository and the stand-in service,
// in a window with a router that stacks the second page on the first, as the app's frame does.
struct Fixture {
    // Records calls made on platform channels and holds the canned answers for them;
    // mapOfACarrierWithoutPosition reads its call list.
    testsupport::FakeChannels channels;
    // Members are destroyed in reverse order, so the window and the widgets it owns go first, and
    // the router, repository and session outlive them; the cubit factory below reaches the
    // repository through this.
    std::unique_ptr<RestSession> session;
    std::unique_ptr<RepoEmployeeImpl> repo;
    std::unique_ptr<kit::Router> router;
    QWidget window;
    // Owned by window through the layout and its parent, so it is never deleted here.
    kit::RouterView* view = nullptr;

    // Every test waits on the fixture's own state after construction, because the first list load
    // is asynchronous.
    Fixture(testsupport::FakeServiceProcess& service, int width, int height) {
        session = testsupport::signedInSession(service);
        repo = std::make_unique<RepoEmployeeImpl>(session->client(), LoggerService::instance());
        // The cubit is provided on the window, so both pages and kit::lookup in cubit() find the
        // same instance.
        kit::provide<EmployeeCubit>(&window,
                                    [this](QWidget*) { return std::make_unique<EmployeeCubit>(*repo); });
        // Answers the URL launcher's "launch" call with true, so opening a map for a carrier with
        // a position succeeds without a real browser.
        channels.answer(UrlLauncher::kChannel, QStringLiteral("launch"), true);
        kit::RouterConfig config;
        config.initialLocation = QStringLiteral("/carriers");
        config.routes.push_back(
            kit::RouteSpec::page(QStringLiteral("/carriers"), QStringLiteral("carriers"),
                                 kit::PageView{[](const kit::RouteMatch&, QWidget* parent) -> QWidget* {
                                     return new ScreenCarriers(parent);
                                 }}));
        config.routes.push_back(
            kit::RouteSpec::page(QStringLiteral("/add-carrier"), QStringLiteral("add_carrier"),
                                 kit::PageView{[](const kit::RouteMatch&, QWidget* parent) -> QWidget* {
                                     return new ScreenAddCarrier(parent);
                                 }}));
        // The router takes the config by move, so config must not be used after this line.
        router = std::make_unique<kit::Router>(std::move(config));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        view = new kit::RouterView(*router, nullptr, &window);
        column->addWidget(view);
        window.resize(width, height);
        window.show();
        // One event turn lets the window lay out and the first page be built before the test
        // starts waiting.
        QCoreApplication::processEvents();
    }
    EmployeeCubit& cubit() { return kit::lookup<EmployeeCubit>(&window); }
    ScreenCarriers* carriers() const { return window.findChild<ScreenCarriers*>(); }
    // Several add-carrier pages may exist as children, so only the one visible in the window
    // counts; nullptr means the list page is on top, which addsACarrier checks after going back.
    ScreenAddCarrier* addPage() const {
        for (auto* page : window.findChildren<ScreenAddCarrier*>())
            if (page->isVisibleTo(&window))
                return page;
        return nullptr;
    }
    // Returns the first widget of type T with that object name, searched under `under` or the
    // whole window, that is visible in the window; nullptr when none is, which lets tests assert a
    // widget is hidden. The const_cast is only needed because the method is const.
    template <typename T> T* visible(const QString& name, QWidget* under = nullptr) const {
        QWidget* root = under ? under : const_cast<QWidget*>(&window);
        for (T* widget : root->findChildren<T*>(name))
            if (widget->isVisibleTo(&window))
                return widget;
        return nullptr;
    }
    // Keeps only cards visible in the window, so stale or hidden cards never count in names or
    // sizes; an absent list page gives an empty list.
    QList<CarrierCard*> cards() const {
        QList<CarrierCard*> shown;
        if (ScreenCarriers* screen = carriers())
            for (CarrierCard* card : screen->cards())
                if (card->isVisibleTo(&window))
                    shown << card;
        return shown;
    }
    // nullptr when no shown card has that id, as after a delete or while a reload is rebuilding
    // the cards.
    CarrierCard* card(qint64 id) const {
        for (CarrierCard* c : cards())
            if (c->employee().id == id)
                return c;
        return nullptr;
    }
    QStringList cardNames() const {
        QStringList names;
        for (CarrierCard* c : cards())
            names << c->employee().name;
        return names;
    }
    // Requires at least one card as well as the loaded state, so an empty list never counts as
    // loaded; the empty-list tests wait for "carriersEmpty" instead.
    bool listLoaded() { return cubit().state().request == EmployeeRequest::loaded && !cards().isEmpty(); }
    // nullptr when no modal is open, which tests use to wait until a dialog has closed.
    kit::ModalOverlay* layer() const { return kit::ModalOverlay::topmostOver(const_cast<QWidget*>(&window)); }
    // Looks only inside the topmost modal, so a button with the same name on a page beneath is
    // never returned; nullptr when no dialog is open.
    QAbstractButton* dialogButton(const char* name) const {
        kit::ModalOverlay* top = layer();
        return top && top->content() ? top->content()->findChild<QAbstractButton*>(QLatin1String(name))
                                     : nullptr;
    }
    QString dialogText(const char* name) const {
        kit::ModalOverlay* top = layer();
        auto* label =
            top && top->content() ? top->content()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QString();
    }
    // Empty when no snack bar is showing, so an empty result means no message was raised.
    QString snackBar() const {
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(const_cast<QWidget*>(&window));
        return messenger && messenger->current() ? messenger->current()->message() : QString();
    }
    // Called between messages so that the next QTRY_COMPARE waits for a new snack bar; without it,
    // two equal messages in a row would pass on the first one.
    void hideSnackBar() {
        if (auto* messenger = kit::ScaffoldMessenger::of(&window))
            messenger->hideCurrentSnackBar();
    }
    // Reads the "countValue" label inside the named count box; empty when either widget is
    // missing.
    QString count(const char* card) const {
        auto* box = window.findChild<QWidget*>(QLatin1String(card));
        auto* value = box ? box->findChild<QLabel*>(QStringLiteral("countValue")) : nullptr;
        return value ? value->text() : QString();
    }
    // Needs the add-carrier page on screen, because addPage() must not be null. Clearing first and
    // then setting the whole text replaces any earlier number. The event turn lets the page react
    // to the change, for example by hiding a carrier already found.
    void typePhone(const QString& national) {
        auto* edit = addPage()->findChild<kit::PhoneInput*>()->edit();
        edit->clear();
        edit->setText(national);
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestScreenCarriers : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::FakeServiceProcess service;

    // Uses the service's fail control with status 200 and a body to hand the list path a chosen
    // answer, so a test can show carriers other than the defaults.
    void answerListOnce(const QJsonObject& body) {
        service.control("fail", QJsonObject{{"status", 200}, {"path", kManage}, {"body", body}});
    }
    // Counts the requests the service logged for that method and exact path; tests compare it with
    // a count taken earlier or with 0.
    int requestsTo(const QString& method, const QString& path) const {
        return testsupport::ScreenProbe::requests(service, method, path);
    }
    // Scans the whole log and keeps the last matching request, so the result is the most recent
    // body sent to that path. A body logged as a JSON string is parsed; no match gives an empty
    // object.
    QJsonObject lastBodyTo(const QString& path) const {
        QJsonObject body;
        for (const auto& line : service.requests())
            if (line["path"].toString() == path) {
                const QJsonValue value = line["body"];
                body = value.isObject() ? value.toObject()
                                        : QJsonDocument::fromJson(value.toString().toUtf8()).object();
            }
        return body;
    }

private slots:
    // Fonts are started once for the whole run so that drawn-text and ink checks measure the same
    // glyphs.
    void initTestCase() {
        startWithFonts(service);
        useLanguage(testsupport::kEnUs);
    }
    // Every test starts in US English with a fresh service; tests that need another language
    // switch before building their fixture.
    void init() {
        useLanguage(testsupport::kEnUs);
        service.control("reset");
        service.markLog();
    }

    // Checks the default service data: three carriers with ids 31, 32 and 33, one free and one
    // busy, and id 33 inactive.
    void loadsCountsAndCards() {
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        QCOMPARE(f.cardNames(), (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak"}));
        QCOMPARE(f.count("freeCount"), QStringLiteral("1"));
        QCOMPARE(f.count("busyCount"), QStringLiteral("1"));
        QVERIFY(!f.visible<QWidget>("carriersEmpty"));
        // The inactive carrier: grey chip and the pause mark.
        auto* chip = f.card(33)->findChild<StatusChip*>("statusChip");
        QCOMPARE(chip->text(), AppStrings::carrierInactive());
        QCOMPARE(chip->color(), QColor(0x9E, 0x9E, 0x9E));
        QCOMPARE(f.card(31)->findChild<StatusChip*>("trackingChip")->text(), AppStrings::liveTrackingOn());
        QCOMPARE(f.card(32)->findChild<StatusChip*>("trackingChip")->text(), AppStrings::liveTrackingOff());
        // Two cards side by side at this width, one above the other at 500.
        QTRY_COMPARE(f.card(31)->y(), f.card(32)->y());
        f.window.resize(500, 800);
        QTRY_VERIFY(f.card(32)->y() > f.card(31)->y());
    }

    // The count stands under its card's title, on the side the text reads from, in every language.
    void countStandsUnderItsTitle_data() {
        // Runs the alignment check once per language, including the two right-to-left ones.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
        QTest::newRow("ps") << testsupport::kPsAf;
    }
    void countStandsUnderItsTitle() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        // In a right-to-left language the reading side is the right, so the last ink column is
        // where text starts.
        const bool rightToLeft = locale.isRightToLeft();
        const std::pair<const char*, QString> cards[] = {{"freeCount", AppStrings::carriersStatusFree()},
                                                         {"busyCount", AppStrings::carriersStatusBusy()}};
        for (const auto& [name, titleText] : cards) {
            auto* card = f.window.findChild<QWidget*>(QLatin1String(name));
            QVERIFY(card);
            auto* count = card->findChild<QLabel*>(QStringLiteral("countValue"));
            // The title is found by its text because only the count label carries an object name.
            QLabel* title = nullptr;
            for (auto* label : card->findChildren<QLabel*>())
                if (label->text() == titleText)
                    title = label;
            QVERIFY(count && title);
            // Where the ink starts on the reading side, in the window.
            const auto start = [&f, rightToLeft](QLabel* label) {
                // Columns of the label that hold drawn ink; an empty list means nothing was drawn,
                // reported as -1 so the check below fails with the box's name.
                const QList<int> ink = testsupport::inkColumns(label);
                if (ink.isEmpty())
                    return -1;
                // Maps the starting ink column into window coordinates so labels in different
                // parents can be compared.
                return label->mapTo(&f.window, QPoint(rightToLeft ? ink.last() : ink.first(), 0)).x();
            };
            const int countStart = start(count);
            const int titleStart = start(title);
            QVERIFY2(countStart >= 0 && titleStart >= 0, name);
            // Allows up to 6 px between the two starts for glyph side bearings; for example starts
            // at 412 and 409 pass, at 412 and 400 fail.
            QVERIFY2(std::abs(countStart - titleStart) <= 6,
                     qPrintable(QStringLiteral("%1: count from x %2, title from x %3")
                                    .arg(QLatin1String(name))
                                    .arg(countStart)
                                    .arg(titleStart)));
        }
    }

    // Each question names the carrier and the step; only a confirmed one sends the switch, and the
    // list reloads after it.
    void switchesAfterConfirming_data() {
        // Each row names the card, the control tapped on it, the switch path expected, the confirm
        // label, the question and the chip text after the reload.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("control");   // what is tapped
        QTest::addColumn<QString>("action");    // the switch's path
        QTest::addColumn<QString>("confirm");   // the confirm label
        QTest::addColumn<QString>("message");   // the question
        QTest::addColumn<QString>("chipAfter"); // the tapped chip's text after the reload
        QTest::newRow("deactivate by the chip")
            << qint64(31) << "statusChip"
            << "enable-disable-carrier"
            << "Deactivate"
            << "Deactivate Rahim Ahmadi? The carrier will get no new orders."
            << "Inactive";
        QTest::newRow("activate by the mark") << qint64(33) << "statusMark"
                                              << "enable-disable-carrier"
                                              << "Activate"
                                              << "Activate Nasir Wardak? The carrier can take orders again."
                                              << "Active";
        QTest::newRow("tracking off") << qint64(31) << "trackingChip"
                                      << "enable-disable-livetracking"
                                      << "Turn off"
                                      << "Turn off live tracking for Rahim Ahmadi?"
                                      << "Live tracking off";
        QTest::newRow("tracking on") << qint64(32) << "trackingChip"
                                     << "enable-disable-livetracking"
                                     << "Turn on"
                                     << "Turn on live tracking for Sayed Jawad?"
                                     << "Live tracking on";
    }
    void switchesAfterConfirming() {
        QFETCH(qint64, id);
        QFETCH(QString, control);
        QFETCH(QString, action);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, chipAfter);
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        // Re-finds the card on each tap, because a reload rebuilds the cards and a pointer kept
        // from earlier could be stale.
        const auto tap = [&] { f.card(id)->findChild<QAbstractButton*>(control)->click(); };

        tap();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        QCOMPARE(f.dialogText("dialogTitle"), AppStrings::carriersStatusToggleTitle());
        QCOMPARE(f.dialogText("dialogMessage"), message);
        QCOMPARE(f.dialogButton("confirmButton")->text(), confirm);
        // Cancel closes the dialog; the switch request is counted only after the outside-tap case
        // below.
        f.dialogButton("cancelButton")->click();
        QTRY_VERIFY(!f.layer());
        // Dismissed by a tap outside: nothing either.
        tap();
        QTRY_VERIFY(f.layer());
        // A click at (3, 3) of the overlay falls outside the dialog's content.
        QTest::mouseClick(f.layer(), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!f.layer());
        // One more event turn gives any request a wrongly confirmed switch would send the chance
        // to reach the log before it is counted.
        QCoreApplication::processEvents();
        QCOMPARE(requestsTo("GET", flipPath(id, qPrintable(action))), 0);

        // Taken just before confirming, so only the reload that follows the switch is counted.
        const int listsBefore = requestsTo("GET", kManage);
        tap();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        f.dialogButton("confirmButton")->click();
        // Exactly one switch request is expected, which also proves the two dismissed dialogs sent
        // none.
        QTRY_COMPARE(requestsTo("GET", flipPath(id, qPrintable(action))), 1);
        QTRY_COMPARE(requestsTo("GET", kManage), listsBefore + 1);
        // The card may be missing for a moment while the reload rebuilds the list, hence the empty
        // fallback. For the pause mark the chip shown on the card is read, since the mark is what
        // was tapped.
        QTRY_COMPARE(f.card(id)
                         ? f.card(id)
                               ->findChild<QAbstractButton*>(control == "statusMark" ? "statusChip" : control)
                               ->text()
                         : QString(),
                     chipAfter);
        // A successful switch raises no snack bar.
        QVERIFY(f.snackBar().isEmpty());
    }

    // Rows cover one "{}" marker, two markers where only the first is filled, and none where the
    // text comes back unchanged.
    void nameInTheQuestion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one mark") << "Deactivate {}?"
                                  << "Deactivate Rahim?";
        QTest::newRow("two marks: the first only") << "{} and {}"
                                                   << "Rahim and {}";
        QTest::newRow("none") << "Deactivate?"
                              << "Deactivate?";
    }
    void nameInTheQuestion() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(ScreenCarriers::withName(text, QStringLiteral("Rahim")), shown);
    }

    // A name inside a question keeps the question's direction: in Dari and Pashto it reads from the
    // right whatever letters the name has, and an isolate in the name moves none of the app's words.
    // By where the words are drawn: the app's words before the name come before it, those after it
    // after it, and the sentence starts at the right.
    void questionReadsInTheAppsDirection_data() {
        // Rows vary the name (plain Latin or carrying Unicode isolate controls), the control whose
        // question is checked and the right-to-left language.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Latin name first, Dari") << "Wahid Noori"
                                                << "statusMark" << testsupport::kFaAf;
        QTest::newRow("Latin name first, Pashto") << "Wahid Noori"
                                                  << "statusMark" << testsupport::kPsAf;
        QTest::newRow("Latin name inside, Dari") << "Wahid Noori"
                                                 << "deleteButton" << testsupport::kFaAf;
        QTest::newRow("isolate opening the name, Dari") << "\u2066Wahid Noori"
                                                        << "deleteButton" << testsupport::kFaAf;
        QTest::newRow("matched isolate, Pashto") << "\u2067Wahid\u2069 Noori"
                                                 << "deleteButton" << testsupport::kPsAf;
        QTest::newRow("isolate, name first, Dari") << "Wahid \u2068Noori"
                                                   << "statusMark" << testsupport::kFaAf;
    }
    void questionReadsInTheAppsDirection() {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        // A single inactive carrier, id 35, whose name is the row's name, so the question shown is
        // built from exactly that text.
        QJsonObject carrier{{"id", 35},           {"is_active", false}, {"is_online", false},
                            {"vendor", 11},       {"user", 45},         {"image", ""},
                            {"phone_number", ""}, {"name", name},       {"last_location", QJsonValue()}};
        answerListOnce(
            QJsonObject{{"busy_carriers", 0}, {"free_carriers", 0}, {"carriers", QJsonArray{carrier}}});
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        f.card(35)->findChild<QAbstractButton*>(control)->click();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        QCoreApplication::processEvents();
        auto* message = f.layer()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"));
        QVERIFY(message);
        // Builds the template with the "{}" marker left in place: the delete message is given "{}"
        // as the name, and the activate message already carries it.
        const QString pattern = control == QLatin1String("deleteButton")
                                    ? AppStrings::carriersDeleteMessage(QStringLiteral("{}"))
                                    : AppStrings::carriersStatusToggleActivateMessage();
        const qsizetype mark = pattern.indexOf(QLatin1String("{}"));
        QVERIFY(mark >= 0);
        // The longest app word on each side of the name, and the sentence's first word.
        const auto longest = [](const QString& part) {
            QString found;
            for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (word.size() > found.size())
                    found = word;
            return found;
        };
        const QString before = longest(pattern.left(mark));
        // Skips the two characters of the marker; either side may be empty when the name opens or
        // closes the sentence, and that side's check is then skipped.
        const QString after = longest(pattern.mid(mark + 2));
        // The text runs as laid out in the label; seen renders them for the failure message.
        const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(message);
        const QString seen = testsupport::describeRuns(runs);
        const auto wahid = testsupport::drawnWord(runs, QStringLiteral("Wahid"));
        const auto noori = testsupport::drawnWord(runs, QStringLiteral("Noori"));
        QVERIFY2(wahid && noori, qPrintable(seen));
        // The name reads left to right inside the sentence, unless its two words fall on different
        // lines, which the baseline comparison allows.
        QVERIFY2(testsupport::readBefore(*wahid, *noori, Qt::LeftToRight) ||
                     wahid->baseline != noori->baseline,
                 qPrintable(seen)); // the name keeps its own order
        if (!after.isEmpty()) {
            const auto word = testsupport::drawnWord(runs, after);
            QVERIFY2(word, qPrintable(after + QStringLiteral(": ") + seen));
            // In the right-to-left sentence the app's word after the name must read after the
            // name's last word.
            QVERIFY2(testsupport::readBefore(*noori, *word, Qt::RightToLeft),
                     qPrintable(after + QStringLiteral(": ") + seen));
        }
        if (!before.isEmpty()) {
            const auto word = testsupport::drawnWord(runs, before);
            QVERIFY2(word, qPrintable(before + QStringLiteral(": ") + seen));
            QVERIFY2(testsupport::readBefore(*word, *wahid, Qt::RightToLeft),
                     qPrintable(before + QStringLiteral(": ") + seen));
        }
        // The first line starts at the right: what is drawn there reaches the label's right edge.
        qreal rightmost = 0;
        for (const testsupport::DrawnRun& run : runs)
            rightmost = qMax(rightmost, run.baseline.x() + run.width);
        QVERIFY2(rightmost > message->width() - message->fontMetrics().averageCharWidth() * 2,
                 qPrintable(QString::number(message->width()) + QStringLiteral(": ") + seen));
        // Closing the dialog lets the fixture be torn down with no modal open.
        f.dialogButton("cancelButton")->click();
        QTRY_VERIFY(!f.layer());
    }

    // A carrier without an active flag counts as inactive: grey chip, pause mark, the activate question.
    void carrierWithoutActiveFlag() {
        // Raw JSON is used so that is_active can be a JSON null, which a QJsonObject literal in
        // this file would not express as directly.
        answerListOnce(QJsonDocument::fromJson(R"({"busy_carriers": 0, "free_carriers": 0, "carriers": [
            {"id": 35, "is_active": null, "is_online": false, "last_location": null, "vendor": 11, "user": 45,
             "image": "", "phone_number": "", "name": "Wahid Noori"}]})")
                           .object());
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        // A null flag leaves the optional empty rather than false, and the card still treats it as
        // inactive.
        QVERIFY(!f.card(35)->employee().isActive.has_value());
        QCOMPARE(f.card(35)->findChild<StatusChip*>("statusChip")->text(), AppStrings::carrierInactive());
        // An empty phone number shows the no-phone text on the card.
        QCOMPARE(f.card(35)->findChild<QLabel*>("carrierPhone")->text(), AppStrings::carrierNoPhone());
        f.card(35)->findChild<QAbstractButton*>("statusMark")->click();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        QCOMPARE(f.dialogButton("confirmButton")->text(), AppStrings::carriersStatusToggleActivateConfirm());
        QCOMPARE(f.dialogText("dialogMessage"),
                 QStringLiteral("Activate Wahid Noori? The carrier can take orders again."));
        f.dialogButton("cancelButton")->click();
        QTRY_VERIFY(!f.layer());
    }

    // Deletes carrier 32, the default data's busy one, as the busy count falling from 1 to 0 after
    // the reload shows.
    void deletesAfterConfirming() {
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        f.card(32)->findChild<QAbstractButton*>("deleteButton")->click();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        QCOMPARE(f.dialogText("dialogTitle"), AppStrings::carriersDeleteTitle());
        QCOMPARE(f.dialogText("dialogMessage"), AppStrings::carriersDeleteMessage("Sayed Jawad"));
        QCOMPARE(f.dialogButton("confirmButton")->text(), AppStrings::carriersDeleteConfirm());
        f.dialogButton("confirmButton")->click();
        // The delete goes to the carrier's own path under the manage path,
        // "/api/vendor/manage-carriers/32/".
        QTRY_COMPARE(requestsTo("DELETE", kManage + "32/"), 1);
        // Waits for the reload, since the card list is rebuilt only once the list comes back.
        QTRY_COMPARE(f.cardNames(), (QStringList{"Rahim Ahmadi", "Nasir Wardak"}));
        QCOMPARE(f.count("busyCount"), QStringLiteral("0"));
    }

    // A failed switch or removal shows the holder's message and keeps the list as it was.
    void failedChangeShowsItsError_data() {
        // Rows pair the control on carrier 31's card with the path its confirmed action calls.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::newRow("switch") << "statusChip" << flipPath(31, "enable-disable-carrier");
        QTest::newRow("tracking") << "trackingChip" << flipPath(31, "enable-disable-livetracking");
        QTest::newRow("removal") << "deleteButton" << kManage + "31/";
    }
    void failedChangeShowsItsError() {
        QFETCH(QString, control);
        QFETCH(QString, path);
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        // The failure is injected only after the first load, so the list is on screen before the
        // change fails.
        service.control("fail", QJsonObject{{"status", 500}, {"path", path}});
        f.card(31)->findChild<QAbstractButton*>(control)->click();
        QTRY_VERIFY(f.dialogButton("confirmButton"));
        f.dialogButton("confirmButton")->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::errorGenericPleaseTryAgain());
        // The failure leaves the cubit in its error state while the cards already drawn stay.
        QCOMPARE(f.cubit().state().request, EmployeeRequest::error);
        QCOMPARE(f.cardNames(), (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak"}));
    }

    // A failed reload of a list already shown passes silently; a failed first load shows the error
    // view, whose retry loads again.
    void errorViewAndRetry() {
        // Set before the fixture exists, so the very first list load fails and the error view
        // shows instead of cards.
        service.control("fail", QJsonObject{{"status", 500}, {"path", kManage}});
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.visible<QWidget>("carriersError"));
        // The retry is expected to load without a service reset in between, so the injected
        // failure has been used up by then.
        f.visible<QWidget>("carriersError")->findChild<QAbstractButton*>()->click();
        QTRY_VERIFY(f.listLoaded());
        service.control("fail", QJsonObject{{"status", 500}, {"path", kManage}});
        // A second failure, now with cards on screen, moves the cubit to error but keeps all three
        // cards and raises no snack bar.
        f.cubit().loadCarriers();
        QTRY_COMPARE(f.cubit().state().request, EmployeeRequest::error);
        QCOMPARE(f.cards().size(), 3);
        QVERIFY(f.snackBar().isEmpty());
    }

    void emptyListAndItsHeight() {
        // An empty carrier array with zero counts makes the page show its empty view.
        answerListOnce(QJsonObject{{"carriers", QJsonArray()}, {"busy_carriers", 0}, {"free_carriers", 0}});
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.visible<QWidget>("carriersEmpty"));
        // The empty view's height is clamped between 300 and 600: 250 rises to 300, 900 falls to
        // 600 and 420 stays 420.
        QCOMPARE(ScreenCarriers::emptyHeightFor(250), 300);
        QCOMPARE(ScreenCarriers::emptyHeightFor(900), 600);
        QCOMPARE(ScreenCarriers::emptyHeightFor(420), 420);
        // Its action opens the add-carrier page.
        f.visible<QWidget>("carriersEmpty")->findChild<QAbstractButton*>()->click();
        QTRY_COMPARE(f.router->location(), QStringLiteral("/add-carrier"));
    }

    // Card 33 has no position in the default data, so its map chip shows an error; card 31 has one
    // and calls the URL launcher.
    void mapOfACarrierWithoutPosition() {
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        f.card(33)->findChild<QAbstractButton*>("mapChip")->click();
        QTRY_COMPARE(f.snackBar(), kit::tr("error.map.coordinates_not_available"));
        // Hidden so a later snack bar on this window is not mistaken for the same one.
        f.hideSnackBar();
        f.card(31)->findChild<QAbstractButton*>("mapChip")->click();
        // Channel calls are logged as the channel name, a space and the method.
        QTRY_VERIFY(f.channels.calls.contains(UrlLauncher::kChannel + QStringLiteral(" launch")));
    }

    // A pull that gets no answer stops waiting after the limit; the reload itself goes on.
    void pullToRefreshGivesUpAfterTheLimit() {
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        ScreenCarriers* screen = f.carriers();
        // A 200 ms limit keeps the wait short while the list request is still held.
        screen->setRefreshLimit(200ms);
        // Held until released, so a stalled machine cannot let the answer in before the checks.
        service.control("delay", QJsonObject{{"ms", 120000}, {"path", kManage}});
        // Two upward wheel notches of 120 each on the list's viewport, which sits at its top after
        // the load, act as a pull.
        QWidget* viewport = screen->list()->viewport();
        for (int notch = 0; notch < 2; ++notch) {
            QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        // sendEvent runs synchronously, so the refresh has already started when the wheel events
        // return.
        QVERIFY(screen->refreshing());
        QVERIFY(f.visible<QWidget>("refreshSpinner"));
        // After the 200 ms limit the pull stops waiting and hides its spinner, while the cubit
        // stays loading and the page's overlay covers the list.
        QTRY_VERIFY(!screen->refreshing());
        QVERIFY(!f.visible<QWidget>("refreshSpinner"));
        QCOMPARE(f.cubit().state().request, EmployeeRequest::loading);
        QVERIFY(f.visible<QWidget>("carriersOverlay"));
        // Releases the one held list request; the count proves exactly one reload was sent.
        QCOMPARE(service.control("release").value("released").toInt(), 1);
        QTRY_COMPARE(f.cubit().state().request, EmployeeRequest::loaded);
    }

    // A refresh asked while the screen is not shown loads nothing and leaves no spinner. Back from
    // the add-carrier page the screen reloads once, also when it was hidden again before the turn
    // that reload starts on: then when it shows again.
    void refreshesOnlyWhileShown() {
        // The first half checks a refresh while hidden; the second checks the reload after coming
        // back from the add-carrier page.
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        ScreenCarriers* screen = f.carriers();
        const int lists = requestsTo("GET", kManage);
        auto* spinner = screen->findChild<QWidget*>("refreshSpinner");
        f.window.hide();
        // Shown by hand to check that a refresh ending while the screen is hidden still hides it.
        spinner->show(); // as a pull shows it
        // Waits for the refresh's future; nothing should load, so the state stays loaded and the
        // request count does not move.
        testsupport::await(screen->refresh());
        QVERIFY(!screen->refreshing());
        QVERIFY(spinner->isHidden());
        QCOMPARE(f.cubit().state().request, EmployeeRequest::loaded);
        QCOMPARE(requestsTo("GET", kManage), lists);

        f.window.show();
        f.visible<QPushButton>("addCarrierButton")->click();
        QTRY_VERIFY(f.addPage());
        // Pops back to the list while it is visible, then hides the window before the reload's
        // turn comes.
        f.router->pop();
        QVERIFY(screen->isVisible());
        f.window.hide();
        // Five event turns give any queued reload the chance to run; the state stays initial, as
        // the add page's reset left it.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(f.cubit().state().request, EmployeeRequest::initial); // the page's reset, no reload
        f.window.show();
        // Showing the window again runs the pending reload exactly once, as the single extra list
        // request shows.
        QTRY_VERIFY(f.listLoaded());
        QCOMPARE(f.cards().size(), 3);
        QCOMPARE(requestsTo("GET", kManage), lists + 1);
    }

    // The whole road: refused searches, the carrier found, the call, a wrong and a right code, and
    // back on the list with the new carrier (the page's reset never wipes the reloaded list).
    void addsACarrier() {
        // Walks the whole add-carrier flow in one fixture, since each step depends on the state
        // the previous one left.
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        f.visible<QPushButton>("addCarrierButton")->click();
        QTRY_VERIFY(f.addPage());
        ScreenAddCarrier* page = f.addPage();

        // Nothing typed: the screen says so and sends nothing.
        f.visible<QPushButton>("searchButton", page)->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::phoneErrorInvalid());
        f.hideSnackBar();
        // Only spaces yield no number, so the search is refused like an empty field.
        f.typePhone("   ");
        QCOMPARE(page->typedNumber(), QString());
        f.visible<QPushButton>("searchButton", page)->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::phoneErrorInvalid());
        f.hideSnackBar();
        QCOMPARE(requestsTo("GET", kSearch), 0);

        // The number is normalized to the country form with +93, with or without the leading zero.
        f.typePhone("0700000999"); // the trunk zero is not part of the international form
        QCOMPARE(page->typedNumber(), QStringLiteral("+93700000999"));
        // Service data answers this number as not found and 700000201 as already added; neither
        // shows a found card.
        f.typePhone("700000999");
        QCOMPARE(page->typedNumber(), QStringLiteral("+93700000999"));
        f.visible<QPushButton>("searchButton", page)->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::errorCarrierNotFound());
        f.hideSnackBar();
        f.typePhone("700000201");
        f.visible<QPushButton>("searchButton", page)->click();
        QTRY_COMPARE(f.snackBar(), AppStrings::errorCarrierAlreadyAdded());
        f.hideSnackBar();
        QVERIFY(!f.visible<QWidget>("foundCard", page));

        // Found, through the field's search key; the button reads "searching" meanwhile.
        service.control("delay", QJsonObject{{"ms", 300}, {"path", kSearch}});
        f.typePhone("700000204");
        // Return in the phone field starts the search just as the button does.
        QTest::keyClick(page->findChild<kit::PhoneInput*>()->edit(), Qt::Key_Return);
        QTRY_COMPARE(f.visible<QLabel>("searchLabel", page)->text(), AppStrings::carriersSearching());
        QVERIFY(!f.visible<QPushButton>("searchButton", page)->isEnabled());
        QTRY_VERIFY(f.visible<QWidget>("foundCard", page));
        QCOMPARE(f.visible<QLabel>("foundName", page)->text(), QStringLiteral("Farid Haidari"));
        QVERIFY(f.visible<QPushButton>("searchButton", page)->isEnabled());
        // Typing again hides the carrier found; searching again shows it.
        f.typePhone("70000020");
        QVERIFY(!f.visible<QWidget>("foundCard", page));
        f.typePhone("700000204");
        f.visible<QPushButton>("searchButton", page)->click();
        QTRY_VERIFY(f.visible<QWidget>("foundCard", page));

        // The call, then the code dialog, which a tap outside does not close.
        f.visible<QPushButton>("verifyButton", page)->click();
        QTRY_VERIFY(page->otpDialog());
        QCOMPARE(requestsTo("PATCH", kAdd), 1);
        QCOMPARE(lastBodyTo(kAdd)["phone_number"].toString(), QStringLiteral("+93700000204"));
        QVERIFY(f.dialogText("otpMessage").contains(QStringLiteral("+93700000204")));
        // A click outside the dialog must leave it open; the event turn lets any close take effect
        // before the check.
        QTest::mouseClick(f.layer(), Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        QVERIFY(page->otpDialog());

        // A wrong code: the service's refusal shows, the dialog stays with the code.
        kit::OtpBoxes* boxes = page->otpDialog()->boxes();
        // Setting six digits submits the code; the service refuses this one and the cubit reports
        // an error.
        boxes->setCode(QStringLiteral("111111"));
        QTRY_COMPARE(f.cubit().state().request, EmployeeRequest::error);
        QTRY_COMPARE(f.snackBar(), AppStrings::errorGenericPleaseTryAgain());
        f.hideSnackBar();
        QVERIFY(page->otpDialog());
        QCOMPARE(boxes->code(), QStringLiteral("111111"));

        // The right code, typed in Persian digits, goes in ASCII digits.
        service.control("delay", QJsonObject{{"ms", 300}, {"path", kAdd}});
        boxes->clear();
        boxes->setFocus();
        // Each digit is sent as its own key press with only text, as a keyboard in that script
        // would type it.
        for (const QChar digit : QString::fromUtf8("\u06F6\u06F5\u06F4\u06F3\u06F2\u06F1")) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(digit));
            QApplication::sendEvent(boxes, &press);
        }
        // Two POSTs to the add path: the refused code and this one.
        QTRY_COMPARE(requestsTo("POST", kAdd), 2);
        QCOMPARE(lastBodyTo(kAdd)["otp"].toString(), QStringLiteral("654321"));
        // While the check runs the boxes take nothing and cancel is off.
        QVERIFY(!boxes->inputEnabled());
        QVERIFY(!page->otpDialog()->cancelButton()->isEnabled());
        // Success returns the cubit to its initial state, closes the dialog, shows the success
        // message and hides the found card.
        QTRY_COMPARE(f.cubit().state().request, EmployeeRequest::initial);
        QTRY_VERIFY(!page->otpDialog());
        QCOMPARE(f.snackBar(), AppStrings::carrierAddedSuccessfully());
        QVERIFY(!f.visible<QWidget>("foundCard", page));

        // Back on the list: the page has reset the holder before the reload, which shows the new
        // carrier and stays.
        f.visible<QToolButton>("backButton", page)->click();
        QTRY_VERIFY(f.listLoaded());
        QTRY_VERIFY(!f.addPage());
        QCOMPARE(f.cardNames(),
                 (QStringList{"Rahim Ahmadi", "Sayed Jawad", "Nasir Wardak", "Farid Haidari"}));
        // Five more turns prove no late reset clears the reloaded list.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(f.cards().size(), 4);
        QCOMPARE(f.cubit().state().request, EmployeeRequest::loaded);
    }

    // Leaving the page puts the holder back to its initial state, also with a carrier found.
    void leavingResets() {
        Fixture f(service, 1280, 800);
        QTRY_VERIFY(f.listLoaded());
        f.visible<QPushButton>("addCarrierButton")->click();
        QTRY_VERIFY(f.addPage());
        // Searching a known number sets the cubit's selected carrier.
        f.typePhone("700000204");
        f.visible<QPushButton>("searchButton", f.addPage())->click();
        QTRY_VERIFY(f.cubit().state().selectedEmployee);
        // Hidden with its window is not closed.
        f.window.hide();
        f.window.show();
        QVERIFY(f.cubit().state().selectedEmployee);
        // Delays the reload after the pop, so the reset state can be checked before the list comes
        // back.
        service.control("delay", QJsonObject{{"ms", 300}, {"path", kManage}});
        // The pop resets the cubit synchronously: no selection, no carriers and default counts,
        // then the reload brings three cards back.
        f.router->pop();
        // Reset at once (no carriers, none found, counts 0), then the reload.
        QVERIFY(!f.cubit().state().selectedEmployee);
        QVERIFY(f.cubit().state().employees.isEmpty());
        QCOMPARE(f.cubit().state().employeeStatus, EmployeeStatus{});
        QTRY_VERIFY(f.listLoaded());
        QCOMPARE(f.cards().size(), 3);
    }

    // The carrier found, a Latin name and a number, starts where the card's title starts, in every
    // reading direction: a line's own direction must not pull it to the other edge.
    void foundCarrierLinesUpWithTheTitle_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
        QTest::newRow("ps") << testsupport::kPsAf;
    }
    void foundCarrierLinesUpWithTheTitle() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        // A narrow 500 px window, so both lines fit inside the found card while the title's edge
        // is measured.
        Fixture f(service, 500, 860);
        QTRY_VERIFY(f.listLoaded());
        f.router->push("/add-carrier");
        QTRY_VERIFY(f.addPage());
        f.typePhone("700000204");
        f.visible<QPushButton>("searchButton", f.addPage())->click();
        QWidget* found = nullptr;
        QTRY_VERIFY((found = f.visible<QWidget>("foundCard", f.addPage())));
        // Lets pending layouts settle so the grabbed image matches the final positions.
        testsupport::settleViews();
        // The window columns where a line's ink starts and ends.
        const QImage drawn = f.window.grab().toImage();
        // Scans columns left to right and, within each, rows top to bottom, counting a pixel as
        // ink when its grey level differs from the line's top-left pixel by more than 60. Returns
        // the first and last ink columns in window coordinates, or -1 for both when none are
        // found.
        const auto inkEdges = [&](const QWidget* line) {
            const QRect r(line->mapTo(&f.window, QPoint(0, 0)), line->size());
            const QRgb paper = drawn.pixel(r.topLeft());
            int first = -1;
            int last = -1;
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (qAbs(qGray(drawn.pixel(x, y)) - qGray(paper)) > 60) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
            return std::pair{first, last};
        };
        // Direct label children only; the first is taken as the card's title, and at least three
        // lines are expected.
        const QList<QLabel*> lines = found->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        QVERIFY(lines.size() >= 3);
        const bool rtl = locale.isRightToLeft();
        const auto [titleFirst, titleLast] = inkEdges(lines.first());
        QVERIFY(titleFirst >= 0);
        for (const char* name : {"foundName", "foundPhone"}) {
            const auto [first, last] = inkEdges(f.visible<QLabel>(name, f.addPage()));
            QVERIFY2(first >= 0, name);
            // Compares right edges in right-to-left languages and left edges otherwise, so a
            // positive offset means a line starts inside the title's start. Up to 4 px is allowed.
            const int offset = rtl ? titleLast - last : first - titleFirst;
            QVERIFY2(qAbs(offset) <= 4,
                     qPrintable(QStringLiteral("%1 starts %2 px from the title").arg(name).arg(offset)));
        }
    }

    void screenshots_data() {
        // One screenshot row for each pair of language and width, two of each.
        testsupport::addShotGrid({testsupport::kEnUs, testsupport::kFaAf}, {1280, 500});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        // The suffix joins the language code and width, so each grid row writes its own file
        // names.
        const QString suffix = QStringLiteral("_%1_%2").arg(locale.languageCode).arg(width);
        {
            Fixture f(service, width, 860);
            QTRY_VERIFY(f.listLoaded());
            QTest::qWait(50); // the pictures' layout settles
            testsupport::saveScreenshot(&f.window, QStringLiteral("carriers") + suffix);
            f.router->push("/add-carrier");
            QTRY_VERIFY(f.addPage());
            f.typePhone("700000204");
            f.visible<QPushButton>("searchButton", f.addPage())->click();
            QTRY_VERIFY(f.visible<QWidget>("foundCard", f.addPage()));
            f.visible<QPushButton>("verifyButton", f.addPage())->click();
            QTRY_VERIFY(f.addPage()->otpDialog());
            // Two digits only, so the picture shows a partly entered code.
            f.addPage()->otpDialog()->boxes()->setCode("65");
            QTest::qWait(250); // the digits' animation ends
            testsupport::saveScreenshot(&f.window, QStringLiteral("add_carrier_otp") + suffix);
        }
        // Resets the service and then answers with an empty list, so the last picture shows the
        // empty view.
        service.control("reset");
        answerListOnce(QJsonObject{{"carriers", QJsonArray()}, {"busy_carriers", 0}, {"free_carriers", 0}});
        Fixture f(service, width, 860);
        QTRY_VERIFY(f.visible<QWidget>("carriersEmpty"));
        testsupport::saveScreenshot(&f.window, QStringLiteral("carriers_empty") + suffix);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestScreenCarriers)
#include "test_screen_carriers.moc"
