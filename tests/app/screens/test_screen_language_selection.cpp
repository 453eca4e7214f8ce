/*
 * Qt Test suite for the screen a fresh installation opens on, where the user picks the app's
 * language. Each test builds a FirstStart fixture and drives the page by clicking LanguageCard
 * widgets and then the continue button. It then checks what follows: the marks on the cards, the
 * contrast of the button label as drawn, the stored preference, the locale switch and its order,
 * the route, the failure message, and the text of the rebuilt signed-in app. init() puts every
 * test back on kFaAf first. The final slot only saves screenshots for each locale and width.
 */
#include "support/app_locales.h"
#include "support/drawn_contrast.h"
#include "support/fake_channels.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_order.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/components/app_elevated_button.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/router/route_manager.h>
#include <presentation/screens/language_selection/screen_language_selection.h>
#include <presentation/templates/app_sidebar.h>
#include <presentation/templates/template_main.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/storage/preferences.h>
#include <kit/core/support/audio_player.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace orvane;

namespace {

// A fresh installation: preferences without a language, the app's route table signed out, its
// router view in a shown window.
struct FirstStart {
    // Declared first, so it is destroyed last and the preferences directory outlives the router
    // and window that may still read it.
    QTemporaryDir prefsDir;
    QWidget window;
    std::unique_ptr<RouteManager> routes;
    kit::RouterView* view = nullptr;

    // Preferences must point at the empty temporary directory before init(), so no language is
    // stored and the signed-out RouteManager starts on the selection page. Pixel checks need a
    // painted window, so a window that never gets exposed aborts the run.
    explicit FirstStart(int width = 900) {
        testsupport::usePreferencesIn(prefsDir);
        PrefsService::instance().init();
        routes = std::make_unique<RouteManager>(false);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The window owns the RouterView through its parent; view is only a borrowed pointer.
        view = new kit::RouterView(routes->router(), nullptr, &window);
        column->addWidget(view);
        window.resize(width, 720);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        testsupport::settleViews();
    }
    // Returns null when the current page is any other screen; tests check this before using it.
    ScreenLanguageSelection* page() const {
        return qobject_cast<ScreenLanguageSelection*>(view->currentPage());
    }
    LanguageCard* card(const QString& code) const {
        // Cards are found by object name, so "en" looks up "languageCard_en".
        return page()->findChild<LanguageCard*>(QStringLiteral("languageCard_") + code);
    }
    // Reads the code back from the object name: section('_', 1) of "languageCard_ps" gives "ps".
    // The order follows cards(), and an empty list means nothing is marked.
    QStringList selected() const {
        QStringList codes;
        for (LanguageCard* card : page()->cards())
            if (card->isSelected())
                codes << card->objectName().section('_', 1);
        return codes;
    }
    // nullopt means no language was ever written, which is how the tests show that a refused or
    // failed continue stored nothing.
    std::optional<QString> storedCode() const {
        return PrefsService::instance().getString(PrefsService::kLanguageCode);
    }
};

// isVisible() is false while any ancestor is hidden, so collapsed or hidden parts add nothing.
// Labels come first, then buttons, and empty texts are skipped.
QStringList visibleTexts(QWidget* root) {
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    return texts;
}

// Checks the Arabic block and the range that holds its presentation forms, in which Dari and
// Pashto text is written.
bool hasArabicScript(const QString& text) {
    for (QChar c : text)
        if ((c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) ||
            (c.unicode() >= 0xFB50 && c.unicode() <= 0xFEFF))
            return true;
    return false;
}

// Only ASCII letters count, so digits and punctuation on a right-to-left screen do not fail the
// check.
bool hasLatinLetter(const QString& text) {
    for (QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

} // namespace

class TestScreenLanguageSelection : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The contrast and pixel checks below read glyphs as drawn, so the app's fonts must load.
        QVERIFY(useAppFonts() > 0);
        // the first activation reloads the lists as a return to the foreground would; let it pass now
        QVERIFY(testsupport::activateApplication());
    }
    // Tests that set no language of their own run in kFaAf, right to left; failures() relies on
    // this when it expects the locale to be unchanged.
    void init() { useLanguage(testsupport::kFaAf); }

