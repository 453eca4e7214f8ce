/*
 * Drives the discount screen and its dialogs against a fake repository, first checking the pure
 * helpers (the amount rule, the deadline range and text, ICU-to-Qt date patterns, card widths and
 * scroll steps) and then the widgets themselves. Page wraps a FoodWindow whose repository serves
 * the three-food menu; a test sets what the repository answers for discounts, calls open() to
 * build ScreenDiscount, and then finds widgets by object name through inModal and visible. The
 * form and the food selector are coroutines: runForm and runSelector start them and write the
 * result into an Outcome, whose done flag the tests poll with QTRY. init resets the language to US
 * English before each test, since many rows switch it.
 */
#include "support/await.h"
#include "support/food_screens.h"
#include "support/screenshot_rows.h"
#include "support/widget_support.h"

#include <presentation/components/app_switch.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/discount/discount_card.h>
#include <presentation/components/discount/discount_form.h>
#include <presentation/components/discount/discount_form_dialog.h>
#include <presentation/components/discount/food_selector.h>
#include <presentation/components/removable_chip.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/discount/screen_discount.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

using namespace orvane;
using testsupport::FoodWindow;

namespace {

// Builds an available food with one price of 100. An empty description leaves Food's description
// at its default, so a food made without one has none at all.
Food food(qint64 id, const QString& name, const QString& description = QString()) {
    Food f;
    f.id = id;
    f.name = name;
    if (!description.isEmpty())
        f.description = description;
    f.prices = {100};
    f.isAvailable = true;
    return f;
}

// These are the foods the repository answers by default. The third has no description, which
// selectorRows uses to check a row without a second line.
QList<Food> menu() {
    return {food(1, "Kabuli Palaw", "Rice with lamb"), food(2, "Bolani", "Fried flat bread"),
            food(3, "Mantu")};
}

// Builds a discount with the given foods. Unless told otherwise it is active and has a fixed
// late-evening deadline, so its card shows a deadline text.
Discount discount(qint64 id, qint64 amount, QList<DiscountFood> foods, bool active = true,
                  std::optional<QDateTime> deadline = QDateTime(QDate(2026, 12, 31), QTime(23, 0))) {
    Discount d;
    d.id = id;
    d.amount = amount;
    d.foods = std::move(foods);
    d.isActive = active;
    d.deadline = deadline;
    return d;
}

// One screen under test: a FoodWindow of the given size whose repository answers the food list
// with menu(). Each test sets the discount answer before open().
struct Page {
    FoodWindow w;
    ScreenDiscount* screen = nullptr;
    explicit Page(int width = 1280, int height = 900)
        : w(width, height) {
        w.repo.foods.fallback.value = menu();
    }
    // Builds the screen inside the window through FoodWindow::open and keeps it in screen.
    ScreenDiscount* open() { return screen = w.open(new ScreenDiscount(&w.window)); }
    // findChildren also returns hidden cards, so only those visible to the window are kept.
    QList<DiscountCard*> cards() const {
        QList<DiscountCard*> out;
        for (DiscountCard* card : w.window.findChildren<DiscountCard*>())
            if (card->isVisibleTo(&w.window))
                out << card;
        return out;
    }
    // Finds a card by the discountId property it carries. It returns null when no shown card has
    // that id, which is why later steps test card(1) before using it.
    DiscountCard* card(qint64 id) const {
        for (DiscountCard* c : cards())
            if (c->property("discountId").toLongLong() == id)
                return c;
        return nullptr;
    }
    // Returns the text of the snack now shown, or an empty string when there is no messenger or no
    // current snack. The const_cast only serves ScaffoldMessenger::of, which takes a non-const
    // widget.
    QString snack() const {
        kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(const_cast<QWidget*>(&w.window));
        return messenger && messenger->current() ? messenger->current()->message() : QString();
    }
};

// A running dialog coroutine leaves its result here. done turns true once the await returns, and
// form or food stay empty when the dialog is cancelled or closed.
struct Outcome {
    bool done = false;
    std::optional<DiscountFormResult> form;
    std::optional<Food> food;
};

// The texts are told apart by the tests: the hint "A percent from 1 to 100" comes back as the
// amount's error, and the label "Deadline" comes back as the deadline's error.
QCoro::Task<> runForm(QWidget* context, Outcome* out) {
    out->form = co_await showDiscountFormDialog(context, "New discount", "Amount", "A percent from 1 to 100",
                                                "Deadline", "Start now", "Save", "Cancel");
    out->done = true;
}

// The last text is what the snack shows when the candidate list is empty, as selectorEmptyAndClose
// expects.
QCoro::Task<> runSelector(QWidget* context, QList<Food> foods, Outcome* out) {
    out->food = co_await showFoodSelectorBottomSheet(context, std::move(foods), "Pick a food",
                                                     "It joins the discount", "Add", "No food left");
    out->done = true;
}

// Picks a date (the calendar's current one) and the time shown, through the two pickers.
void pickDeadline(FoodWindow& w, bool confirmTime = true) {
    // The field is taken from the open modal, so the form dialog must already be shown when this
    // is called.
    auto* field = w.inModal<AppTextField>("discountDeadlineField");
    QVERIFY(field);
    QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(w.inModal<QCalendarWidget>("datePickerCalendar"));
    // The calendar's preselected date is accepted untouched, so the deadline's day is whatever the
    // calendar starts on; formDialog expects that to be today.
    w.inModal<QAbstractButton>("pickerOk")->click();
    QTRY_VERIFY(w.inModal<QTimeEdit>("timePickerEdit"));
    // 18:30 is the time every caller later expects in the saved deadline.
    w.inModal<QTimeEdit>("timePickerEdit")->setTime(QTime(18, 30));
    w.inModal<QAbstractButton>(confirmTime ? "pickerOk" : "pickerCancel")->click();
    // Either button returns to the form. The field text may appear only after the picker closes,
    // so it is polled.
    QTRY_VERIFY(w.inModal<AppTextField>("discountDeadlineField"));
    if (confirmTime)
        QTRY_VERIFY(!w.inModal<AppTextField>("discountDeadlineField")->text().isEmpty());
    else
        QTest::qWait(0); // the picking flow ends on the next turn
}

} // namespace

