/*
 * Checks the app's input, button and picture widgets by building each one, driving it with keys,
 * clicks, pastes, input-method commits or canned network answers, and reading back its text,
 * state, geometry or painted pixels. QtTest runs initTestCase once before the other private slots;
 * it installs the translated messages and sends the network image cache into the temporary
 * directory that TestInputs owns for the whole run. Each slot ending in _data adds columns and
 * rows, and its same-named partner is run once per row, reading the values with QFETCH. Checks
 * that measure geometry or grab pixels show their window and wait for it to be exposed first,
 * because layout and painting only settle once a widget is on screen.
 */
#include "support/sign_in_screens.h"
#include "support/widget_support.h"

#include <presentation/components/app_circle_avatar.h>
#include <presentation/components/app_circle_image.h>
#include <presentation/components/app_drop_down.h>
#include <presentation/components/app_elevated_button.h>
#include <presentation/components/app_image.h>
#include <presentation/components/app_phone_field.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/custom_row_icon.h>
#include <presentation/components/dotted_picker_box.h>
#include <presentation/components/submit_section.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/initials.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/file_selector.h>
#include <kit/core/support/network_image.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/phone_input.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

// A box of three lines that takes six characters, shown and focused.
struct SixCharacterBox {
    // Parent of the field, so destroying the struct also deletes the field and its edit.
    QWidget window;
    // Non-owning pointer; the window deletes the field.
    AppTextField* field = nullptr;
    // The field's multi-line editor, kept so that callers can move its cursor and send keys to it
    // directly.
    QPlainTextEdit* edit = nullptr;
    // Builds a three-line field capped at six characters. The window is shown before focus is set,
    // so the keys that callers send land in the edit.
    SixCharacterBox() {
        AppTextField::Params params;
        params.maxLines = 3;
        params.maxLength = 6;
        // With the multiline kind the field is read through textEdit(), a QPlainTextEdit, rather
        // than through lineEdit().
        params.keyboardType = KeyboardType::multiline;
        field = new AppTextField(params, &window);
        edit = field->textEdit();
        window.show();
        edit->setFocus();
    }
    // Puts the cursor at at, selecting up to to when given.
    void placeCursor(int at, int to = -1) const {
        // textCursor() returns a copy, so the moved cursor only takes effect once it is passed
        // back through setTextCursor. When to is given, KeepAnchor leaves the anchor at at and
        // selects up to to; placeCursor(2, 3) therefore selects the third character. The default
        // of -1 leaves a bare cursor with no selection.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(at);
        if (to >= 0)
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
};

} // namespace