    void firstStartShowsThePageWithNothingChosen() {
        FirstStart app;
        // With no stored language the signed-out route table lands here, not on "/auth".
        QCOMPARE(app.routes->router().location(), QStringLiteral("/language-selection"));
        QVERIFY(app.page());
        QCOMPARE(app.page()->cards().size(), 3);
        QCOMPARE(app.selected(), QStringList());
        QVERIFY(!app.page()->continueButton()->isEnabled());
        // a click on the disabled button does nothing
        QTest::mouseClick(app.page()->continueButton(), Qt::LeftButton);
        QCOMPARE(app.routes->router().location(), QStringLiteral("/language-selection"));
        QCOMPARE(app.storedCode(), std::nullopt);
    }

    // The Continue label reads at 4.5:1 as drawn, disabled before a pick and enabled after it.
    void continueReadsInBothStates() {
        FirstStart app;
        QWidget* button = app.page()->continueButton();
        QTRY_VERIFY(button->isVisible());
        // An eighth of the width in and halfway down, taken as the background sample that the
        // label ink is measured against.
        const QPoint backdrop(button->width() / 8, button->height() / 2);
        const testsupport::DrawnContrast disabled = testsupport::drawnContrast(button, backdrop);
        QVERIFY2(disabled.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2 (%3)")
                                                       .arg(disabled.ink.name(), disabled.background.name())
                                                       .arg(disabled.ratio)));
        QTest::mouseClick(app.card("en"), Qt::LeftButton);
        QVERIFY(button->isEnabled());
        const testsupport::DrawnContrast enabled = testsupport::drawnContrast(button, backdrop);
        QVERIFY2(enabled.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2 (%3)")
                                                      .arg(enabled.ink.name(), enabled.background.name())
                                                      .arg(enabled.ratio)));
        // The two states still look apart.
        QVERIFY(contrastRatio(disabled.background, enabled.background) > 3.0);
    }

    void onlyTheLastPickIsMarked() {
        FirstStart app;
        // A second pick must move the mark rather than add one, so at most one card is ever
        // selected.
        QTest::mouseClick(app.card("ps"), Qt::LeftButton);
        QCOMPARE(app.selected(), QStringList{"ps"});
        QVERIFY(app.page()->continueButton()->isEnabled());
        QTest::mouseClick(app.card("en"), Qt::LeftButton);
        QCOMPARE(app.selected(), QStringList{"en"});
        QCOMPARE(app.page()->selectedCode(), std::optional<QString>("en"));
    }

    // The chosen card's mark is a filled disc in the primary colour with its tick cut out; the
    // others show an empty ring.
    void theChosenCardShowsAFilledMark() {
        FirstStart app;
        QTest::mouseClick(app.card("ps"), Qt::LeftButton);
        // Lets the mark's repaint finish before the grab reads pixels.
        testsupport::settleViews();
        for (const char* code : {"ps", "en"}) {
            LanguageCard* card = app.card(QString::fromLatin1(code));
            const QImage image = card->grab().toImage();
            // Inside the disc, clear of the tick: 26 px glyph, 20 px from the trailing edge.
            const bool rtl = card->layoutDirection() == Qt::RightToLeft;
            // The 26 px mark sits 20 px from the trailing edge. On a 400 px left-to-right card,
            // iconX = 400 - 20 - 26 = 354, and the sample lands at x = 362; right to left it is
            // 20, so x = 28.
            const int iconX = rtl ? 20 : card->width() - 20 - 26;
            const QPoint inside(iconX + 8, (card->height() - 26) / 2 + 10);
            // grab() is in device pixels, so the logical point is scaled by the device pixel
            // ratio.
            const QColor seen = image.pixelColor(inside * image.devicePixelRatio());
            // The filled disc reads dark (grey below 60); the empty ring leaves the light card
            // showing (grey above 200).
            if (qstrcmp(code, "ps") == 0)
                QVERIFY2(qGray(seen.rgb()) < 60, qPrintable(seen.name()));
            else
                QVERIFY2(qGray(seen.rgb()) > 200, qPrintable(seen.name()));
        }
    }

    // The code is stored before the locale switches, the page is busy meanwhile, then "/auth".
    void applySteps_data() {
        // The columns are the locale before the test, the card clicked, the locale expected after,
        // and whether a localeChanged signal is expected.
        QTest::addColumn<kit::AppLocale>("current");
        QTest::addColumn<QString>("code");
        QTest::addColumn<kit::AppLocale>("chosen");
        QTest::addColumn<bool>("switches");
        QTest::newRow("Dari from English") << testsupport::kEnUs << "fa" << testsupport::kFaAf << true;
        QTest::newRow("Pashto from Dari") << testsupport::kFaAf << "ps" << testsupport::kPsAf << true;
        QTest::newRow("English from Dari") << testsupport::kFaAf << "en" << testsupport::kEnUs << true;
        QTest::newRow("the current one") << testsupport::kFaAf << "fa" << testsupport::kFaAf << false;
    }
    void applySteps() {
        QFETCH(kit::AppLocale, current);
        QFETCH(QString, code);
        QFETCH(kit::AppLocale, chosen);
        QFETCH(bool, switches);
        useLanguage(current);
        FirstStart app;
        QStringList steps;
        // QPointer because the page may be torn down while the locale changes; the lambda then
        // records busy as 0 instead of touching a freed widget.
        QPointer<ScreenLanguageSelection> page = app.page();
        QMetaObject::Connection watch =
            connect(&kit::Localization::instance(), &kit::Localization::localeChanged, this,
                    [&](const kit::AppLocale& locale) {
                        // Captured at the moment of the switch: the stored code shows the write
                        // came first, and busy formats as 1 only when the page is busy and
                        // continue is disabled.
                        steps << QStringLiteral("switch to %1, stored %2, busy %3")
                                     .arg(locale.tag(), app.storedCode().value_or("none"))
                                     .arg(page && page->isBusy() && !page->continueButton()->isEnabled());
                    });
        // Kept so that the row with the current locale can prove nothing was reloaded.
        const quint64 revision = kit::Localization::instance().revision();
        QTest::mouseClick(app.card(code), Qt::LeftButton);
        QTest::mouseClick(app.page()->continueButton(), Qt::LeftButton);
        // The lambda captures locals by reference, so it is disconnected before a later locale
        // change could call into them.
        disconnect(watch);
        QCOMPARE(app.storedCode(), std::optional<QString>(code));
        QCOMPARE(kit::Localization::instance().locale(), chosen);
        if (switches) {
            QCOMPARE(steps,
                     QStringList{QStringLiteral("switch to %1, stored %2, busy 1").arg(chosen.tag(), code)});
        } else {
            QCOMPARE(steps, QStringList());
            QCOMPARE(kit::Localization::instance().revision(), revision); // nothing reloaded
        }
        QCOMPARE(app.routes->router().location(), QStringLiteral("/auth"));
        QCOMPARE(QGuiApplication::layoutDirection(),
                 chosen.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        // the app built anew for the language starts at "/", which sends a signed-out vendor to "/auth"
        RouteManager rebuilt(false);
        QCOMPARE(rebuilt._getInitialLocation(), QStringLiteral("/"));
        QCOMPARE(rebuilt.router().location(), QStringLiteral("/auth"));
    }

    // A failed step shows the generic message; the choice stays and continue can be pressed again.
    void failures_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("the preference cannot be written") << "preferences";
        QTest::newRow("the translations cannot be read") << "translations";
    }
    void failures() {
        QFETCH(QString, failing);
        // Only en-US and fa-AF tables are copied, so picking Pashto cannot load its translations
        // while kFaAf stays current.
        QTemporaryDir translations;
        if (failing == "translations") {
            // Pashto's table is missing
            for (const char* file : {"en-US.json", "fa-AF.json"})
                QVERIFY(QFile::copy(testsupport::bundleTranslationsDir() + '/' + file,
                                    translations.filePath(QLatin1String(file))));
            testsupport::useTranslationsIn(translations.path(), testsupport::kFaAf);
        }
        FirstStart app;
        if (failing == "preferences") {
            // the store's file turns into a folder: the next write cannot land
            PrefsService::instance().setString(QStringLiteral("probe"), QStringLiteral("1"));
            const QString file = kit::Preferences::shared().fileName();
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        }
        // An ignored message that never arrives fails the test, so this also asserts that the
        // warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Applying the chosen language failed: "));
        QTest::mouseClick(app.card("ps"), Qt::LeftButton);
        QTest::mouseClick(app.page()->continueButton(), Qt::LeftButton);
        // The error reaches the user through the page's ScaffoldMessenger; the test expects a
        // four-second snack bar with the generic text.
        kit::SnackBar* bar = kit::ScaffoldMessenger::of(app.page())->current();
        QVERIFY(bar);
        QCOMPARE(bar->message(), AppStrings::errorGenericPleaseTryAgain());
        QCOMPARE(bar->duration(), std::chrono::milliseconds(4000));
        // After a failure, busy must be cleared and the button re-enabled, or a retry would be
        // impossible.
        QVERIFY(!app.page()->isBusy());
        QVERIFY(app.page()->continueButton()->isEnabled());
        QCOMPARE(app.selected(), QStringList{"ps"});
        QCOMPARE(app.routes->router().location(), QStringLiteral("/language-selection"));
        QCOMPARE(kit::Localization::instance().locale(), testsupport::kFaAf);
    }

    // After the choice the signed-in app speaks only that language, in its direction.
    void theWholeAppSpeaksTheChosenLanguage_data() {
        QTest::addColumn<kit::AppLocale>("from");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << testsupport::kFaAf << "en";
        QTest::newRow("Dari") << testsupport::kEnUs << "fa";
    }
    void theWholeAppSpeaksTheChosenLanguage() {
        QFETCH(kit::AppLocale, from);
        QFETCH(QString, code);
        useLanguage(from);
        FirstStart start;
        QTest::mouseClick(start.card(code), Qt::LeftButton);
        QTest::mouseClick(start.page()->continueButton(), Qt::LeftButton);
        QCOMPARE(start.routes->router().location(), QStringLiteral("/auth"));
        applyTheme(getLightTheme()); // as start-up does on every change of locale
        const bool english = code == "en";

        // The root view rebuilds the app for the language; the vendor signs in.
        for (int width : {1280, 500}) {
            testsupport::FakeChannels plugins;
            // Answers the audio channel's play call with an empty reply, so sounds from the
            // signed-in pages have a handler.
            plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
            testsupport::FakeRepoOrder orders; // no orders yet, no counters
            testsupport::FakeRepoEmployee carriers;
            QWidget window;
            // Both cubits are provided on the window before the signed-in RouteManager builds
            // pages that look them up; the order repository is empty, so no order texts or
            // counters appear.
            kit::provide<OrderCubit>(&window, [&orders](QWidget*) {
                return std::make_unique<OrderCubit>(orders,
                                                    std::make_unique<testsupport::FakeOrderChannel>());
            });
            kit::provide<EmployeeCubit>(
                &window, [&carriers](QWidget*) { return std::make_unique<EmployeeCubit>(carriers); });
            RouteManager routes(true);
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new kit::RouterView(routes.router(), nullptr, &window));
            window.resize(width, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            testsupport::settleViews();
            // Signed in, the rebuilt app stays on "/" instead of being sent to "/auth".
            QCOMPARE(routes.router().location(), QStringLiteral("/"));
            auto* frame = window.findChild<TemplateMain*>();
            QVERIFY(frame);
            if (width > 950)
                frame->sideBarController()->setExtended(true);
            QTRY_VERIFY(width < 950 || frame->sideBar()->extension() == 1.0);
            testsupport::settleViews();
            QCOMPARE(frame->layoutDirection(), english ? Qt::LeftToRight : Qt::RightToLeft);
            const QStringList texts = visibleTexts(&window);
            // Requires enough texts that the script check below cannot pass on an almost empty
            // window.
            QVERIFY(texts.size() > 8);
            // English must show no Arabic script, and Dari no Latin letters, so an untranslated
            // string in either direction fails with its text.
            for (const QString& text : texts) {
                if (english)
                    QVERIFY2(!hasArabicScript(text), qPrintable(text));
                else
                    QVERIFY2(!hasLatinLetter(text), qPrintable(text));
            }
            testsupport::saveScreenshot(&window, QStringLiteral("after_language_%1_%2").arg(code).arg(width));
        }
    }

    void screenshots_data() {
        // One row per locale, en and fa, each giving the locale fetched below.
        testsupport::addShotRows({{"en", testsupport::kEnUs}, {"fa", testsupport::kFaAf}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        for (int width : {1280, 500}) {
            // A new fixture per width gives fresh preferences, so each shot starts with nothing
            // chosen. The second shot shows the same page after Pashto is marked.
            FirstStart app(width);
            testsupport::saveScreenshot(
                &app.window, QStringLiteral("language_selection_%1_%2").arg(locale.languageCode).arg(width));
            QTest::mouseClick(app.card("ps"), Qt::LeftButton);
            testsupport::saveScreenshot(
                &app.window,
                QStringLiteral("language_selection_%1_%2_chosen").arg(locale.languageCode).arg(width));
        }
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestScreenLanguageSelection)
#include "test_screen_language_selection.moc"