// Each slot checks one rule or one screen behaviour. Each *_data slot feeds the slot of the same
// name row by row through QFETCH.
class TestDiscounts : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    // Language and fonts are set once for the whole run. init sets the language again because
    // several tests switch it.
    void initTestCase() {
        useLanguage(testsupport::kEnUs);
        useAppFonts();
    }
    void init() { useLanguage(testsupport::kEnUs); }

    // Each row pairs typed text with the error expected when a discount of 10 already exists.
    // Blanks around a number are ignored, 1 and 100 are the bounds and pass, and anything out of
    // range or not a number gets the hint.
    void amountRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString hint = "hint";
        const QString exists = AppStrings::errorDiscountAlreadyExists();
        QTest::newRow("taken") << "10" << exists;
        QTest::newRow("taken with blanks") << " 10 " << exists;
        QTest::newRow("0") << "0" << hint;
        QTest::newRow("101") << "101" << hint;
        QTest::newRow("empty") << "" << hint;
        QTest::newRow("letters") << "ten" << hint;
        QTest::newRow("1") << "1" << QString();
        QTest::newRow("100") << "100" << QString();
        QTest::newRow("25 with blanks") << " 25 " << QString();
    }
    void amountRule() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // A null result means the text is accepted, so value_or turns it into the empty string of
        // the passing rows.
        const std::optional<QString> found = discountAmountError(text, {discount(1, 10, {})}, "hint");
        QCOMPARE(found.value_or(QString()), error);
    }

    // The last allowed day is 1 January of the year five after the given date's, whatever day
    // within that year the date falls on.
    void deadlineRange() {
        QCOMPARE(lastDeadlineDay(QDate(2025, 6, 1)), QDate(2030, 1, 1));
        QCOMPARE(lastDeadlineDay(QDate(2026, 12, 31)), QDate(2031, 1, 1));
    }

    // The deadline reads as each locale writes a weekday, month and day, in the locale's digits, then
    // the locale's time of day.
    void deadlineTextByLocale_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << testsupport::kEnUs << QStringLiteral("Mon, Jan 5 6:30 PM");
        QTest::newRow("fa") << testsupport::kFaAf << QStringLiteral("دوشنبه, جنو ۵ ۱۸:۳۰");
        QTest::newRow("ps") << testsupport::kPsAf << QStringLiteral("دونۍ, جنوري ۵ ۱۸:۳۰");
    }
    // The same moment is written after each language switch, so only the locale changes the
    // expected text.
    void deadlineTextByLocale() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, text);
        useLanguage(locale);
        QCOMPARE(deadlineText(QDateTime(QDate(2026, 1, 5), QTime(18, 30))), text);
    }

    // The deadline's date form is the one ICU gives each locale for the Gregorian calendar, here
    // written by ICU itself and by Qt with the converted pattern.
    void weekdayMonthDayFollowsIcu_data() {
        // The list holds locales with different scripts, orders and punctuation, so the derived
        // pattern is checked beyond the app's three languages.
        QTest::addColumn<QString>("name");
        for (const char* name : {"en_US", "fa_AF", "ps_AF", "fa_IR", "de_DE", "fr_FR", "en_GB", "ja_JP"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void weekdayMonthDayFollowsIcu() {
        QFETCH(QString, name);
        const QDate day(2026, 1, 5);
        // The calendar keyword makes every locale use the Gregorian calendar, whatever its default
        // calendar.
        const QByteArray id = name.toLatin1() + "@calendar=gregorian";
        const icu::Locale icuLocale(id.constData());
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icuLocale, status));
        QVERIFY(U_SUCCESS(status));
        // MMMEd is the skeleton for abbreviated month, weekday and day. The generator returns the
        // locale's own order and punctuation for it.
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"MMMEd"), status);
        icu::SimpleDateFormat format(pattern, icuLocale, status);
        // A GMT calendar set to noon of the day is handed to the formatter. ICU counts months from
        // 0, hence month() - 1.
        const std::unique_ptr<icu::Calendar> calendar(
            icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icuLocale, status));
        calendar->set(day.year(), day.month() - 1, day.day(), 12, 0);
        format.setCalendar(*calendar);
        icu::UnicodeString written;
        format.format(calendar->getTime(status), written);
        QVERIFY(U_SUCCESS(status));
        // UnicodeString holds UTF-16, so its buffer is read directly as QChar.
        const QString icuText(reinterpret_cast<const QChar*>(written.getBuffer()), written.length());
        const QLocale locale(name);
        // Qt's formatting with the pattern the app derives for this locale must match ICU's text
        // character for character.
        QCOMPARE(locale.toString(day, weekdayMonthDayPattern(locale)), icuText);
    }

    // The converted pattern writes what the ICU pattern means (English names, 5 January 2026).
    void qtDatePatternFromIcu_data() {
        QTest::addColumn<QString>("icu");
        QTest::addColumn<QString>("text");
        QTest::newRow("weekday first") << "EEE, MMM d"
                                       << "Mon, Jan 5";
        QTest::newRow("stand-alone month") << "EEE d LLL"
                                           << "Mon 5 Jan";
        // Letters outside A to Z pass through as literals without quoting.
        QTest::newRow("letters of another script") << "M月d日(EEE)"
                                                   << "1月5日(Mon)";
        // Quoted words are copied as they stand, even when they contain pattern letters.
        QTest::newRow("quoted words") << "EEEE d 'de' MMMM 'de' y"
                                      << "Monday 5 de January de 2026";
        QTest::newRow("quoted field letters") << "'dd' d 'ap'"
                                              << "dd 5 ap";
        // Two single quotes stand for one quote, inside or outside a quoted run: "'o''clock'"
        // writes o'clock.
        QTest::newRow("quotes") << "'o''clock' dd'' yy"
                                << "o'clock 05' 26";
        // G, the era, has no Qt counterpart and writes nothing, which leaves the blank before the
        // day.
        QTest::newRow("no Qt field") << "G d MMM"
                                     << " 5 Jan";
    }
    void qtDatePatternFromIcu() {
        QFETCH(QString, icu);
        QFETCH(QString, text);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(english.toString(QDate(2026, 1, 5), qtDatePattern(icu)), text);
    }

    // Nothing is checked before saving; saving checks both fields; the pickers set the deadline.
    void formDialog() {
        Page p;
        // A discount of 10 is loaded into the cubit before the form opens, so the form rejects 10
        // as taken.
        p.w.repo.discounts.fallback.value = {discount(9, 10, {})};
        testsupport::await(p.w.cubit().getAllDiscounts());
        p.w.window.show();
        Outcome out;
        auto task = runForm(&p.w.window, &out);
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountAmountField"));
        auto* amount = p.w.inModal<AppTextField>("discountAmountField");
        auto* deadline = p.w.inModal<AppTextField>("discountDeadlineField");
        // The deadline field ends in the event icon.
        const auto actions = deadline->lineEdit()->actions();
        // The deadline field carries exactly one line-edit action, the icon.
        QCOMPARE(actions.size(), 1);
        const QColor ink = getLightTheme().styles.formField.icon;
        // The icon is compared as pixels against the Event glyph, drawn in the light theme's
        // form-field icon colour.
        QCOMPARE(actions.first()->icon().pixmap(QSize(24, 24)).toImage(),
                 kit::glyphIcon(kit::Glyph::Event, ink).pixmap(QSize(24, 24)).toImage());
        QVERIFY(amount->errorText().isEmpty());
        // Saving with both fields empty shows the hint passed to runForm on the amount and the
        // label on the deadline.
        p.w.inModal<QPushButton>("discountFormSave")->click();
        QCOMPARE(amount->errorText(), QStringLiteral("A percent from 1 to 100"));
        QCOMPARE(deadline->errorText(), QStringLiteral("Deadline"));
        amount->setText("10");
        p.w.inModal<QPushButton>("discountFormSave")->click();
        QCOMPARE(amount->errorText(), AppStrings::errorDiscountAlreadyExists());

        // Cancelling the time leaves the deadline as it was.
        pickDeadline(p.w, false);
        // The cancelled time picker must not write a half-picked date into the field.
        QCOMPARE(deadline->text(), QString());
        // The calendar offers today up to 1 January five years on.
        QTest::mouseClick(deadline->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(p.w.inModal<QCalendarWidget>("datePickerCalendar"));
        auto* calendar = p.w.inModal<QCalendarWidget>("datePickerCalendar");
        // The range is checked against today's date, so the expected maximum moves with the clock:
        // 1 January of the year five on.
        QCOMPARE(calendar->minimumDate(), QDate::currentDate());
        QCOMPARE(calendar->maximumDate(), QDate(QDate::currentDate().year() + 5, 1, 1));
        // The picker's card is painted white, so the form beneath does not show through it.
        const QImage shown = p.w.window.grab().toImage();
        // Point (20, 20) of the modal, mapped into the window, is sampled from a grab of the whole
        // window.
        QCOMPARE(shown.pixelColor(p.w.modal()->mapTo(&p.w.window, QPoint(20, 20))), QColor(Qt::white));
        p.w.inModal<QAbstractButton>("pickerCancel")->click();
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountDeadlineField"));
        // One turn of the event loop lets the cancelled flow finish before the next tap.
        QTest::qWait(0);
        // A tap on the event icon opens the pickers as a tap on the text does.
        QToolButton* icon = nullptr;
        // The line edit draws its action as a child tool button; the visible one is taken as the
        // icon.
        for (auto* button : deadline->lineEdit()->findChildren<QToolButton*>())
            if (button->isVisible())
                icon = button;
        QVERIFY(icon);
        QTest::mouseClick(icon, Qt::LeftButton);
        QTRY_VERIFY(p.w.inModal<QCalendarWidget>("datePickerCalendar"));
        p.w.inModal<QAbstractButton>("pickerCancel")->click();
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountDeadlineField"));
        QTest::qWait(0);
        pickDeadline(p.w);
        QVERIFY(!deadline->text().isEmpty());
        // Blanks around the amount are accepted and trimmed, as amountRule expects, so the saved
        // amount is 25.
        amount->setText(" 25 ");
        // The active flag is the drawn switch of the cards, on at start.
        auto* active = qobject_cast<AppSwitch*>(p.w.inModal<QCheckBox>("discountActiveSwitch"));
        QVERIFY(active);
        QVERIFY(active->isChecked());
        // The switch is turned off so the result shows that isActive follows it.
        p.w.inModal<QCheckBox>("discountActiveSwitch")->setChecked(false);
        p.w.inModal<QPushButton>("discountFormSave")->click();
        QTRY_VERIFY(out.done);
        QVERIFY(out.form);
        QCOMPARE(out.form->amount, 25);
        // The confirmed date is today, since the calendar was accepted untouched, at the 18:30 set
        // in the time picker.
        QCOMPARE(out.form->deadline, QDateTime(QDate::currentDate(), QTime(18, 30)));
        QCOMPARE(out.form->isActive, false);
    }

    // The deadline's calendar names months and days in the app's language.
    void calendarSpeaksTheAppLanguage_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QLocale::Language>("language");
        QTest::newRow("en") << testsupport::kEnUs << QLocale::English;
        QTest::newRow("fa") << testsupport::kFaAf << QLocale::Persian;
        QTest::newRow("ps") << kit::AppLocale{QStringLiteral("ps"), QStringLiteral("AF")} << QLocale::Pashto;
    }
    // Both the picker and the form are cancelled at the end, so the coroutine finishes before the
    // page is destroyed.
    void calendarSpeaksTheAppLanguage() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QLocale::Language, language);
        testsupport::useLanguage(locale);
        Page p;
        p.w.window.show();
        Outcome out;
        auto task = runForm(&p.w.window, &out);
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountDeadlineField"));
        QTest::mouseClick(p.w.inModal<AppTextField>("discountDeadlineField")->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(p.w.inModal<QCalendarWidget>("datePickerCalendar"));
        // The calendar's locale must carry the app's language, not the system's.
        QCOMPARE(p.w.inModal<QCalendarWidget>("datePickerCalendar")->locale().language(), language);
        p.w.inModal<QAbstractButton>("pickerCancel")->click();
        QTRY_VERIFY(p.w.inModal<QAbstractButton>("discountFormCancel"));
        p.w.inModal<QAbstractButton>("discountFormCancel")->click();
        QTRY_VERIFY(out.done);
    }

    // Cancel returns no form result, but the coroutine still completes and sets done.
    void formDialogCancel() {
        Page p;
        p.w.window.show();
        Outcome out;
        auto task = runForm(&p.w.window, &out);
        QTRY_VERIFY(p.w.inModal<QAbstractButton>("discountFormCancel"));
        p.w.inModal<QAbstractButton>("discountFormCancel")->click();
        QTRY_VERIFY(out.done);
        QVERIFY(!out.form);
    }

    void selectorShapes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shape");
        // The rows sit on both sides of the 600 px boundary: 599 gets a bottom sheet and 600 a
        // dialog.
        QTest::newRow("599: sheet") << 599 << "foodSelectorSheet";
        QTest::newRow("600: dialog") << 600 << "foodSelectorDialog";
    }
    void selectorShapes() {
        QFETCH(int, width);
        QFETCH(QString, shape);
        Page p(width, 800);
        p.w.window.show();
        Outcome out;
        auto task = runSelector(&p.w.window, {food(2, "Bolani")}, &out);
        QTRY_VERIFY(p.w.modal());
        QCOMPARE(p.w.modal()->objectName(), shape);
        if (shape == "foodSelectorSheet") {
            // Opens at half the window; the handle drags it up to 90% and no further.
            QTRY_COMPARE(p.w.modal()->height(), 400);
            QWidget* handle = p.w.inModal<QWidget>("sheetHandle");
            // The press lands 2 px into the handle. The move is sent by hand with the left button
            // held, to a point 600 px above the handle, far past the top limit.
            QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(20, 2));
            QMouseEvent move(QEvent::MouseMove, QPointF(20, -600), handle->mapToGlobal(QPointF(20, -600)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &move);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(20, -600));
            QTRY_COMPARE(p.w.modal()->height(), 720);
            // At full height the confirm button lies within the sheet.
            QVERIFY(p.w.inModal<QPushButton>("selectorConfirm")->isVisibleTo(p.w.modal()));
        }
        auto* confirm = p.w.inModal<QPushButton>("selectorConfirm");
        QVERIFY(!confirm->isEnabled()); // one candidate still has to be chosen
        // Choosing the only candidate enables confirm, and the result carries its id.
        p.w.inModal<QRadioButton>("selectorRadio")->click();
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QTRY_VERIFY(out.done);
        QCOMPARE(out.food->id, 2);
    }

    // The dialog's list is as tall as its rows; a description starts under the name, past the 20 px
    // mark; a food without one takes no extra line; a tap anywhere on a row chooses it.
    void selectorRows_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void selectorRows() {
        QFETCH(kit::AppLocale, locale);
        testsupport::useLanguage(locale);
        Page p(1280, 800);
        p.w.window.show();
        Outcome out;
        auto task = runSelector(&p.w.window, menu(), &out);
        QTRY_VERIFY(p.w.inModal<QScrollArea>("selectorList"));
        auto* list = p.w.inModal<QScrollArea>("selectorList");
        // The list has a size only once it is laid out, so the wait also checks its content's
        // height.
        QTRY_VERIFY(list->isVisible() && list->widget()->height() > 0);
        const QList<QFrame*> rows = p.w.modal()->findChildren<QFrame*>("selectorRow");
        QCOMPARE(rows.size(), 3);
        // A scroll maximum of 0 means every row fits. The gap left under the last row may be at
        // most 8 px.
        QCOMPARE(list->verticalScrollBar()->maximum(), 0);
        const int rowsBottom = rows.last()->mapTo(list, QPoint(0, rows.last()->height())).y();
        QVERIFY2(
            list->height() - rowsBottom <= 8,
            qPrintable(QStringLiteral("list %1 high, rows end at %2").arg(list->height()).arg(rowsBottom)));

        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        for (QFrame* row : rows) {
            auto* radio = row->findChild<QRadioButton*>("selectorRadio");
            // The style is asked where it places the radio's indicator and text, with the option
            // filled the way the radio paints itself.
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            const QRect mark =
                radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
            // Each radio mark must be at least 20 px square, the test's own limit.
            QVERIFY2(mark.width() >= 20 && mark.height() >= 20, qPrintable(radio->text()));
            const QRect name = radio->style()
                                   ->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)
                                   .translated(radio->mapTo(row, QPoint()));
            auto* about = row->findChild<QLabel*>("selectorDescription");
            // Mantu has no description: no label exists, and the row is the radio plus 12 px.
            if (radio->text() == "Mantu") {
                QVERIFY(!about);
                QCOMPARE(row->height(), radio->height() + 12);
                continue;
            }
            QVERIFY(about);
            // The label's geometry is relative to its parent, so it is shifted by the parent's
            // position in the row.
            const QRect under = about->geometry().translated(about->parentWidget()->mapTo(row, QPoint()));
            // The description's starting edge lines up with the name's text: left edges in
            // left-to-right, right edges in right-to-left.
            QCOMPARE(rtl ? under.right() : under.left(), rtl ? name.right() : name.left());
        }

        auto* confirm = p.w.inModal<QPushButton>("selectorConfirm");
        QVERIFY(!confirm->isEnabled());
        // A click on the second row's description, not on its radio, must choose Bolani, id 2.
        QTest::mouseClick(rows.at(1)->findChild<QLabel*>("selectorDescription"), Qt::LeftButton);
        QVERIFY(rows.at(1)->findChild<QRadioButton*>("selectorRadio")->isChecked());
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QTRY_VERIFY(out.done);
        QCOMPARE(out.food->id, 2);
    }

    // A name of 1,000 letters without a blank, or of many lines, widens neither the selector nor
    // its list: each row's mark, its name and its description stand inside the window, and the
    // long name's mark chooses it.
    void longNamesKeepTheSelectorInItsWindow_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::newRow("en 500, sheet") << testsupport::kEnUs << 500;
        QTest::newRow("fa 500, sheet") << testsupport::kFaAf << 500;
        QTest::newRow("en 1280, dialog") << testsupport::kEnUs << 1280;
        QTest::newRow("fa 1280, dialog") << testsupport::kFaAf << 1280;
    }
    void longNamesKeepTheSelectorInItsWindow() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        testsupport::useLanguage(locale);
        // An 11-letter word repeated 91 times gives 1,001 letters; left(1000) cuts it to exactly
        // 1,000 letters with no blank.
        const QString thousand = QStringLiteral("Abdulrahman").repeated(91).left(1000);
        // Nine line breaks in a row sit between the last two words, besides the one after the
        // first.
        const QString lines = QStringLiteral("Zia\nKabob\n\n\n\n\n\n\n\n\nHouse");
        Outcome out; // outlives the page, which ends the selector's run as it goes
        Page p(width, 800);
        p.w.window.show();
        // Each long food uses its text as both name and description, so both kinds of label are
        // measured.
        auto task = runSelector(
            &p.w.window, {food(7, thousand, thousand), food(8, lines, lines), food(1, "Kabuli Palaw")}, &out);
        QTRY_VERIFY(p.w.inModal<QScrollArea>("selectorList"));
        testsupport::settleViews();
        QWidget* window = &p.w.window;
        // The window must not have grown to fit the text.
        QCOMPARE(window->width(), width);
        // Maps a rectangle in a widget's coordinates into the window's, keeping its size.
        const auto inWindow = [window](QWidget* widget, const QRect& rect) {
            return QRect(widget->mapTo(window, rect.topLeft()), rect.size());
        };
        const auto where = [](const QRect& rect) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height());
        };
        // Gives the indicator's rect in the radio's coordinates, as the style places it.
        const auto markOf = [](QRadioButton* radio) {
            QStyleOptionButton option;
            option.initFrom(radio);
            return radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        };
        QWidget* selector = p.w.modal();
        // The whole selector must lie inside the window.
        QVERIFY2(window->rect().contains(inWindow(selector, selector->rect())),
                 qPrintable(where(inWindow(selector, selector->rect()))));
        auto* list = p.w.inModal<QScrollArea>("selectorList");
        // room is the part of the list's viewport inside the window. Every box, mark and
        // description is checked to fall within it horizontally.
        const QRect room = inWindow(list->viewport(), list->viewport()->rect()).intersected(window->rect());
        const QList<QRadioButton*> radios = selector->findChildren<QRadioButton*>("selectorRadio");
        QCOMPARE(radios.size(), 3);
        for (QRadioButton* radio : radios) {
            const QRect box = inWindow(radio, radio->rect());
            QVERIFY2(box.left() >= room.left() && box.right() <= room.right(), qPrintable(where(box)));
            const QRect mark = inWindow(radio, markOf(radio));
            QVERIFY2(mark.left() >= room.left() && mark.right() <= room.right(), qPrintable(where(mark)));
        }
        for (QLabel* about : selector->findChildren<QLabel*>("selectorDescription")) {
            const QRect box = inWindow(about, about->rect());
            QVERIFY2(box.left() >= room.left() && box.right() <= room.right(), qPrintable(where(box)));
        }
        // A name of many lines stands on one, as high as a short one.
        QVERIFY(!radios.at(1)->text().contains(QLatin1Char('\n')));
        // The many-line name must be as high as the plain third one.
        QCOMPARE(radios.at(1)->height(), radios.at(2)->height());
        QRadioButton* longest = radios.first();
        // A click at the mark's centre, through the window, must check the 1,000-letter row, and
        // confirming returns food 7.
        testsupport::clickThroughWindow(longest, markOf(longest).center());
        QVERIFY(longest->isChecked());
        p.w.inModal<QPushButton>("selectorConfirm")->click();
        QTRY_VERIFY(out.done);
        QCOMPARE(out.food->id, 7);
    }

    // The switch, the add-food button and the delete button end on one line, the card's margin in.
    void cardEdgesLineUp_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void cardEdgesLineUp() {
        QFETCH(kit::AppLocale, locale);
        testsupport::useLanguage(locale);
        Page p;
        p.w.repo.discounts.answer({discount(1, 15, {{1, "Kabuli Palaw"}})});
        p.open();
        QTRY_COMPARE(p.cards().size(), 1);
        DiscountCard* card = p.card(1);
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        // Measures the distance from the card's trailing edge to the widget's end. In
        // right-to-left that is the box's left x; otherwise it is the card's last column minus the
        // box's right, so with a 400 px card and a box ending at 378 it is 399 - 378 = 21.
        auto endOf = [&](const char* name) {
            auto* widget = card->findChild<QWidget*>(QLatin1String(name));
            const QRect box(widget->mapTo(card, QPoint()), widget->size());
            return rtl ? box.left() : card->width() - 1 - box.right();
        };
        // 20 px inside the card's 1 px border.
        QCOMPARE(endOf("discountSwitch"), 21);
        QCOMPARE(endOf("discountAddFood"), 21);
        QCOMPARE(endOf("discountDelete"), 21);
    }

    void selectorEmptyAndClose() {
        Page p;
        p.w.window.show();
        Outcome none;
        // An empty candidate list opens no modal. The coroutine is already done on return, with no
        // food and with the empty-list snack.
        auto task = runSelector(&p.w.window, {}, &none);
        QVERIFY(none.done);
        QVERIFY(!none.food);
        QVERIFY(!p.w.modal());
        QCOMPARE(p.snack(), QStringLiteral("No food left"));
        Outcome closed;
        auto second = runSelector(&p.w.window, menu(), &closed);
        // The close button ends the selector without a food.
        QTRY_VERIFY(p.w.inModal<QToolButton>("selectorClose"));
        p.w.inModal<QToolButton>("selectorClose")->click();
        QTRY_VERIFY(closed.done);
        QVERIFY(!closed.food);
    }

    void arrowsAndWidths() {
        // The expected widths: 500 gives 400 and 599 gives 479, each four fifths of the width
        // rounded down; 600 gives 400 again.
        QCOMPARE(ScreenDiscount::cardWidthFor(500), 400);
        QCOMPARE(ScreenDiscount::cardWidthFor(599), 479);
        QCOMPARE(ScreenDiscount::cardWidthFor(600), 400);
        // Arrows show at 600 with two cards, but not with one card or at 599.
        QVERIFY(ScreenDiscount::showsArrows(600, 2));
        QVERIFY(!ScreenDiscount::showsArrows(600, 1));
        QVERIFY(!ScreenDiscount::showsArrows(599, 2));
        // The expected scroll targets: from 0, a step right lands at 416, one 400 px card plus 16.
        // From 832 the step would reach 1248, so it stops at 900, the last argument.
        QCOMPARE(ScreenDiscount::scrollTarget(0, 400, false, 900), 0); // left at the start stays
        QCOMPARE(ScreenDiscount::scrollTarget(0, 400, true, 900), 416);
        QCOMPARE(ScreenDiscount::scrollTarget(832, 400, true, 900), 900);

        Page two(600, 800);
        two.w.repo.discounts.answer({discount(1, 10, {}), discount(2, 20, {})});
        two.open();
        QTRY_COMPARE(two.cards().size(), 2);
        QTRY_VERIFY(two.w.visible<QAbstractButton>("scrollLeft"));
        QCOMPARE(two.w.visible<QAbstractButton>("scrollLeft")->toolTip(), QStringLiteral("Scroll left"));
        QCOMPARE(two.w.visible<QAbstractButton>("scrollRight")->toolTip(), QStringLiteral("Scroll right"));
        QCOMPARE(two.cards().first()->width(), 400);
        two.w.visible<QAbstractButton>("scrollLeft")->click();
        // After 350 ms the bar is still at 0, so a left step at the start does nothing.
        QTest::qWait(350);
        QCOMPARE(two.w.visible<QScrollArea>("discountStrip")->horizontalScrollBar()->value(), 0);
        two.w.visible<QAbstractButton>("scrollRight")->click();
        // Any positive value shows that the right arrow moved the strip.
        QTRY_VERIFY(two.w.visible<QScrollArea>("discountStrip")->horizontalScrollBar()->value() > 0);

        Page one(600, 800);
        one.w.repo.discounts.answer({discount(1, 10, {})});
        one.open();
        QTRY_COMPARE(one.cards().size(), 1);
        QVERIFY(!one.w.visible<QAbstractButton>("scrollLeft"));
        Page narrow(599, 800);
        narrow.w.repo.discounts.answer({discount(1, 10, {}), discount(2, 20, {})});
        narrow.open();
        QTRY_COMPARE(narrow.cards().size(), 2);
        QVERIFY(!narrow.w.visible<QAbstractButton>("scrollLeft"));
        // Below 600 the card width follows the window, at 479.
        QCOMPARE(narrow.cards().first()->width(), 479);
        // The strip scrolls: its bar runs under the cards, clear of their lower edge.
        auto* strip = narrow.w.visible<QScrollArea>("discountStrip");
        QTRY_VERIFY(strip->horizontalScrollBar()->isVisible());
        // Takes the bar's rect in the strip's coordinates; each card's bottom must sit above its
        // top.
        const QRect bar(strip->horizontalScrollBar()->mapTo(strip, QPoint(0, 0)),
                        strip->horizontalScrollBar()->size());
        for (QWidget* card : narrow.cards()) {
            const QRect drawn(card->mapTo(strip, QPoint(0, 0)), card->size());
            QVERIFY2(
                drawn.bottom() < bar.top(),
                qPrintable(QStringLiteral("card to %1, bar from %2").arg(drawn.bottom()).arg(bar.top())));
        }
    }

    void startAndEmptyState() {
        Page p;
        p.open();
        QTRY_VERIFY(p.w.visible<QWidget>("discountEmpty"));
        // The screen loads the discounts first, then the foods.
        QCOMPARE(p.w.repo.calls, (QStringList{"getAllDiscounts", "getAllFoods"}));
        Page failing;
        // A failing discount answer shows its message as a snack and still ends in the empty
        // state.
        failing.w.repo.discounts.fail("The discounts could not be loaded");
        failing.open();
        QTRY_COMPARE(failing.snack(), QStringLiteral("The discounts could not be loaded"));
        QTRY_VERIFY(failing.w.visible<QWidget>("discountEmpty"));
    }

    void cardShowsDiscount() {
        Page p;
        p.w.repo.discounts.answer(
            {discount(1, 15, {{1, "Kabuli Palaw"}}), discount(2, 30, {}, false, std::nullopt)});
        p.open();
        QTRY_COMPARE(p.cards().size(), 2);
        QCOMPARE(p.card(1)->findChild<QLabel*>("discountAmount")->text(), QStringLiteral("-15%"));
        QVERIFY(p.card(1)->findChild<QCheckBox*>("discountSwitch")->isChecked());
        QVERIFY(!p.card(2)->findChild<QCheckBox*>("discountSwitch")->isChecked());
        QCOMPARE(p.card(2)->findChild<QLabel*>("discountDeadline")->text(),
                 AppStrings::discountDeadlineNone());
        // A set deadline is written with its year.
        QVERIFY(p.card(1)->findChild<QLabel*>("discountDeadline")->text().contains("2026"));
        QVERIFY(p.card(2)->findChild<QLabel*>("discountNoFoods"));
        QCOMPARE(p.card(1)->findChildren<QWidget*>("discountFoodChip").size(), 1);

        // The switches are the app's: a dark track with the white knob at its end when on, a light
        // one with the knob at its start when off.
        for (const auto& [card, on] : {std::pair{1, true}, std::pair{2, false}}) {
            auto* toggle = qobject_cast<AppSwitch*>(p.card(card)->findChild<QCheckBox*>("discountSwitch"));
            QVERIFY(toggle);
            // The switch is 44 by 24.
            QCOMPARE(toggle->size(), QSize(44, 24));
            const QImage drawn = toggle->grab().toImage();
            // The knob's centre lies right of the middle when on. The track is sampled at the
            // knob's mirror image across the switch: a knob at x 34 in a 44 px switch gives x 9.
            // Near black means on and mid grey means off, and the knob itself must be near white.
            const QPoint knob = toggle->knobRect().center().toPoint();
            QCOMPARE(knob.x() > toggle->width() / 2, on);
            QVERIFY(qGray(drawn.pixel(knob)) > 245);
            const int track = qGray(drawn.pixel(toggle->width() - 1 - knob.x(), knob.y()));
            QVERIFY2(on ? track < 60 : (track > 150 && track < 230), qPrintable(QString::number(track)));
        }

        // The chip's delete mark sits in the middle of its square, as high as the name.
        auto* chip = p.card(1)->findChild<QWidget*>("discountFoodChip");
        auto* mark = chip->findChild<QAbstractButton*>("chipRemove");
        // The mark's own area is cut from the chip's grab, and its top-left pixel is taken as the
        // background.
        const QImage drawn = chip->grab().toImage().copy(mark->geometry());
        const int fill = qGray(drawn.pixel(0, 0));
        QList<int> rows;
        // This collects each row holding a pixel more than 80 grey levels from the background, one
        // entry per row.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (std::abs(qGray(drawn.pixel(x, y)) - fill) > 80) {
                    rows << y;
                    break;
                }
        QVERIFY(!rows.isEmpty());
        // A centred mark has symmetric ink: in a 20 px square with ink on rows 5 to 14, 5 + 14 =
        // 19 = 20 - 1. Up to 2 px off is allowed.
        QVERIFY2(std::abs(rows.first() + rows.last() - (drawn.height() - 1)) <= 2,
                 qPrintable(QStringLiteral("mark rows %1 to %2 of %3")
                                .arg(rows.first())
                                .arg(rows.last())
                                .arg(drawn.height())));
    }

    // Create, add a food, remove it, switch, delete, each through the holder; busy blocks the page.
    void changesGoThroughTheHolder() {
        Page p;
        p.w.repo.discounts.fallback.value = {discount(1, 15, {{1, "Kabuli Palaw"}})};
        p.open();
        QTRY_COMPARE(p.cards().size(), 1);
        // Waiting for all three foods ensures the selector later filters the full menu.
        QTRY_COMPARE(p.w.cubit().state().foods.size(), 3);
        // Calls made while loading are cleared so each step's call is seen on its own.
        p.w.repo.calls.clear();

        // Create.
        p.w.visible<QPushButton>("discountAddNew")->click();
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountAmountField"));
        p.w.inModal<AppTextField>("discountAmountField")->setText("20");
        pickDeadline(p.w);
        // The repository's answer is held until creating->open(), which keeps the page busy long
        // enough to inspect it.
        auto creating = p.w.repo.steps.answerLater(true);
        p.w.inModal<QPushButton>("discountFormSave")->click();
        // The call carries the typed amount, 20.
        QTRY_COMPARE(p.w.repo.calls, QStringList{"addDiscount 20"});
        // While it runs the page takes no taps and the card's controls are off.
        QTRY_VERIFY(p.w.visible<QWidget>("busyCover"));
        QTRY_VERIFY(p.card(1) && !p.card(1)->findChild<QAbstractButton*>("discountDelete")->isEnabled());
        creating->open();
        QTRY_VERIFY(!p.w.visible<QWidget>("busyCover"));

        // Add a food: the selector offers the two not covered.
        p.w.repo.calls.clear();
        QTRY_VERIFY(p.card(1));
        p.card(1)->findChild<QAbstractButton*>("discountAddFood")->click();
        QTRY_VERIFY(p.w.modal());
        // Food 1 is covered, so two candidates remain, and the second one chosen is id 3.
        QCOMPARE(p.w.modal()->findChildren<QRadioButton*>("selectorRadio").size(), 2);
        p.w.modal()->findChildren<QRadioButton*>("selectorRadio").at(1)->click();
        p.w.inModal<QPushButton>("selectorConfirm")->click();
        // The call names the food first, then the discount.
        QTRY_COMPARE(p.w.repo.calls.value(0), QStringLiteral("addFoodToDiscount 3 1"));

        // Remove the covered one, switch it off.
        QTRY_VERIFY(p.card(1) && p.card(1)->findChild<QWidget*>("discountFoodChip"));
        // Each control is waited on until enabled, since controls are off while the previous
        // change runs.
        QTRY_VERIFY(p.card(1)->findChild<RemovableChip*>("discountFoodChip")->removeButton()->isEnabled());
        p.card(1)->findChild<RemovableChip*>("discountFoodChip")->removeButton()->click();
        QTRY_VERIFY(p.w.repo.calls.contains("removeFoodFromDiscount 1 1"));
        QTRY_VERIFY(p.card(1) && p.card(1)->findChild<QCheckBox*>("discountSwitch")->isEnabled());
        p.card(1)->findChild<QCheckBox*>("discountSwitch")->click();
        // Switching off sends the discount id and 0.
        QTRY_VERIFY(p.w.repo.calls.contains("toggleFoodDiscount 1 0"));

        // Delete only after confirming.
        QTRY_VERIFY(p.card(1) && p.card(1)->findChild<QAbstractButton*>("discountDelete")->isEnabled());
        p.card(1)->findChild<QAbstractButton*>("discountDelete")->click();
        QTRY_VERIFY(p.w.inModal<QAbstractButton>("cancelButton"));
        p.w.inModal<QAbstractButton>("cancelButton")->click();
        QTRY_VERIFY(!p.w.modal());
        // Cancelling the confirmation makes no delete call; the second try confirms.
        QVERIFY(!p.w.repo.calls.filter("deleteDiscount").size());
        p.card(1)->findChild<QAbstractButton*>("discountDelete")->click();
        QTRY_VERIFY(p.w.inModal<QAbstractButton>("confirmButton"));
        p.w.inModal<QAbstractButton>("confirmButton")->click();
        QTRY_VERIFY(p.w.repo.calls.contains("deleteDiscount 1"));
    }

    // A chip with a long food name ends it in "…" within the card: its delete mark stays in view,
    // and a click on it, where the window shows it, takes the food off the discount.
    void longFoodNameKeepsTheChipsDeleteMark_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("longName");
        // The candidate names are 308 letters in one run, 1,000 letters in one run, and a name
        // with line breaks.
        const QString letters = QStringLiteral("Abdulrahman").repeated(28);
        const QString thousand = QStringLiteral("Abdulrahman").repeated(91).left(1000);
        const QString lines = QStringLiteral("Zia\nKabob\n\n\n\n\n\n\n\n\nHouse");
        QTest::newRow("en 1280") << testsupport::kEnUs << 1280 << letters;
        QTest::newRow("fa 500") << testsupport::kFaAf << 500 << letters;
        QTest::newRow("en 500, 1,000 letters") << testsupport::kEnUs << 500 << thousand;
        QTest::newRow("fa 500, 1,000 letters") << testsupport::kFaAf << 500 << thousand;
        QTest::newRow("en 500, line breaks") << testsupport::kEnUs << 500 << lines;
        QTest::newRow("en 1280, line breaks") << testsupport::kEnUs << 1280 << lines;
    }
    void longFoodNameKeepsTheChipsDeleteMark() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, longName);
        useLanguage(locale);
        Page p(width, 900);
        // The long food has id 4 and stands before Kabuli Palaw on the card.
        p.w.repo.discounts.fallback.value = {discount(1, 15, {{4, longName}, {1, "Kabuli Palaw"}})};
        p.open();
        QTRY_COMPARE(p.cards().size(), 1);
        testsupport::settleViews();
        QCOMPARE(p.w.window.width(), width);
        auto* foods = p.card(1)->findChild<QScrollArea*>("discountFoods");
        // What the list shows of its chips, within the window.
        const QRect shown = foods->viewport()->rect().intersected(
            QRect(foods->viewport()->mapFrom(&p.w.window, QPoint(0, 0)), p.w.window.size()));
        RemovableChip* longChip = nullptr;
        for (auto* chip : p.card(1)->findChildren<RemovableChip*>("discountFoodChip")) {
            QAbstractButton* mark = chip->removeButton();
            const QRect at(mark->mapTo(foods->viewport(), QPoint(0, 0)), mark->size());
            QVERIFY2(shown.contains(at),
                     qPrintable(chip->body()->text().left(20) + QStringLiteral(": mark at ") +
                                QString::number(at.left()) + QStringLiteral("..") +
                                QString::number(at.right())));
            // The long chip is found by its foodId property, not by its text, since the text may
            // be cut.
            if (chip->property("foodId").toLongLong() == 4)
                longChip = chip;
        }
        QVERIFY(longChip);
        // One line, as high as the short name's chip; the line breaks show as blanks.
        for (auto* chip : p.card(1)->findChildren<RemovableChip*>("discountFoodChip"))
            QCOMPARE(chip->height(), longChip->height());
        // Each line break becomes one blank, so the nine breaks in a row give nine blanks in a
        // row.
        QCOMPARE(longChip->body()->text(), QString(longName).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        shot(&p.w.window, QStringLiteral("discounts_long_food_%1").arg(width));
        p.w.repo.calls.clear();
        // A click on the long chip's mark, through the window, must remove food 4 from discount 1.
        testsupport::clickThroughWindow(longChip->removeButton());
        QTRY_VERIFY2(p.w.repo.calls.contains("removeFoodFromDiscount 4 1"),
                     qPrintable(p.w.repo.calls.join(", ")));
    }

    // An "&" in a food name shows as typed in the selector's rows and on a chip, and makes no
    // keyboard shortcut.
    void ampersandInANameIsNoShortcut() {
        Page p(1280, 800);
        p.w.repo.discounts.fallback.value = {discount(1, 15, {{5, "Fish&Chips"}})};
        p.open();
        QTRY_COMPARE(p.cards().size(), 1);
        auto* chip = p.card(1)->findChild<RemovableChip*>("discountFoodChip");
        // The chip keeps the & as typed and has no shortcut.
        QCOMPARE(chip->body()->text(), QStringLiteral("Fish&Chips"));
        QVERIFY(chip->body()->shortcut().isEmpty());

        Outcome out;
        auto task = runSelector(&p.w.window, {food(5, "Fish&Chips"), food(6, "Tea && cake")}, &out);
        QTRY_VERIFY(p.w.inModal<QRadioButton>("selectorRadio"));
        const QList<QRadioButton*> radios = p.w.modal()->findChildren<QRadioButton*>("selectorRadio");
        QCOMPARE(radios.size(), 2);
        // What a button shows of its text: "&&" is one "&", a lone "&" marks the next letter.
        const auto shownOf = [](QString text) {
            return text.replace(QLatin1String("&&"), QStringLiteral("\x01"))
                .remove(u'&')
                .replace(u'\x01', u'&');
        };
        QCOMPARE(shownOf(radios.at(0)->text()), QStringLiteral("Fish&Chips"));
        QCOMPARE(shownOf(radios.at(1)->text()), QStringLiteral("Tea && cake"));
        for (QRadioButton* radio : radios)
            QVERIFY(radio->shortcut().isEmpty());
        // Closing ends the coroutine before the page goes.
        p.w.inModal<QAbstractButton>("selectorClose")->click();
        QTRY_VERIFY(out.done);
    }

    void everyFoodCoveredShowsInfo() {
        Page p;
        p.w.repo.discounts.fallback.value = {
            discount(1, 15, {{1, "Kabuli Palaw"}, {2, "Bolani"}, {3, "Mantu"}})};
        p.open();
        QTRY_COMPARE(p.cards().size(), 1);
        QTRY_COMPARE(p.w.cubit().state().foods.size(), 3);
        // The add button is waited on until enabled, after the foods have loaded.
        QTRY_VERIFY(p.card(1)->findChild<QAbstractButton*>("discountAddFood")->isEnabled());
        p.card(1)->findChild<QAbstractButton*>("discountAddFood")->click();
        // With every food covered no selector opens: the snack shows at once, and after one turn
        // there is still no modal.
        QCOMPARE(p.snack(), AppStrings::discountNoFoodsAvailable());
        QTest::qWait(0);
        QVERIFY(!p.w.modal());
    }

    void screenshots_data() {
        // Each row gives the locale, the window width and the name of the saved picture.
        testsupport::addShotRows({{"en", testsupport::kEnUs, 1280, "discounts_en"},
                                  {"fa", testsupport::kFaAf, 1280, "discounts_fa"},
                                  {"fa 500", testsupport::kFaAf, 500, "discounts_fa_500"},
                                  {"en empty", testsupport::kEnUs, 1280, "discounts_empty_en"}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, name);
        useLanguage(locale);
        Page p(width, 900);
        // Three discounts are loaded unless the row's name marks the empty state.
        if (!name.contains("empty"))
            p.w.repo.discounts.fallback.value = {discount(1, 15, {{1, "Kabuli Palaw"}, {2, "Bolani"}}),
                                                 discount(2, 30, {}, false, std::nullopt),
                                                 discount(3, 50, {{3, "Mantu"}})};
        p.open();
        if (name.contains("empty"))
            QTRY_VERIFY(p.w.visible<QWidget>("discountEmpty"));
        else
            QTRY_COMPARE(p.cards().size(), 3);
        QTRY_COMPARE(p.w.cubit().state().foods.size(), 3);
        QTest::qWait(50);
        testsupport::saveScreenshot(&p.w.window, name);
        if (name.contains("empty"))
            return;
        p.w.visible<QPushButton>("discountAddNew")->click();
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountAmountField"));
        p.w.inModal<AppTextField>("discountAmountField")->setText("15");
        // Saving with only the amount leaves the deadline empty, so the form's picture shows its
        // error.
        p.w.inModal<QPushButton>("discountFormSave")->click();
        testsupport::saveScreenshot(&p.w.window, name + "_form");
        QTest::mouseClick(p.w.inModal<AppTextField>("discountDeadlineField")->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(p.w.inModal<QCalendarWidget>("datePickerCalendar"));
        testsupport::saveScreenshot(&p.w.window, name + "_deadline");
        p.w.inModal<QAbstractButton>("pickerCancel")->click();
        QTRY_VERIFY(p.w.inModal<AppTextField>("discountDeadlineField"));
        p.w.inModal<QAbstractButton>("discountFormCancel")->click();
        QTRY_VERIFY(!p.w.modal());
        // Card 2 has no foods, so all three foods are offered.
        p.card(2)->findChild<QAbstractButton*>("discountAddFood")->click();
        QTRY_VERIFY(p.w.modal());
        p.w.modal()->findChildren<QRadioButton*>("selectorRadio").at(0)->click();
        QTest::qWait(50);
        testsupport::saveScreenshot(&p.w.window, name + "_selector");
    }
};

// Runs the slots in declaration order under a QApplication.
QTEST_MAIN(TestDiscounts)
#include "test_discounts.moc"