// Holds the QTemporaryDir as a member so the translations, cache and picture files written into it
// outlast every slot and are removed when the test object goes away.
class TestInputs : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        // The messages compared further down, such as "Enter your phone number", "Information" and
        // the "70 123 4567" placeholder, all come from this table, so the checks do not depend on
        // the shipped translations.
        testsupport::useTranslations(dir, {{"phone.error.required", "Enter your phone number"},
                                           {"phone.error.invalid", "Enter a valid mobile number"},
                                           {"phone.hint", "70 123 4567"},
                                           {"info", "Information"},
                                           {"app.ok", "OK"}});
        // Pictures cached by AppImage and the avatar land under the temporary directory and not in
        // a shared location.
        kit::NetworkImageCache::instance().setCacheDirectory(dir.filePath("image-cache"));
    }

    // The rows fix these rules: blank input of any kind gives "?"; a single word gives one letter
    // even when two are allowed; repeated blanks do not count as words; only the first words up to
    // the limit are used, upper-cased. Dari has no case, so its first letters come back unchanged.
    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("letters");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << 2 << "?";
        QTest::newRow("blank") << "   " << 2 << "?";
        QTest::newRow("tabs and newlines") << "\t\n " << 1 << "?";
        QTest::newRow("one word") << "ahmad" << 2 << "A";
        QTest::newRow("two words") << "ahmad karimi" << 2 << "AK";
        QTest::newRow("several blanks between") << "  ahmad    karimi  " << 2 << "AK";
        QTest::newRow("three words keep two") << "ahmad shah karimi" << 2 << "AS";
        QTest::newRow("first letter only") << "  zahra ahmadi" << 1 << "Z";
        QTest::newRow("dari") << "احمد کریمی" << 2 << "اک";
        // The emoji takes two UTF-16 units. With one letter allowed the result must hold both
        // units, so letters are counted by code point and not by QChar.
        QTest::newRow("surrogate pair kept whole") << "\U0001F600 x" << 1 << "\U0001F600";
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(int, letters);
        QFETCH(QString, expected);
        // Every row goes through the same call; the name and the letter limit are the only inputs.
        QCOMPARE(initialsOf(name, letters), expected);
    }

    // With no picture address the circle shows a text fallback. A blank name gives "?", and
    // "karimi" gives "K".
    void circleImageFallsBackToTheInitial() {
        AppCircleImage image(QString(), QStringLiteral("  "), 48);
        QCOMPARE(image.image()->findChild<QLabel*>("imageFallback")->text(), QStringLiteral("?"));
        AppCircleImage named(QString(), QStringLiteral("karimi"), 48);
        QCOMPARE(named.image()->findChild<QLabel*>("imageFallback")->text(), QStringLiteral("K"));
        // For a 48-pixel circle centred at (24, 24), the point (1, 1) lies about 32.5 pixels from
        // the centre, beyond the radius of 24, so the mask leaves it out, while the centre is
        // kept.
        QVERIFY(!named.mask().contains(QPoint(1, 1))); // clipped to a circle
        QVERIFY(named.mask().contains(QPoint(24, 24)));
    }

    // An empty message column means the number is accepted. The AF rows accept a nine-digit number
    // beginning with 7 with or without a leading zero, and reject a landline beginning with 2, a
    // short number and letters. The last row shows that the check depends on the chosen country:
    // the same Afghan digits fail under DE.
    void phoneValidation_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("national");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "AF"
                               << ""
                               << "Enter your phone number";
        QTest::newRow("blanks only") << "AF"
                                     << "   "
                                     << "Enter your phone number";
        QTest::newRow("afghan mobile") << "AF"
                                       << "701234567"
                                       << "";
        QTest::newRow("afghan mobile with trunk zero") << "AF"
                                                       << "0791234567"
                                                       << "";
        QTest::newRow("afghan landline") << "AF"
                                         << "201234567"
                                         << "Enter a valid mobile number";
        QTest::newRow("too short") << "AF"
                                   << "7012"
                                   << "Enter a valid mobile number";
        QTest::newRow("letters") << "AF"
                                 << "abc"
                                 << "Enter a valid mobile number";
        QTest::newRow("german mobile") << "DE"
                                       << "15123456789"
                                       << "";
        QTest::newRow("afghan mobile under another country") << "DE"
                                                             << "701234567"
                                                             << "Enter a valid mobile number";
    }
    void phoneValidation() {
        QFETCH(QString, iso);
        QFETCH(QString, national);
        QFETCH(QString, message);
        // The country supplies the dial code for the {iso, dial code, national} triple that the
        // static checks take.
        const kit::PhoneCountry country = kit::PhoneNumbers::countryForIsoCode(iso);
        // validationMessage gives nothing for a valid number; value_or turns that into an empty
        // string so it can be compared with the empty column.
        QCOMPARE(AppPhoneField::validationMessage({iso, country.dialCode, national}).value_or(QString()),
                 message);
    }

    // What the callers send: "+" and digits only, whatever the country's format writes between them.
    void phoneInternationalForm_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("national");
        QTest::addColumn<QString>("sent");
        // The trunk zero is dropped, so "0701234567" sends "+93701234567". Digits that are no
        // valid number are still joined ("+9312"). Empty or blank input sends an empty string, not
        // a bare "+93".
        QTest::newRow("afghan") << "AF"
                                << "701234567"
                                << "+93701234567";
        QTest::newRow("trunk zero") << "AF"
                                    << "0701234567"
                                    << "+93701234567";
        QTest::newRow("hyphens in the format") << "US"
                                               << "6502530000"
                                               << "+16502530000";
        QTest::newRow("not a number of the country") << "AF"
                                                     << "12"
                                                     << "+9312";
        QTest::newRow("nothing typed") << "AF"
                                       << ""
                                       << "";
        QTest::newRow("blanks only") << "AF"
                                     << "   "
                                     << "";
    }
    void phoneInternationalForm() {
        QFETCH(QString, iso);
        QFETCH(QString, national);
        QFETCH(QString, sent);
        const kit::PhoneCountry country = kit::PhoneNumbers::countryForIsoCode(iso);
        // internationalForm is static and works on the triple alone, with no widget involved.
        QCOMPARE(AppPhoneField::internationalForm({iso, country.dialCode, national}), sent);
    }

    // Tab passing through an untouched field says nothing; once a digit was typed, an emptied field
    // says it is required, and a submit checks in any case.
    void phoneFieldChecksOnceEdited() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new AppPhoneField({}, &window);
        auto* next = new QLineEdit(&window);
        column->addWidget(field);
        column->addWidget(next);
        // The window must be shown and active, or the Tab key would not move focus and the focus
        // check would mean nothing.
        QVERIFY(testsupport::showActive(&window));
        QLineEdit* edit = field->input()->edit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
        // Focus leaves the untouched phone field for the next edit without the field raising an
        // error.
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(field->errorText(), QString());
        // Changing the country before anything is typed also leaves the error empty; only
        // validate(), as on a submit, raises the required message.
        field->input()->setCountry(kit::PhoneNumbers::countryForIsoCode("DE"));
        QCOMPARE(field->errorText(), QString());
        QVERIFY(!field->validate()); // a submit
        QCOMPARE(field->errorText(), QStringLiteral("Enter your phone number"));

        // A second field, never shown, receives keys directly. One digit is too short, so it reads
        // as invalid; Backspace back to empty turns the error into the required message, because
        // the field has now been edited.
        AppPhoneField typed;
        QTest::keyClicks(typed.input()->edit(), "7");
        QCOMPARE(typed.errorText(), QStringLiteral("Enter a valid mobile number"));
        QTest::keyClick(typed.input()->edit(), Qt::Key_Backspace);
        QCOMPARE(typed.errorText(), QStringLiteral("Enter your phone number"));
    }

    void phoneFieldStartsAtAfghanistanAndFormats() {
        QList<kit::PhoneNumber> changes;
        // The first member of the parameters is the change callback, the second the submit
        // callback. Every change is appended here, so last() holds the most recent number.
        AppPhoneField field({[&changes](const kit::PhoneNumber& n) { changes.append(n); }, {}, {}});
        QCOMPARE(field.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(field.number().dialCode, QStringLiteral("+93"));
        QCOMPARE(field.number().isoCode, QStringLiteral("AF"));
        // The placeholder comes from the "phone.hint" translation installed in initTestCase.
        QCOMPARE(field.input()->edit()->placeholderText(), QStringLiteral("70 123 4567"));
        QCOMPARE(field.errorText(), QString()); // nothing before the first interaction
        // The letter x is dropped, so nine digits go in and the number is valid, which leaves the
        // error empty.
        QTest::keyClicks(field.input()->edit(), "7012x34567");
        QCOMPARE(field.number().number, QStringLiteral("701234567")); // only digits go in
        // completeNumber joins the dial code and the digits with no spaces, while
        // internationalNumber below gives the formatted display form with spaces.
        QCOMPARE(changes.last().completeNumber(), QStringLiteral("+93701234567"));
        QCOMPARE(field.internationalNumber(), QStringLiteral("+93 70 123 4567"));
        QCOMPARE(field.errorText(), QString());
        // Clearing an edited field reports the required message at once, without a submit.
        field.input()->edit()->clear();
        QCOMPARE(field.errorText(), QStringLiteral("Enter your phone number"));
    }

    void phoneFieldStaysLeftToRightInDari() {
        QWidget host;
        // The host is right to left, as in Dari, yet the input and its edit must both stay left to
        // right so that the digits read in dialling order.
        host.setLayoutDirection(Qt::RightToLeft);
        auto* field = new AppPhoneField({}, &host);
        QCOMPARE(field->input()->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(field->input()->edit()->layoutDirection(), Qt::LeftToRight);
    }

    void phoneFieldSaveCallsSubmittedOnlyWithANumber() {
        int submitted = 0;
        AppPhoneField field({{}, [&submitted](const kit::PhoneNumber&) { ++submitted; }, {}});
        // With no number entered, save() does not call the submit callback.
        field.save();
        QCOMPARE(submitted, 0);
        field.input()->setNationalNumber(QStringLiteral("701234567"));
        field.save();
        QCOMPARE(submitted, 1);
        // Return in the edit submits as well, so the count goes up to 2.
        QTest::keyClick(field.input()->edit(), Qt::Key_Return);
        QCOMPARE(submitted, 2);
    }

    void countryListChangesTheDialCode() {
        QWidget window;
        // The window is shown and exposed before the country button is clicked, so that the modal
        // overlay can open over it.
        window.resize(800, 600);
        auto* field = new AppPhoneField({}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->input()->countryButton()->click();
        auto* layer = kit::ModalOverlay::topmostOver(&window);
        QVERIFY(layer);
        auto* list = layer->content()->findChild<QListWidget*>("countryList");
        // The list holds more than 200 countries, and each item stores its ISO code under
        // Qt::UserRole; the loop finds Germany by that code rather than by its translated name.
        QVERIFY(list->count() > 200);
        QListWidgetItem* germany = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == "DE")
                germany = list->item(i);
        QVERIFY(germany);
        // Emitting itemActivated stands in for the user choosing the row.
        emit list->itemActivated(germany);
        // QTRY_COMPARE keeps running the event loop until the dial code turns to +49 or the
        // timeout passes, so an update that arrives after the activation still counts.
        QTRY_COMPARE(field->number().dialCode, QStringLiteral("+49"));
    }

    void numberKindKeepsOnlyDigits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // The plain number kind keeps only digits, drops the decimal point and turns a Persian
        // digit into ASCII. numberDecimal keeps the point, and the text kind keeps everything.
        QTest::newRow("number drops letters") << int(KeyboardType::number) << "12a3"
                                              << "123";
        QTest::newRow("number drops the point") << int(KeyboardType::number) << "1.5"
                                                << "15";
        QTest::newRow("number converts persian digits") << int(KeyboardType::number) << "۱2"
                                                        << "12";
        QTest::newRow("decimal keeps the point") << int(KeyboardType::numberDecimal) << "1.5"
                                                 << "1.5";
        QTest::newRow("text keeps all") << int(KeyboardType::text) << "12a3"
                                        << "12a3";
    }
    void numberKindKeepsOnlyDigits() {
        QFETCH(int, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QString changed;
        AppTextField::Params params;
        // The data column stores the kind as an int because the rows are built from enum values;
        // it is cast back here.
        params.keyboardType = KeyboardType(kind);
        params.onChanged = [&changed](const QString& t) { changed = t; };
        AppTextField field(params);
        field.show();
        // The clipboard paste goes through the same filter as typing, and onChanged receives the
        // filtered text, not the pasted text.
        QGuiApplication::clipboard()->setText(pasted);
        field.lineEdit()->setFocus();
        field.lineEdit()->paste();
        QCOMPARE(field.text(), kept);
        QCOMPARE(changed, kept);
        // After the paste a typed letter is refused only by the plain number kind; for decimal and
        // text the expected text gains the x.
        QTest::keyClicks(field.lineEdit(), "x");
        QCOMPARE(field.text(),
                 kind == int(KeyboardType::number) ? kept : kept + "x"); // only the plain number kind filters
    }

    // Typed key by key, as a Dari or Pashto keyboard sends them: every number kind holds ASCII digits,
    // the plain number kind nothing else; the phone field and the code boxes likewise.
    void typedDigitsBecomeAscii_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        // Each of the six fields is crossed with the four digit spellings, giving 24 rows that all
        // expect "1507". The named rows after them add what each kind keeps besides digits.
        const QStringList fields{"number", "decimal", "signed", "phone", "phoneInput", "codeBoxes"};
        const QList<std::pair<const char*, QString>> inputs{
            {"persian", QStringLiteral("۱۵۰۷")},
            {"arabic-indic", QStringLiteral("١٥٠٧")},
            {"ascii", QStringLiteral("1507")},
            {"mixed", QStringLiteral("۱5٠7")},
        };
        for (const QString& field : fields)
            for (const auto& [name, typed] : inputs)
                QTest::addRow("%s %s", qPrintable(field), name) << field << typed << "1507";
        QTest::newRow("number drops the rest") << "number"
                                               << "۱۲a-٣"
                                               << "123";
        // The Arabic decimal separator and the ASCII point both end up as ".", and the
        // Arabic-Indic digits around them become ASCII.
        QTest::newRow("decimal arabic separator") << "decimal"
                                                  << "۱۲٫۵"
                                                  << "12.5";
        QTest::newRow("decimal ascii point") << "decimal"
                                             << "١٢.٥"
                                             << "12.5";
        QTest::newRow("signed minus") << "signed"
                                      << "-۴۲"
                                      << "-42";
        // The phone kind keeps the blank and converts the digits around it, while phoneInput and
        // codeBoxes keep only digits.
        QTest::newRow("phone blanks") << "phone"
                                      << "۰۷۰ ۱۲۳"
                                      << "070 123";
        // The text kind converts nothing; the Persian digits stay as typed.
        QTest::newRow("text keeps persian") << "text"
                                            << "۱۲"
                                            << "۱۲";
        QTest::newRow("phoneInput drops the rest") << "phoneInput"
                                                   << "۷۰a۱"
                                                   << "701";
        QTest::newRow("codeBoxes drop the rest") << "codeBoxes"
                                                 << "۱x٢3"
                                                 << "123";
    }
    void typedDigitsBecomeAscii() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, held);
        QWidget host;
        // A right-to-left host stands in for a Dari or Pashto layout.
        host.setLayoutDirection(Qt::RightToLeft);
        auto* column = new QVBoxLayout(&host);
        QWidget* target = nullptr;
        std::function<QString()> value;
        // Each branch sets target, the widget that receives the keys, and value, which reads back
        // what the widget now holds: the national number for the phone input, the joined code for
        // the boxes, or the field's text.
        if (kind == "phoneInput") {
            auto* input = new kit::PhoneInput(QStringLiteral("+93"), &host);
            target = input->edit();
            value = [input] { return input->number().number; };
            column->addWidget(input);
        } else if (kind == "codeBoxes") {
            // Six code boxes; the typed digits go to the boxes widget itself, not to a child edit.
            auto* boxes = new kit::OtpBoxes(6, &host);
            target = boxes;
            value = [boxes] { return boxes->code(); };
            column->addWidget(boxes);
        } else {
            // Maps the row's kind names onto the field's keyboard kinds. Every kind used by the
            // rows that reach this branch is in the table.
            const QHash<QString, KeyboardType> kinds{{"number", KeyboardType::number},
                                                     {"decimal", KeyboardType::numberDecimal},
                                                     {"signed", KeyboardType::numberSigned},
                                                     {"phone", KeyboardType::phone},
                                                     {"text", KeyboardType::text}};
            AppTextField::Params params;
            params.keyboardType = kinds.value(kind);
            auto* field = new AppTextField(params, &host);
            target = field->lineEdit();
            value = [field] { return field->text(); };
            column->addWidget(field);
        }
        // Shown and active first, so setFocus and the typed keys take effect.
        QVERIFY(testsupport::showActive(&host));
        target->setFocus();
        testsupport::typeText(target, typed);
        QCOMPARE(value(), held);
    }

    // A label longer than its row wraps onto more lines before the info button, whole; one that
    // fits takes one line.
    void textFieldLabelWraps() {
        QWidget window;
        // 200 pixels is narrower than the label's text, which forces it to wrap; the 600-pixel
        // resize below lets it fit on one line.
        window.resize(200, 160);
        auto* column = new QVBoxLayout(&window);
        AppTextField::Params params;
        params.label = QStringLiteral("Maximum delivery distance (km)");
        params.helperText = QStringLiteral("How far a carrier takes the food");
        auto* field = new AppTextField(params, &window);
        column->addWidget(field);
        column->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* label = field->findChild<QLabel*>("fieldLabel");
        QCOMPARE(label->text(), params.label);
        // Plain text, so no part of the label is read as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const int oneLine = label->fontMetrics().height();
        // Confirms the starting case: the label's text is wider than the room it has, so wrapping
        // is the only way for it to fit whole.
        QVERIFY(label->fontMetrics().horizontalAdvance(params.label) > label->contentsRect().width());
        // QTRY_VERIFY because the height only settles after layout runs in the event loop.
        QTRY_VERIFY(label->height() >= 2 * oneLine);
        // The wrapped label ends before the info button starts, so the two never overlap, and the
        // field does not grow past the window.
        QVERIFY(label->geometry().right() < field->infoButton()->geometry().left());
        QVERIFY(field->width() <= 200);
        window.resize(600, 160);
        // Once widened, the label falls back to one line and keeps its full text, with nothing cut
        // off.
        QTRY_VERIFY(label->height() < 2 * oneLine);
        QCOMPARE(label->text(), params.label);
    }

    void textFieldHelperOnlyShowsInfoAndItsDialog() {
        QWidget window;
        window.resize(600, 400);
        AppTextField::Params params;
        // A helper text with no label: the label stays hidden and the helper text is only reached
        // through the info button.
        params.helperText = QStringLiteral("Minutes until the food is ready");
        params.validator = [](const QString& t) -> std::optional<QString> {
            return t.isEmpty() ? std::optional<QString>(QStringLiteral("Required")) : std::nullopt;
        };
        // maxLength of 5 caps typing; the validator rejects only empty text.
        params.maxLength = 5;
        auto* field = new AppTextField(params, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(field->infoButton());
        QVERIFY(!field->findChild<QLabel*>("fieldLabel")->isVisible());
        QCOMPARE(field->infoButton()->toolTip(), params.helperText);
        field->infoButton()->click();
        auto* layer = kit::ModalOverlay::topmostOver(&window);
        QVERIFY(layer);
        // The dialog's title is the "info" translation and its message is the helper text.
        QCOMPARE(layer->content()->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("Information"));
        QCOMPARE(layer->content()->findChild<QLabel*>("dialogMessage")->text(), params.helperText);
        layer->content()->findChild<QAbstractButton*>("okButton")->click();
        // Closing the overlay may finish after the click returns, so the absence of an overlay is
        // polled.
        QTRY_VERIFY(!kit::ModalOverlay::topmostOver(&window));
        // validate() on the empty field fails and shows the validator's own message.
        QVERIFY(!field->validate());
        QCOMPARE(field->errorText(), QStringLiteral("Required"));
        // Of the seven digits typed, only the first five go in, and the counter reads 5/5 with the
        // field now valid.
        QTest::keyClicks(field->lineEdit(), "1234567");
        QCOMPARE(field->text(), QStringLiteral("12345"));
        QCOMPARE(field->findChild<QLabel*>("fieldCounter")->text(), QStringLiteral("5/5"));
        QVERIFY(field->validate());
    }

    // A full box of several lines takes no more: a key typed in its middle changes nothing and the
    // cursor stays, a selection may be typed over, and a paste or a composed text is cut to what
    // fits at the cursor, as one undo step.
    void fullMultiLineFieldKeepsWhatIsWritten() {
        SixCharacterBox box;
        QVERIFY(QTest::qWaitForWindowExposed(&box.window));
        AppTextField* field = box.field;
        QPlainTextEdit* edit = box.edit;
        // A local wrapper, so that the cursor moves below read like plain calls.
        const auto placeCursor = [&box](int at, int to = -1) { box.placeCursor(at, to); };
        // Trace with a limit of 6: "abcdefgh" keeps "abcdef", because g and h find no room.
        QTest::keyClicks(edit, "abcdefgh");
        QCOMPARE(field->text(), QStringLiteral("abcdef"));
        // In the full text the x and the Return key at position 2 are both refused, and the cursor
        // stays at 2 instead of moving on.
        placeCursor(2);
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(field->text(), QStringLiteral("abcdef"));
        QCOMPARE(edit->textCursor().position(), 2);
        // An input-method commit is refused just as typed keys are when nothing fits.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("zz"));
        QApplication::sendEvent(edit, &composed);
        QCOMPARE(field->text(), QStringLiteral("abcdef"));

        // Selecting "c" frees one place, so X replaces it: "abXdef", with the cursor after X at 3.
        placeCursor(2, 3);
        QTest::keyClicks(edit, "X");
        QCOMPARE(field->text(), QStringLiteral("abXdef"));
        QCOMPARE(edit->textCursor().position(), 3);

        // End and two Backspaces leave "abXd", which has two free places.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        placeCursor(1);
        // Pasting "123" at 1 fits only "12", giving "a12bXd" with the cursor at 3 and the counter
        // at 6/6.
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        edit->paste();
        QCOMPARE(field->text(), QStringLiteral("a12bXd"));
        QCOMPARE(edit->textCursor().position(), 3);
        QCOMPARE(field->findChild<QLabel*>("fieldCounter")->text(), QStringLiteral("6/6"));
        // One undo removes the whole cut-down paste, so it counts as a single step.
        edit->undo();
        QCOMPARE(field->text(), QStringLiteral("abXd"));
        placeCursor(4);
        // At position 4 only "78" of "789" fits, giving "abXd78".
        composed.setCommitString(QStringLiteral("789"));
        QApplication::sendEvent(edit, &composed);
        QCOMPARE(field->text(), QStringLiteral("abXd78"));
    }

    // A text set longer than the maximum (stored so) stays whole, its counter over the limit in the
    // error colour: an edit may shorten it or keep its length, never lengthen it.
    void overLongTextIsKeptAndOnlyShrinks() {
        SixCharacterBox box;
        QVERIFY(QTest::qWaitForWindowExposed(&box.window));
        AppTextField* field = box.field;
        QPlainTextEdit* edit = box.edit;
        const auto select = [&box](int at, int to) { box.placeCursor(at, to); };
        // setText keeps all eight characters despite the limit of 6; only edits are capped.
        field->setText(QStringLiteral("abcdefgh"));
        QCOMPARE(field->text(), QStringLiteral("abcdefgh"));
        auto* counter = field->findChild<QLabel*>("fieldCounter");
        QCOMPARE(counter->text(), QStringLiteral("8/6"));
        // A counter over the limit is drawn in the theme's field error colour.
        QCOMPARE(counter->palette().color(QPalette::WindowText), getLightTheme().styles.fieldError.color);
        // With the cursor at the end, typing would make the text 9 long, so it is refused.
        select(8, 8);
        QTest::keyClicks(edit, "x");
        QCOMPARE(field->text(), QStringLiteral("abcdefgh"));
        // X replaces the selected c and keeps the length at 8; Y would make 9 and is dropped,
        // giving "abXdefgh".
        select(2, 3);
        QTest::keyClicks(edit, "XY");
        QCOMPARE(field->text(), QStringLiteral("abXdefgh"));
        // Pasting over the selected "a" may replace only one character without going past 8, so
        // only "1" goes in: "1bXdefgh".
        select(0, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("123"));
        edit->paste();
        QCOMPARE(field->text(), QStringLiteral("1bXdefgh"));
        select(8, 8);
        // Removing "h" gives 7/6, still over the limit and still in the error colour.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(counter->text(), QStringLiteral("7/6"));
        QCOMPARE(counter->palette().color(QPalette::WindowText), getLightTheme().styles.fieldError.color);
        select(0, 1);
        // Deleting the leading "1" gives "bXdefg", exactly at the limit, so the counter returns to
        // its normal colour.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("bXdefg"));
        QCOMPARE(counter->text(), QStringLiteral("6/6"));
        QCOMPARE(counter->palette().color(QPalette::WindowText), getLightTheme().styles.fieldCounter.color);
    }

    void busyButtonsDoNothing() {
        int presses = 0;
        AppElevatedButton button([&presses] { ++presses; }, QStringLiteral("Send"));
        button.click();
        QCOMPARE(presses, 1);
        // While loading, the button is disabled and shows no text, so a click does not run the
        // callback. Its height is 48.
        button.setLoading(true);
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.text(), QString());
        button.click();
        QCOMPARE(presses, 1);
        QCOMPARE(button.height(), 48);

        SubmitSection busy(
            {[&presses] { ++presses; }, QStringLiteral("Save"), true, QStringLiteral("Bad price")});
        QVERIFY(!busy.button()->isEnabled());
        busy.button()->click();
        QCOMPARE(presses, 1);
        QCOMPARE(busy.findChild<QLabel*>("submitError")->text(), QStringLiteral("Bad price"));
        // Not busy, with an empty error, the section creates no submitError label at all and its
        // button works.
        SubmitSection idle({[&presses] { ++presses; }, QStringLiteral("Save"), false, QString()});
        QVERIFY(!idle.findChild<QLabel*>("submitError"));
        idle.button()->click();
        QCOMPARE(presses, 2);
        // Rounded ends, as the raised button has: the corner shows what is behind the button.
        QPalette white = idle.palette();
        // A white window colour under the section means that any pixel outside the button's
        // rounded outline reads as white.
        white.setColor(QPalette::Window, Qt::white);
        idle.setPalette(white);
        idle.setAutoFillBackground(true);
        idle.resize(300, idle.sizeHint().height());
        idle.show();
        const QImage face = idle.grab().toImage();
        const QRect submit = idle.button()->geometry();
        const QColor fill = getLightTheme().elevatedButton.background;
        // Two pixels below the top edge, at the centre, lie inside the button and show its fill.
        // The pixel one in from the top-left corner lies outside the rounding and shows white.
        QCOMPARE(face.pixelColor(submit.center().x(), submit.top() + 2), fill);
        QCOMPARE(face.pixelColor(submit.left() + 1, submit.top() + 1), QColor(Qt::white));
    }

    void appImageAgainstALoopbackServer_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("consoleLine");
        // The columns are the path asked for, the phase expected at the end, and whether a "Failed
        // to load image" warning must appear. A 404 fails with no warning; a server error, a body
        // that is no picture, and one over 10 MB all fail with a warning.
        QTest::newRow("200 picture") << "/ok.png" << int(AppImage::Phase::loaded) << false;
        QTest::newRow("404 missing") << "/missing.png" << int(AppImage::Phase::failed) << false;
        QTest::newRow("500 broken") << "/broken.png" << int(AppImage::Phase::failed) << true;
        QTest::newRow("200 not a picture") << "/text.png" << int(AppImage::Phase::failed) << true;
        QTest::newRow("200 larger than 10 MB") << "/huge.png" << int(AppImage::Phase::failed) << true;
    }
    void appImageAgainstALoopbackServer() {
        QFETCH(QString, path);
        QFETCH(int, phase);
        QFETCH(bool, consoleLine);
        // A local HTTP server that gives each path its canned answer and counts the requests it
        // receives.
        testsupport::LoopbackHttp server;
        server.answer("/ok.png", {200, "image/png", testsupport::pngBytes(Qt::red, 16)});
        server.answer("/broken.png", {500, "text/plain", "404 page is down"}); // "404" in the text is no 404
        server.answer("/text.png", {200, "text/plain", "hello"});
        // A valid 16-pixel PNG followed by 11 MiB of zero bytes, which puts the body over the 10
        // MB row limit.
        server.answer("/huge.png", {200, "image/png",
                                    testsupport::pngBytes(Qt::red, 16) + QByteArray(11 * 1024 * 1024, '\0')});
        const QString url = server.url(path);
        // Where a warning is due, ignoreMessage expects it, starting with the exact address.
        // Otherwise failOnWarning makes any such warning fail the row.
        if (consoleLine)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to load image: " +
                                                                  QRegularExpression::escape(url)));
        else
            QTest::failOnWarning(QRegularExpression("Failed to load image"));
        // The error label handed to the image is shown only when loading fails.
        auto* error = new QLabel(QStringLiteral("no picture"));
        AppImage image({url, QStringLiteral("Kabul Grill"), 16, 120, 80, error, nullptr});
        // The request has not been answered during construction, so the phase starts at loading
        // and is then polled until it settles.
        QCOMPARE(image.phase(), AppImage::Phase::loading);
        QTRY_COMPARE(int(image.phase()), phase);
        // Exactly one request per image; a failure is not retried.
        QCOMPARE(server.requestCount(), 1);
        if (phase == int(AppImage::Phase::loaded)) {
            QCOMPARE(image.image().pixelColor(0, 0), QColor(Qt::red));
            QVERIFY(!error->isVisible());
        } else {
            // The error label can only report itself visible once the image is shown.
            image.show();
            QVERIFY(error->isVisible());
        }
    }

    void unusableAddressesShowTheFallbackWithoutARequest_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        // "%1" is later replaced by the server's port, so a request, had one been made, would
        // reach a live server and be counted.
        QTest::newRow("no path") << "http://127.0.0.1:%1";
        QTest::newRow("relative name") << "images/food.png";
        QTest::newRow("not a web address") << "file:///etc/hostname";
        QTest::newRow("malformed") << "http://[::1";
    }
    void unusableAddressesShowTheFallbackWithoutARequest() {
        QFETCH(QString, address);
        testsupport::LoopbackHttp server;
        if (address.contains("%1"))
            address = address.arg(server.serverPort());
        // Each of these addresses goes straight to the fallback phase, without any loading phase
        // first.
        AppImage image({address, QStringLiteral("Grill"), 16, 100, 100, nullptr, nullptr});
        image.show();
        QCOMPARE(image.phase(), AppImage::Phase::fallback);
        // A picture asked for afterwards: once its answer is in, a request of the first would
        // have reached the server before it.
        server.answer("/later.png", {200, "image/png", testsupport::pngBytes(Qt::red, 16)});
        AppImage later({server.url("/later.png"), QStringLiteral("Later"), 16, 100, 100, nullptr, nullptr});
        QTRY_COMPARE(int(later.phase()), int(AppImage::Phase::loaded));
        // One request in total, and that one was later.png, so the unusable address never reached
        // the server.
        QCOMPARE(server.requestCount(), 1);
        auto* fallback = image.findChild<QLabel*>("imageFallback");
        QVERIFY(fallback->isVisible());
        // The fallback shows the given text whole, not initials.
        QCOMPARE(fallback->text(), QStringLiteral("Grill"));
    }

    // The stand-in's text claims no width, however long: a picture without a size of its own takes
    // the room it is given. Its text can change in place.
    void imageFallbackClaimsNoWidth() {
        // Eleven letters repeated 28 times make 308 characters, with no width or height of its
        // own.
        AppImage image({QString(), QStringLiteral("Abdulrahman").repeated(28), 16, std::nullopt, std::nullopt,
                        nullptr, nullptr});
        QVERIFY2(image.minimumSizeHint().width() <= 16,
                 qPrintable(QString::number(image.minimumSizeHint().width())));
        // setFallbackText updates the existing fallback label instead of building a new one.
        image.setFallbackText(QStringLiteral("Kabul Grill"));
        QCOMPARE(image.findChild<QLabel*>("imageFallback")->text(), QStringLiteral("Kabul Grill"));
    }

    void pickerBoxChoosesItsPicture_data() {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasBytes");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("shows");
        using S = DottedPickerBox::Shows;
        // The order the rows fix: a file with a path shows the file even when it also has bytes
        // and an address; bytes with no path show from memory; a file with neither falls back to
        // the address; with no address left, the invitation is shown.
        QTest::newRow("file path first") << true << "/tmp/a.png" << true << "http://x/y.png" << int(S::file);
        QTest::newRow("bytes without path") << true << "" << true << "http://x/y.png" << int(S::memory);
        QTest::newRow("address when no file") << false << "" << false << "http://x/y.png" << int(S::network);
        QTest::newRow("file with neither, address")
            << true << "" << false << "http://x/y.png" << int(S::network);
        QTest::newRow("nothing") << true << "" << false << "" << int(S::invitation);
    }
    void pickerBoxChoosesItsPicture() {
        QFETCH(bool, hasFile);
        QFETCH(QString, path);
        QFETCH(bool, hasBytes);
        QFETCH(QString, url);
        QFETCH(int, shows);
        DottedPickerBox::Params params;
        // The optional file is set only when the row has one; its path may be an empty string.
        if (hasFile) {
            PickedFile file;
            file.path = path;
            if (hasBytes)
                file.bytes = testsupport::pngBytes(Qt::blue);
            params.file = file;
        }
        params.imageUrl = url;
        params.label = QStringLiteral("Upload the licence");
        // choose is static and decides from the parameters alone, before any widget is built.
        QCOMPARE(int(DottedPickerBox::choose(params)), shows);
    }

    void pickerBoxShowsBytesOrTheInvitation() {
        PickedFile file;
        // The 64-pixel blue picture is drawn into a 300 by 150 box, and its centre pixel at (150,
        // 75) must come out blue.
        file.bytes = testsupport::pngBytes(QColor(0, 0, 255), 64);
        DottedPickerBox withBytes({file, QString(), QStringLiteral("Upload"), 150});
        withBytes.resize(300, 150);
        const QImage drawn = withBytes.grab().toImage();
        QCOMPARE(drawn.pixelColor(150, 75), QColor(0, 0, 255));
        // With no file and no address, the box shows its label and keeps the height given in its
        // parameters, 150.
        DottedPickerBox empty({std::nullopt, QString(), QStringLiteral("Upload the licence"), 150});
        QCOMPARE(empty.findChild<QLabel*>("pickerLabel")->text(), QStringLiteral("Upload the licence"));
        QCOMPARE(empty.height(), 150);
    }

    void avatarClearsThenPicksFromTheGallery() {
        kit::Messenger messenger;
        // The avatar reaches the file picker through the current Messenger, so this one must be
        // installed before the handler is set.
        kit::Messenger::setCurrent(&messenger);
        const QString picture = dir.filePath("avatar.png");
        QImage(10, 10, QImage::Format_RGB32).save(picture);
        int dialogs = 0;
        // Stands in for the platform picker: it counts calls and returns the saved picture.
        messenger.setMethodHandler(
            kit::FileSelector::kChannel,
            [&dialogs, picture](const QString&, const QVariant&) -> QCoro::Task<QVariant> {
                ++dialogs;
                co_return QStringList{picture};
            });
        QList<std::optional<QString>> reported;
        AppCircleAvatar avatar(120, QStringLiteral("http://127.0.0.1:9/me.png"),
                               [&reported](const std::optional<QString>& p) { reported.append(p); });
        QVERIFY(avatar.hasPicture());
        // An avatar that starts with an address has a picture, so the first tap clears it and
        // reports nullopt without opening the picker.
        avatar.tap();
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported.at(0), std::nullopt);
        QCOMPARE(dialogs, 0);
        QVERIFY(!avatar.hasPicture());
        // With no picture, a tap opens the picker. Its answer arrives through a coroutine, so the
        // report is polled for.
        avatar.tap();
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(dialogs, 1);
        QCOMPARE(reported.at(1), std::optional<QString>(picture));
        QVERIFY(avatar.hasPicture());

        // A failing picker is caught and written to the console; nothing is reported.
        avatar.tap();
        // With no handler set the picker call fails. The tap before this cleared the picture and
        // reported the third entry, so the failing tap adds no further report.
        messenger.setMethodHandler(kit::FileSelector::kChannel, nullptr);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Image picking error: "));
        avatar.tap();
        QTRY_VERIFY(!avatar.hasPicture());
        QCOMPARE(reported.size(), 3);
        // The messenger lives on the stack, so the current pointer is reset before it goes out of
        // scope.
        kit::Messenger::setCurrent(nullptr);
    }

    void rowIconSelectionAndWidthCap() {
        QWidget window;
        window.resize(400, 200);
        int taps = 0;
        // The label is repeated five times to be far wider than the cap; the third argument true
        // starts the pill selected.
        auto* pill = new CustomRowIcon(
            QString("Waiting for the kitchen ").repeated(5), kit::Glyph::Info, true, [&taps] { ++taps; },
            &window);
        window.show();
        QVERIFY(pill->sizeHint().width() <= 180); // 45 % of the window
        pill->resize(pill->sizeHint());
        // One click through the window reaches the pill's callback once.
        testsupport::clickThroughWindow(pill);
        QCOMPARE(taps, 1);
        // The pixel at the horizontal centre, two rows down, is black while the pill is selected
        // and turns light grey once it is not.
        QCOMPARE(pill->grab().toImage().pixelColor(pill->width() / 2, 2), QColor(Qt::black));
        pill->setSelected(false);
        QCOMPARE(pill->grab().toImage().pixelColor(pill->width() / 2, 2), QColor(0xEE, 0xEE, 0xEE));
    }

    // A unit inside the box keeps the box's inner padding from the trailing edge, whichever side
    // that is.
    void suffixKeepsTheFieldPadding_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void suffixKeepsTheFieldPadding() {
        QFETCH(Qt::LayoutDirection, direction);
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(400, 120);
        auto* column = new QVBoxLayout(&window);
        AppTextField::Params params;
        params.hint = QStringLiteral("Preparation time");
        params.suffixText = QStringLiteral("minutes");
        params.keyboardType = KeyboardType::number;
        auto* minutes = new AppTextField(params, &window);
        column->addWidget(minutes);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The suffix label sits inside the field's line edit, so its geometry is measured in the
        // edit's own coordinates.
        auto* box = minutes->findChild<QLineEdit*>("fieldEdit");
        auto* suffix = minutes->findChild<QLabel*>("fieldSuffix");
        const QMargins padding = getLightTheme().styles.formField.padding;
        const QRect at = suffix->geometry();
        QVERIFY(box->rect().contains(at));
        // In right to left the trailing edge is on the left: the suffix starts at least the
        // theme's left padding in, lies in the left half, and the left text margin reserves its
        // width so typed text cannot run under it.
        if (direction == Qt::RightToLeft) {
            QVERIFY2(at.left() >= padding.left(), qPrintable(QString::number(at.left())));
            QVERIFY(at.center().x() < box->width() / 2);
            QVERIFY(box->textMargins().left() >= suffix->width());
        } else {
            // QRect::right() is left + width - 1, so width - 1 - right is the gap to the box's
            // right edge, which must be at least the right padding.
            QVERIFY2(box->width() - 1 - at.right() >= padding.right(),
                     qPrintable(QString::number(at.right())));
            QVERIFY(at.center().x() > box->width() / 2);
            QVERIFY(box->textMargins().right() >= suffix->width());
        }
    }

    // Nothing chosen yet, the drop-down shows its placeholder after the entries' icon, and stands as
    // tall as with a choice.
    void dropDownPlaceholderShowsTheEntriesIcon() {
        QWidget window;
        window.resize(360, 100);
        auto* column = new QVBoxLayout(&window);
        auto* box = new AppDropDown(&window);
        // Magenta is used so that it can be told apart from anything else the box paints.
        const QColor mark(0xFF, 0x00, 0xFF); // no other part of the box draws this
        const QIcon icon = kit::glyphIcon(kit::Glyph::Category, mark);
        box->setPlaceholderText(QStringLiteral("Category"));
        box->setPlaceholderIcon(icon);
        box->addItem(icon, QStringLiteral("Rice dishes"));
        box->addItem(icon, QStringLiteral("Kebabs"));
        // An index of -1 leaves nothing chosen, so the placeholder and its icon are painted.
        box->setCurrentIndex(-1);
        column->addWidget(box);
        column->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Scans every grabbed pixel. The colour test allows some tolerance, since anti-aliased
        // icon edges blend the mark with its background.
        auto marked = [&box, &mark] {
            const QImage image = box->grab().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() > 200 && c.blue() > 200 && c.green() < 80)
                        return true;
                }
            return false;
        };
        QVERIFY(marked());
        const int emptyHeight = box->sizeHint().height();
        box->setCurrentIndex(0);
        QVERIFY(marked());
        // Picking an entry still paints the icon and leaves the size hint's height the same as
        // with nothing chosen.
        QCOMPARE(box->sizeHint().height(), emptyHeight);
    }

    // A long entry neither widens the drop-down nor its list: the box asks for a few characters and
    // its chevron, shows the chosen entry cut with "…", and opens its list as wide as itself.
    void dropDownCutsALongEntry_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void dropDownCutsALongEntry() {
        QFETCH(Qt::LayoutDirection, direction);
        // The local subclass makes the protected initStyleOption callable, so the check can read
        // the text the style would paint.
        struct Box : AppDropDown {
            using AppDropDown::AppDropDown;
            using AppDropDown::initStyleOption;
        };
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(360, 100);
        auto* column = new QVBoxLayout(&window);
        auto* box = new Box(&window);
        // Eleven letters repeated 28 times give a 308-character entry.
        const QString longName = QStringLiteral("Abdulrahman").repeated(28);
        box->addItem(kit::glyphIcon(kit::Glyph::Category, Qt::darkGray), longName);
        box->addItem(kit::glyphIcon(kit::Glyph::Category, Qt::darkGray), QStringLiteral("Rice dishes"));
        box->setCurrentIndex(0);
        column->addWidget(box);
        column->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The box asks for at most 200 pixels, so the long entry does not push the window past
        // 360.
        QVERIFY2(box->minimumSizeHint().width() <= 200,
                 qPrintable(QString::number(box->minimumSizeHint().width())));
        QCOMPARE(window.width(), 360);
        QStyleOptionComboBox option;
        box->initStyleOption(&option);
        // The chosen long entry is cut and ends with the ellipsis, U+2026.
        QVERIFY2(option.currentText.endsWith(QChar(0x2026)), qPrintable(option.currentText));
        // The cut text takes less than the box's width less 40 pixels.
        QVERIFY(box->fontMetrics().horizontalAdvance(option.currentText) < box->width() - 40);
        box->setCurrentIndex(1);
        box->initStyleOption(&option);
        // A short entry fits and is shown whole, with no ellipsis.
        QCOMPARE(option.currentText, QStringLiteral("Rice dishes"));
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        // view()->window() is the popup's top-level container; it is no wider than the box and
        // starts at the box's left edge in screen coordinates, in both directions.
        const QWidget* list = box->view()->window();
        QVERIFY2(list->width() <= box->width(), qPrintable(QString::number(list->width())));
        QCOMPARE(list->mapToGlobal(QPoint(0, 0)).x(), box->mapToGlobal(QPoint(0, 0)).x());
        box->hidePopup();
    }

    void screenshots() {
        QWidget window;
        window.resize(420, 720);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        // A number field with a label, helper text, placeholder and suffix, so the screenshot
        // shows every part of the field together.
        AppTextField::Params text;
        text.label = QStringLiteral("Preparation time");
        text.helperText = QStringLiteral("How long the kitchen needs");
        text.hint = QStringLiteral("20");
        text.suffixText = QStringLiteral("minutes");
        text.keyboardType = KeyboardType::number;
        auto* minutes = new AppTextField(text, &window);
        column->addWidget(minutes);
        auto* phone = new AppPhoneField({}, &window);
        column->addWidget(phone);
        // Five digits beginning with 2 are not a valid Afghan mobile, so the validate() below puts
        // the phone field's error into the screenshot.
        phone->input()->setNationalNumber("20123");
        auto* row = new QHBoxLayout;
        row->addWidget(new CustomRowIcon(QStringLiteral("Waiting"), kit::Glyph::Info, true));
        row->addWidget(new CustomRowIcon(QStringLiteral("Preparing"), kit::Glyph::Edit, false));
        row->addStretch();
        column->addLayout(row);
        auto* images = new QHBoxLayout;
        images->addWidget(new AppCircleImage(QString(), QStringLiteral("kabul grill"), 64));
        images->addWidget(
            new AppImage({QString(), QStringLiteral("No picture"), 16, 160, 64, nullptr, nullptr}));
        images->addWidget(new AppCircleAvatar(120, QString(), [](const std::optional<QString>&) {}));
        column->addLayout(images);
        column->addWidget(
            new DottedPickerBox({std::nullopt, QString(), QStringLiteral("Upload the licence"), 150}));
        column->addWidget(
            new SubmitSection({[] {}, QStringLiteral("Save"), false, QStringLiteral("Price is missing")}));
        // An AppElevatedButton built with a third argument of true.
        column->addWidget(new AppElevatedButton([] {}, QStringLiteral("Sign in"), true));
        column->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!phone->validate());
        // The picture is saved only after validate(), so it includes the phone error.
        testsupport::saveScreenshot(&window, QStringLiteral("inputs"));
        // The suffix sits inside the filled box, at its trailing end.
        auto* box = minutes->findChild<QLineEdit*>("fieldEdit");
        auto* suffix = minutes->findChild<QLabel*>("fieldSuffix");
        // The suffix is parented to the line edit itself, lies within it, sits in its right half
        // (the trailing end, in the default left to right), and is covered by the right text
        // margin.
        QCOMPARE(suffix->parentWidget(), box);
        QVERIFY(box->rect().contains(suffix->geometry()));
        QVERIFY(suffix->geometry().center().x() > box->width() / 2);
        QVERIFY(box->textMargins().right() >= suffix->width());
    }
};

// QTEST_MAIN supplies main, creates the application object and runs every slot of TestInputs. The
// moc output is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInputs)
#include "test_inputs.moc"
