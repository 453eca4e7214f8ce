/*
 * Drives the payout screen through its linked and unlinked pages against a signed-in test service,
 * checking the phone validator, the link and unlink dialogs, failures, right-to-left rendering of
 * account numbers, button styling, and screenshots. Each test builds a Fixture that resets the
 * shared service, builds a payout repository on its client and registers a PayoutCubit factory on
 * a window before the screen is opened. Tests then act through the probe, pressing named dialog
 * buttons, and wait with QTRY macros because loading, linking and unlinking finish asynchronously.
 * Request counts and injected responses on the two endpoint paths show what the screen actually
 * sent.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/drawn_contrast.h"
#include "support/drawn_text.h"
#include "support/screen_probe.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/sign_in_screens.h"
#include "support/signed_in_service.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_payout_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/components/app_elevated_button.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/pill_button.h>
#include <presentation/components/text_alignment.h>
#include <presentation/controllers/cubit/payout/payout_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/payout/screen_payout.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/outside_text.h>

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

using namespace orvane;

namespace {

// Link endpoint: the tests expect POST here when linking and inject responses on it, both to make
// a link fail and to seed the linked account.
const QString kAccount = QStringLiteral("/api/vendor/add-hesabpay-account/");
// Unlink endpoint: the tests expect a DELETE here and inject a 500 on it to make the unlink fail.
const QString kRemove = QStringLiteral("/api/vendor/delete-hesabpay-account/");

// A window with the payout holder over the stand-in's payout repository.
struct Fixture {
    // One service object owned by the test class and shared by every test, which is why the
    // constructor resets it first.
    testsupport::SignedInService& stand;
    // Declared before window, so it is destroyed after the window and everything parented to it;
    // the provider lambda below dereferences it.
    std::unique_ptr<RepoPayoutImpl> repository;
    QWidget window;
    // Declared after window so that it is built with the window's address; the modal, snackbar and
    // button lookups go through it.
    testsupport::ScreenProbe probe{&window};
    // Null until open(); owned by window through the Qt parent, so the fixture never deletes it
    // itself.
    ScreenPayout* screen = nullptr;

    // The width is the only size that varies between tests (500 or 900); the height is always 700.
    explicit Fixture(testsupport::SignedInService& service, int width = 900)
        : stand(service) {
        // Reset before the repository takes the service's client, so each test starts from the
        // same service state.
        stand.reset();
        repository = std::make_unique<RepoPayoutImpl>(stand.client(), LoggerService::instance());
        // Registers a factory rather than an instance; the lambda captures this and reads
        // repository only when the cubit is actually created.
        kit::provide<PayoutCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<PayoutCubit>(*repository); });
        // Parenting the layout to window installs it as window.layout(), which open() adds the
        // screen to.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(width, 700);
    }
    PayoutCubit& cubit() { return kit::lookup<PayoutCubit>(&window); }
    // Call once per fixture: it adds a fresh screen each time; processEvents lets the first show
    // and load start before the caller's QTRY waits.
    ScreenPayout* open() {
        screen = new ScreenPayout(&window);
        window.layout()->addWidget(screen);
        window.show();
        QCoreApplication::processEvents();
        return screen;
    }
    // isVisibleTo(&window) judges visibility relative to the window, and a missing page reads as
    // not shown rather than crashing.
    bool linkedShown() const {
        auto* page = window.findChild<QWidget*>("payoutLinked");
        return page && page->isVisibleTo(&window);
    }
    bool formShown() const {
        auto* page = window.findChild<QWidget*>("payoutNotLinked");
        return page && page->isVisibleTo(&window);
    }
    // Reaches the QLineEdit inside the AppTextField wrapper; it dereferences the lookup directly,
    // so call it only while the unlinked form exists.
    QLineEdit* field() const {
        return window.findChild<QWidget*>("payoutAccountField")->findChild<QLineEdit*>();
    }
    QWidget* modal() const { return probe.modal(); }
    QString modalText(const char* name) const { return probe.modalText(name); }
    bool press(const char* name) { return probe.press(name); }
    // Counts the requests recorded by the shared service for one method and path.
    int requests(const QString& method, const QString& path) const {
        return testsupport::ScreenProbe::requests(stand.service, method, path);
    }
    QString snackBar() const { return probe.snackBar(); }
    // Unlinks the stand-in's account through the screen, answering yes and ok.
    void unlink() {
        // Unlinking shows two dialogs in turn, the question and then the result; each QTRY waits
        // for the asynchronous step before the next press.
        window.findChild<QAbstractButton*>("payoutUnlinkButton")->click();
        QTRY_VERIFY(modal());
        QCOMPARE(modalText("dialogTitle"), AppStrings::payoutAskConfirmDisconnectTitle());
        QVERIFY(press("confirmButton"));
        QTRY_COMPARE(modalText("dialogTitle"), AppStrings::payoutConfirmDisconnectTitle());
        QVERIFY(press("okButton"));
        QTRY_VERIFY(formShown());
    }
};

} // namespace

// Each test slot builds its own Fixture, and the test class holds only the service they share.
class TestScreenPayout : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::SignedInService stand;

private slots:
    // Runs once before all slots.
    void initTestCase() { startWithFonts(stand); }
    // Runs before every slot, so English is the default; locale rows switch language again after
    // this.
    void init() { useLanguage(testsupport::kEnUs); }

    // An empty error means the validator must return nullopt. The valid rows are ten digits
    // starting 07 or nine starting 7, with spaces, a leading plus sign, surrounding blanks, or
    // Persian and Arabic-Indic digits. "0601234567" is invalid, and input with no usable digits
    // beyond a zero counts as required.
    void accountCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // "required", "invalid" or empty
        QTest::newRow("ten digits from 07") << "0701234567"
                                            << "";
        QTest::newRow("nine digits from 7") << "701234567"
                                            << "";
        QTest::newRow("in groups") << "070 123 4567"
                                   << "";
        QTest::newRow("with the country code sign") << "+0701234567"
                                                    << "";
        QTest::newRow("blanks around") << "  0701234567 "
                                       << "";
        QTest::newRow("ten digits from 06") << "0601234567"
                                            << "invalid";
        QTest::newRow("ten digits from 7") << "7012345678"
                                           << "invalid";
        QTest::newRow("too short") << "07012345"
                                   << "invalid";
        QTest::newRow("empty") << ""
                               << "required";
        QTest::newRow("blanks") << "   "
                                << "required";
        QTest::newRow("letters only") << "abc"
                                      << "required";
        QTest::newRow("only a zero") << "0"
                                     << "required";
        QTest::newRow("persian digits") << "۰۷۰۱۲۳۴۵۶۷"
                                        << "";
        QTest::newRow("arabic-indic digits") << "٠٧٠١٢٣٤٥٦٧"
                                             << "";
        QTest::newRow("mixed digits") << "07۰ ١23 ۴5٦7"
                                      << "";
        QTest::newRow("persian from 06") << "۰۶۰۱۲۳۴۵۶۷"
                                         << "invalid";
    }
    void accountCheck() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // Static, so it is checked without building a screen; nullopt means the text is accepted.
        const std::optional<QString> got = ScreenPayout::_validatePhone(text);
        if (error.isEmpty())
            QCOMPARE(got, std::nullopt);
        else
            QCOMPARE(got.value_or("<none>"), error == "required" ? AppStrings::phoneErrorRequired()
                                                                 : AppStrings::phoneErrorInvalid());
    }

    // The stand-in has an account: linked; unlinked, the form; linked again with what was typed.
    void unlinkThenLink() {
        // Expects the service's default account, so the linked page is shown first.
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        // The account is wrapped by leftToRightRun in the sentence, the same way the dialogs below
        // expect.
        QCOMPARE(f.window.findChild<QLabel*>("payoutLinkedAccount")->text(),
                 AppStrings::payoutLinked(leftToRightRun("+93700000555")));
        testsupport::saveScreenshot(&f.window, "payout_linked_en");
        f.unlink();
        QCOMPARE(f.requests("DELETE", kRemove), 1);
        // After unlinking, the form starts with an empty field.
        QCOMPARE(f.field()->text(), QString());

        // An invalid number asks nothing.
        QTest::keyClicks(f.field(), "0601234567");
        // "0601234567" fails validation (see accountCheck), so no dialog opens and the error shows
        // in the field instead.
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QCoreApplication::processEvents();
        QVERIFY(!f.modal());
        QCOMPARE(f.window.findChild<AppTextField*>("payoutAccountField")->errorText(),
                 AppStrings::phoneErrorInvalid());

        // Cancelling the question sends nothing.
        f.field()->clear();
        // Surrounding blanks are trimmed but inner spaces are kept: the dialog and the posted body
        // both expect "070 123 4567".
        QTest::keyClicks(f.field(), " 070 123 4567 ");
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QTRY_VERIFY(f.modal());
        QCOMPARE(f.modalText("dialogMessage"),
                 AppStrings::payoutAskConfirmConnectSubtitle(leftToRightRun("070 123 4567")));
        // Cancelling leaves the POST count at zero, which shows that sending waits for
        // confirmation.
        QVERIFY(f.press("cancelButton"));
        QCOMPARE(f.requests("POST", kAccount), 0);

        // Confirmed: sent as typed less the blanks around it, then the result.
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        QTRY_COMPARE(f.modalText("dialogTitle"), AppStrings::payoutConfirmConnectTitle());
        QCOMPARE(f.modalText("dialogMessage"),
                 AppStrings::payoutConfirmConnectSubtitle(leftToRightRun("070 123 4567")));
        // Only the last request to the link path is inspected; it must be the POST from this
        // confirmation.
        const auto posted = stand.service.requestsTo(kAccount);
        QCOMPARE(posted.last()["method"].toString(), "POST");
        QCOMPARE(
            testsupport::SignedInService::bodyOf(posted.last()).toObject()["hesabpay_account"].toString(),
            "070 123 4567");
        QVERIFY(f.press("okButton"));
        QTRY_VERIFY(f.linkedShown());
        QCOMPARE(f.window.findChild<QLabel*>("payoutLinkedAccount")->text(),
                 AppStrings::payoutLinked(leftToRightRun("070 123 4567")));
    }

    // Every account number on the page reads left to right in a right-to-left sentence: the linked
    // one (cleaned of the service's direction controls) and the typed one in the question and in
    // the success. By where it is drawn: "0799" left of "456", the sentence's own words at its right.
    void accountReadsLeftToRight_data() {
        // Each row pairs a right-to-left locale with how the service stores the account; two rows
        // wrap the digits in direction control characters.
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Dari") << testsupport::kFaAf << "0799 123 456";
        QTest::newRow("Pashto") << testsupport::kPsAf << "0799 123 456";
        QTest::newRow("Dari, stored with an override") << testsupport::kFaAf << "\u202E0799 123 456\u202C";
        QTest::newRow("Pashto, stored with an isolate") << testsupport::kPsAf << "\u20670799 123 456";
    }
    void accountReadsLeftToRight() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, stored);
        useLanguage(locale);
        Fixture f(stand);
        // Answers the link path with the stored value, so the linked page opens showing it.
        stand.inject(200, kAccount, QJsonObject{{"hesabpay_account", stored}});
        f.open();
        QTRY_VERIFY(f.linkedShown());
        QCoreApplication::processEvents();
        // Checks where text was actually painted, not the label string: "0799" and "456" must
        // share a baseline (within 1 px) and "0799" must end at or before "456" begins.
        const auto readsLeftToRight = [](QWidget* label, const QString& where) {
            const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(label);
            const QString seen = where + QStringLiteral(": ") + testsupport::describeRuns(runs);
            const auto first = testsupport::drawnWord(runs, QStringLiteral("0799"));
            const auto last = testsupport::drawnWord(runs, QStringLiteral("456"));
            QVERIFY2(first && last, qPrintable(seen));
            QVERIFY2(qAbs(first->baseline - last->baseline) < 1 && first->right <= last->left,
                     qPrintable(seen));
            // The number is the sentence's last word: it ends the right-to-left line, at its left.
            qreal rightmost = 0;
            for (const testsupport::DrawnRun& run : runs)
                rightmost = qMax(rightmost, run.baseline.x() + run.width);
            // The sentence's words must extend past the number: with an average character width of
            // 7 px, the rightmost run must end more than 28 px right of "456".
            QVERIFY2(rightmost > last->right + label->fontMetrics().averageCharWidth() * 4, qPrintable(seen));
        };
        auto* linked = f.window.findChild<QLabel*>("payoutLinkedAccount");
        // outsideNumber cleans the stored value, direction controls included, before it goes into
        // the sentence.
        QCOMPARE(linked->text(), AppStrings::payoutLinked(outsideNumber(stored)));
        readsLeftToRight(linked, QStringLiteral("linked"));
        // A failing QVERIFY inside the lambda returns only from the lambda, so the test checks
        // currentTestFailed and stops here.
        if (QTest::currentTestFailed())
            return;

        f.unlink();
        QTest::keyClicks(f.field(), "0799 123 456");
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QTRY_VERIFY(f.modal());
        QCoreApplication::processEvents();
        // The question dialog's message carries the typed number and must read left to right too.
        readsLeftToRight(f.modal()->findChild<QLabel*>("dialogMessage"), QStringLiteral("question"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.press("confirmButton"));
        QTRY_COMPARE(f.modalText("dialogTitle"), AppStrings::payoutConfirmConnectTitle());
        QCoreApplication::processEvents();
        readsLeftToRight(f.modal()->findChild<QLabel*>("dialogMessage"), QStringLiteral("success"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.press("okButton"));
        QTRY_VERIFY(f.linkedShown());
        // linked was found before unlinking; the check expects the same label back after
        // relinking.
        readsLeftToRight(linked, QStringLiteral("linked again"));
    }

    // Typed on a Dari keyboard and sent with Enter: the field holds ASCII digits, and they are sent.
    void persianNumberLinksWithEnter() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        f.unlink();
        f.field()->setFocus();
        // typeText delivers the Persian digits as typed input; the field must store them as ASCII
        // digits, spaces kept.
        testsupport::typeText(f.field(), QStringLiteral("۰۷۰ ۱۲۳ ۴۵۶۷"));
        QCOMPARE(f.field()->text(), QStringLiteral("070 123 4567"));
        // Enter in the field submits like the link button and opens the same question.
        QTest::keyClick(f.field(), Qt::Key_Return);
        QTRY_VERIFY(f.modal());
        QCOMPARE(f.modalText("dialogMessage"),
                 AppStrings::payoutAskConfirmConnectSubtitle(leftToRightRun("070 123 4567")));
        QVERIFY(f.press("confirmButton"));
        QTRY_COMPARE(f.modalText("dialogTitle"), AppStrings::payoutConfirmConnectTitle());
        const auto posted = stand.service.requestsTo(kAccount);
        QCOMPARE(
            testsupport::SignedInService::bodyOf(posted.last()).toObject()["hesabpay_account"].toString(),
            "070 123 4567");
    }

    // A refused link: its reason shows, no success dialog, the number stays.
    void failedLink() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        f.unlink();
        QTest::keyClicks(f.field(), "0701234567");
        // Injected after the unlink, so only the confirmed link gets the 500.
        stand.inject(500, kAccount);
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        QTRY_COMPARE(f.cubit().state().status, PayoutStatus::error);
        // The snackbar text must equal the cubit's error message, and the next line requires it to
        // be non-empty.
        QTRY_COMPARE(f.snackBar(), f.cubit().state().errorMessage);
        QVERIFY(!f.snackBar().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(!f.modal());
        QVERIFY(f.formShown());
        // After a refused link the form keeps the typed number and can be edited again.
        QCOMPARE(f.field()->text(), "0701234567");
        QVERIFY(f.field()->isEnabled());
    }

    // A refused unlink is no success either: the reason shows and the account stays linked.
    void failedUnlink() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        stand.inject(500, kRemove);
        f.window.findChild<QAbstractButton*>("payoutUnlinkButton")->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        QTRY_COMPARE(f.cubit().state().status, PayoutStatus::error);
        QTRY_COMPARE(f.snackBar(), f.cubit().state().errorMessage);
        QCoreApplication::processEvents();
        QVERIFY(!f.modal());
        QVERIFY(f.linkedShown());
        // The unlink button must be enabled again after the failure.
        QVERIFY(f.window.findChild<QAbstractButton*>("payoutUnlinkButton")->isEnabled());
    }

    // Both questions' yes is filled and their cancel is text: the two do not look alike. The
    // cancel sends nothing.
    void questionFillsItsYes_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("unlink") << false;
        QTest::newRow("link") << true;
    }
    void questionFillsItsYes() {
        QFETCH(bool, link);
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        if (link) {
            f.unlink();
            QTest::keyClicks(f.field(), "0701234567");
        }
        f.window.findChild<QAbstractButton*>(link ? "payoutLinkButton" : "payoutUnlinkButton")->click();
        QTRY_VERIFY(f.modal());
        QCOMPARE(f.modalText("dialogTitle"), link ? AppStrings::payoutAskConfirmConnectTitle()
                                                  : AppStrings::payoutAskConfirmDisconnectTitle());
        auto* yes = f.modal()->findChild<QAbstractButton*>("confirmButton");
        auto* no = f.modal()->findChild<QAbstractButton*>("cancelButton");
        QVERIFY(yes && no);
        // The two questions label their yes differently: confirm for linking, disconnect for
        // unlinking.
        QCOMPARE(yes->text(), link ? AppStrings::confirm() : AppStrings::disconnect());
        const QColor primary = getLightTheme().colorScheme.primary;
        QString why;
        // filledBesideText writes its reason into why, which becomes the failure message.
        QVERIFY2(testsupport::filledBesideText(yes, no, primary, &why), qPrintable(why));
        // Its label still reads on the fill.
        const QImage image = yes->grab().toImage();
        QColor lightest = primary;
        // Only the middle half of the columns is scanned (50 to 149 for a 200 px wide button),
        // where the label sits, away from the rounded edges.
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                if (contrastRatio(image.pixelColor(x, y), primary) > contrastRatio(lightest, primary))
                    lightest = image.pixelColor(x, y);
        // 4.5:1 is the usual minimum contrast for normal-size text; the lightest pixel found is
        // printed on failure.
        QVERIFY2(contrastRatio(lightest, primary) >= 4.5, qPrintable(lightest.name()));
        QVERIFY(f.press("cancelButton"));
        // In the link row the one DELETE comes from unlink(); the cancel itself must add no
        // request.
        QCOMPARE(f.requests("DELETE", kRemove), link ? 1 : 0); // the unlink before asking
        QCOMPARE(f.requests("POST", kAccount), 0);
    }

    // Both page actions stand as tall as a page's lone main action.
    void actionsAreTall() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        // Both buttons must use the theme's tall action height, not a hard-coded size.
        const int tall = getLightTheme().styles.tallActionHeight;
        QCOMPARE(f.window.findChild<QAbstractButton*>("payoutUnlinkButton")->height(), tall);
        f.unlink();
        QCOMPARE(f.window.findChild<QWidget*>("payoutLinkButton")->height(), tall);
    }

    // While the link is sent the button keeps its label and only its icon turns into a spinner,
    // over 250 ms; the result's ok is a filled button; the account field is outlined.
    void linkKeepsItsLabelWhileSending() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        f.unlink();
        // The outline is checked through the field's style sheet text.
        QVERIFY(f.field()->styleSheet().contains(QStringLiteral("border: 1px solid")));
        auto* link = f.window.findChild<AppElevatedButton*>("payoutLinkButton");
        // The icon is rendered at 16 by 16 before sending, so it can be compared after the form
        // returns.
        const auto picture = [link] { return link->icon().pixmap(QSize(16, 16)).toImage(); };
        const QImage idle = picture();
        QTest::keyClicks(f.field(), "0701234567");
        link->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        // No QTRY here: the status must already be submitting once the confirm press returns.
        QCOMPARE(f.cubit().state().status, PayoutStatus::submitting);
        QCOMPARE(link->text(), AppStrings::payoutLinkAccount());
        QVERIFY(!link->isEnabled());
        // The button is disabled but not in loading mode; the spinner comes from the icon
        // animation instead.
        QVERIFY(!link->isLoading());
        auto* swap = link->findChild<QVariantAnimation*>("payoutLinkIconSwap");
        QVERIFY(swap);
        QCOMPARE(swap->duration(), 250);
        // Forward means the icon is turning into the spinner; the idle icon comes back once the
        // form returns.
        QCOMPARE(swap->direction(), QAbstractAnimation::Forward);
        QTRY_COMPARE(f.modalText("dialogTitle"), AppStrings::payoutConfirmConnectTitle());
        auto* ok = dynamic_cast<PillButton*>(f.probe.modal()->findChild<QAbstractButton*>("okButton"));
        QVERIFY(ok);
        QCOMPARE(ok->look().fill, getLightTheme().colorScheme.primary);
        QVERIFY(f.press("okButton"));
        QTRY_VERIFY(f.linkedShown());
        f.unlink();
        // QTRY gives the animation time to run back before the icon must match the idle image.
        QTRY_COMPARE(picture(), idle);
        QCOMPARE(link->text(), AppStrings::payoutLinkAccount());
        QVERIFY(link->isEnabled());
    }

    // Leaving while the link runs shows nothing afterwards.
    void leavingDuringTheLink() {
        Fixture f(stand);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        f.unlink();
        QTest::keyClicks(f.field(), "0701234567");
        f.window.findChild<QAbstractButton*>("payoutLinkButton")->click();
        QTRY_VERIFY(f.modal());
        QVERIFY(f.press("confirmButton"));
        QCOMPARE(f.cubit().state().status, PayoutStatus::submitting);
        QVERIFY(!f.field()->isEnabled());
        // Deleting the screen mid-request leaves the cubit, which still reaches loaded; no result
        // dialog may then appear.
        delete f.screen;
        QTRY_COMPARE(f.cubit().state().status, PayoutStatus::loaded);
        QCoreApplication::processEvents();
        QVERIFY(!f.modal());
    }

    // The unlink button's icon sits beside its label, the two centred together, in either direction.
    void unlinkIconBesideItsLabel_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void unlinkIconBesideItsLabel() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        // A 500 px window tests the narrow layout.
        Fixture f(stand, 500);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        auto* button = f.window.findChild<QAbstractButton*>("payoutUnlinkButton");
        QVERIFY(button);
        // The ink inside the border.
        const QList<int> ink = testsupport::inkColumns(button, 4, 6);
        QVERIFY(ink.size() > 20);
        int widestGap = 0;
        for (int i = 1; i < ink.size(); ++i)
            widestGap = std::max(widestGap, ink.at(i) - ink.at(i - 1));
        // A gap of at most 16 px means no wide empty space separates the icon from its label.
        QVERIFY2(widestGap <= 16, qPrintable(QStringLiteral("a gap of %1 px").arg(widestGap)));
        // For ink from 40 to 180, the middle is 110; a 220 px button has its centre at 110, inside
        // the allowed 8 px.
        const int middle = (ink.first() + ink.last()) / 2;
        QVERIFY2(
            std::abs(middle - button->width() / 2) <= 8,
            qPrintable(
                QStringLiteral("ink %1..%2 in %3").arg(ink.first()).arg(ink.last()).arg(button->width())));
    }

    void screenshots_data() {
        // Each row gives a name, a locale and a window width.
        testsupport::addShotRows({{"en", testsupport::kEnUs, 900},
                                  {"fa", testsupport::kFaAf, 900},
                                  {"fa 500", testsupport::kFaAf, 500}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        // The file suffix is the language code and the width joined by an underscore.
        const QString suffix = QStringLiteral("%1_%2").arg(locale.languageCode).arg(width);
        Fixture f(stand, width);
        f.open();
        QTRY_VERIFY(f.linkedShown());
        // Saves the linked page, then the form with a number typed, for each row.
        testsupport::saveScreenshot(&f.window, "payout_linked_" + suffix);
        f.unlink();
        QTest::keyClicks(f.field(), "0701234567");
        testsupport::saveScreenshot(&f.window, "payout_unlinked_" + suffix);
    }
};

// Creates the application and runs every private slot, with init() before each one.
QTEST_MAIN(TestScreenPayout)
#include "test_screen_payout.moc"
