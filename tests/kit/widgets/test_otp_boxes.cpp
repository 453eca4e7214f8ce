/*
 * Tests a row of one-time code boxes, fed by synthetic key events that carry only text, by
 * clipboard pastes and by setCode. It checks how digits are normalised, filtered, cut to the box
 * count and removed with Backspace, and when completed and codeChanged fire. Further tests check
 * blocked input, the fixed left-to-right order, the digit animation, the border colours and
 * screenshots. testStyle fixes colours and sizes and turns off the digit animation, so grabbed
 * pixels are the same on every run. darkPixelsIn and the border sampling read those grabs at the
 * rectangles boxRect gives. cleanup restores left-to-right after each test.
 */
#include "support/widget_support.h"

#include <kit/gui/widgets/otp_boxes.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Keys carrying text, one character at a time, as a keyboard with that script sends them.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // Key_unknown with only text, so the widget has to read the event's text, as it does for
        // scripts with no Qt key codes; sendEvent delivers it at once, without focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

void paste(QWidget* widget, const QString& text) {
    // This writes the real application clipboard, which a pasting test overwrites.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

kit::OtpBoxStyle testStyle() {
    kit::OtpBoxStyle style;
    style.boxSize = {40, 50};
    style.spacing = 10;
    style.fill = Qt::white;
    style.text = Qt::black;
    style.emptyBorder = QColor(0x9E, 0x9E, 0x9E);
    style.filledBorder = QColor(0x9E, 0x9E, 0x9E);
    style.focusedBorder = QColor(0x1E, 0x88, 0xE5);
    style.errorBorder = QColor(0xE5, 0x39, 0x35);
    style.borderWidth = 3;
    style.focusedBorderWidth = 3;
    // Zero makes a typed digit appear at full size at once, so grabs right after typing already
    // show it.
    style.digitAnimationMs = 0;
    return style;
}

// How many pixels inside box index are drawn in a dark colour (the digit).
int darkPixelsIn(const QImage& image, const QRect& box) {
    int dark = 0;
    // A 6-pixel inset keeps the 3-pixel border out of the count; for a 40x50 box that leaves 27
    // columns by 37 rows.
    for (int y = box.top() + 6; y < box.bottom() - 6; ++y) {
        for (int x = box.left() + 6; x < box.right() - 6; ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return dark;
}

} // namespace

class TestOtpBoxes : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void typing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("completions");
        QTest::newRow("ascii digits") << "123456"
                                      << "123456" << 1;
        QTest::newRow("persian digits read as ascii") << "۱۲۳۴۵۶"
                                                      << "123456" << 1;
        QTest::newRow("persian and ascii mixed") << "۰9۸7۶5"
                                                 << "098765" << 1;
        QTest::newRow("letters and blanks ignored") << "1a2 b-3"
                                                    << "123" << 0;
        // Arabic-Indic digits become ASCII too; three digits in six boxes do not complete.
        QTest::newRow("arabic-indic digits as ascii") << "١٢٣"
                                                      << "123" << 0;
        // Digits past the sixth box are dropped, and the code completes once.
        QTest::newRow("digits past the last box dropped") << "12345678"
                                                          << "123456" << 1;
    }
    void typing() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(int, completions);
        // Built with no count, the boxes take six digits, as the data rows show.
        kit::OtpBoxes boxes;
        QSignalSpy completed(&boxes, &kit::OtpBoxes::completed);
        typeText(&boxes, typed);
        QCOMPARE(boxes.code(), code);
        QCOMPARE(completed.size(), completions);
        if (completions)
            QCOMPARE(completed.first().first().toString(), code);
    }

    void eachDigitIsAChange() {
        kit::OtpBoxes boxes(4);
        QSignalSpy changed(&boxes, &kit::OtpBoxes::codeChanged);
        typeText(&boxes, QStringLiteral("1x2"));
        // The x changes nothing, so two digits give exactly two changes.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.at(1).first().toString(), QStringLiteral("12"));
        // nextIndex is the first empty box: 2 after two digits, -1 once all are full.
        QCOMPARE(boxes.nextIndex(), 2);
    }

    void backspaceGoesBackAcrossTheBoxes() {
        kit::OtpBoxes boxes;
        QSignalSpy completed(&boxes, &kit::OtpBoxes::completed);
        QSignalSpy changed(&boxes, &kit::OtpBoxes::codeChanged);
        typeText(&boxes, QStringLiteral("123456"));
        QCOMPARE(boxes.nextIndex(), -1);
        // Backspace on a full code removes the last digit and frees box 5.
        QTest::keyClick(&boxes, Qt::Key_Backspace);
        QCOMPARE(boxes.code(), QStringLiteral("12345"));
        QCOMPARE(boxes.nextIndex(), 5);
        QTest::keyClick(&boxes, Qt::Key_Backspace);
        QTest::keyClick(&boxes, Qt::Key_Backspace);
        QCOMPARE(boxes.code(), QStringLiteral("123"));
        // a corrected code completes again
        typeText(&boxes, QStringLiteral("۹۹۹"));
        QCOMPARE(boxes.code(), QStringLiteral("123999"));
        QCOMPARE(completed.size(), 2);
        QCOMPARE(completed.last().first().toString(), QStringLiteral("123999"));

        boxes.clear();
        // The spy is emptied after clear, so only the Backspace on empty boxes is counted.
        changed.clear();
        QTest::keyClick(&boxes, Qt::Key_Backspace); // nothing left to remove
        QCOMPARE(changed.size(), 0);
        QCOMPARE(boxes.nextIndex(), 0);
    }

    void paste_data() {
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("completions");
        QTest::newRow("whole code") << ""
                                    << "482913"
                                    << "482913" << 1;
        QTest::newRow("whole code replaces what was typed") << "77"
                                                            << "482913"
                                                            << "482913" << 1;
        QTest::newRow("a new whole code over a full one") << "111111"
                                                          << "482913"
                                                          << "482913" << 1;
        // The typed code already completed before the spy was made; pasting the same six digits
        // changes nothing and adds no completion.
        QTest::newRow("the same code again is no change") << "482913"
                                                          << "482913"
                                                          << "482913" << 0;
        QTest::newRow("blanks and dashes around") << ""
                                                  << " 482-913\n"
                                                  << "482913" << 1;
        QTest::newRow("persian digits") << ""
                                        << "۴۸۲۹۱۳"
                                        << "482913" << 1;
        // Fewer digits than the boxes hold continue from the next empty box instead of replacing
        // the code.
        QTest::newRow("a piece goes on from the next box") << "4"
                                                           << "82"
                                                           << "482" << 0;
        QTest::newRow("a piece fills the rest") << "4829"
                                                << "13"
                                                << "482913" << 1;
        QTest::newRow("no digits changes nothing") << "4"
                                                   << "code"
                                                   << "4" << 0;
        QTest::newRow("a longer number keeps its first six") << ""
                                                             << "48291355"
                                                             << "482913" << 1;
    }
    void paste() {
        QFETCH(QString, typedFirst);
        QFETCH(QString, clipboard);
        QFETCH(QString, code);
        QFETCH(int, completions);
        kit::OtpBoxes boxes;
        typeText(&boxes, typedFirst);
        // The spy is made after the typing, so it counts only completions from the paste.
        QSignalSpy completed(&boxes, &kit::OtpBoxes::completed);
        ::paste(&boxes, clipboard);
        QCOMPARE(boxes.code(), code);
        QCOMPARE(completed.size(), completions);
    }

    void setCodeKeepsOnlyDigits() {
        kit::OtpBoxes boxes;
        QSignalSpy completed(&boxes, &kit::OtpBoxes::completed);
        // setCode keeps only digits and converts the Persian ones; three digits do not complete.
        boxes.setCode(QStringLiteral("۱2x۳"));
        QCOMPARE(boxes.code(), QStringLiteral("123"));
        boxes.setCode(QStringLiteral("123456"));
        QCOMPARE(completed.size(), 1);
    }

    void shortcutsTypeNothing() {
        kit::OtpBoxes boxes;
        // Control and Alt chords type nothing; the keypad modifier alone still enters a digit.
        QTest::keyClick(&boxes, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(&boxes, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(boxes.code(), QString());
        QTest::keyClick(&boxes, Qt::Key_3, Qt::KeypadModifier); // the number pad types
        QCOMPARE(boxes.code(), QStringLiteral("3"));
    }

    void noInputWhileDisabled() {
        kit::OtpBoxes boxes;
        typeText(&boxes, QStringLiteral("12"));
        // Turned off, the boxes refuse typing, Backspace and paste alike and emit no change;
        // turned on again, typing goes on from box 2.
        boxes.setInputEnabled(false);
        QSignalSpy changed(&boxes, &kit::OtpBoxes::codeChanged);
        typeText(&boxes, QStringLiteral("3"));
        QTest::keyClick(&boxes, Qt::Key_Backspace);
        ::paste(&boxes, QStringLiteral("999999"));
        QCOMPARE(boxes.code(), QStringLiteral("12"));
        QCOMPARE(changed.size(), 0);
        boxes.setInputEnabled(true);
        typeText(&boxes, QStringLiteral("3"));
        QCOMPARE(boxes.code(), QStringLiteral("123"));
    }

    void staysLeftToRightUnderARightToLeftApp() {
        // Set at application level, so a new window is right-to-left; cleanup restores it.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QWidget window;
        QCOMPARE(window.layoutDirection(), Qt::RightToLeft);
        auto* layout = new QVBoxLayout(&window);
        auto* boxes = new kit::OtpBoxes(6);
        boxes->setStyle(testStyle());
        layout->addWidget(boxes);
        // The boxes stay left-to-right inside a right-to-left parent, so the code reads in the
        // same order on screen.
        QCOMPARE(boxes->layoutDirection(), Qt::LeftToRight);
        QVERIFY(boxes->boxRect(0).right() < boxes->boxRect(1).left());
        // A Persian seven is the first digit, which should appear in the leftmost box.
        typeText(boxes, QStringLiteral("۷"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = boxes->grab().toImage();
        // the first digit is drawn in the leftmost box on screen
        QVERIFY(darkPixelsIn(image, boxes->boxRect(0)) > 0);
        QCOMPARE(darkPixelsIn(image, boxes->boxRect(5)), 0);
    }

    void typedDigitGrowsIntoPlace() {
        kit::OtpBoxes boxes(6);
        kit::OtpBoxStyle style = testStyle();
        // A real 180 ms run, so the digit is still growing right after it is typed.
        style.digitAnimationMs = 180;
        boxes.setStyle(style);
        // Without a size the grab would be empty; the size hint holds all six boxes.
        boxes.resize(boxes.sizeHint());
        typeText(&boxes, QStringLiteral("8"));
        QVERIFY(boxes.isAnimating());
        // Right after typing, the digit is drawn at no size, so box 0 has no dark pixels yet.
        QCOMPARE(darkPixelsIn(boxes.grab().toImage(), boxes.boxRect(0)), 0); // starts from nothing
        // Waits for the run to end, within QTRY's default timeout.
        QTRY_VERIFY(!boxes.isAnimating());
        QVERIFY(darkPixelsIn(boxes.grab().toImage(), boxes.boxRect(0)) > 0);
    }

    void borders_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("filledBox");
        QTest::addColumn<QColor>("nextBox");
        const kit::OtpBoxStyle s = testStyle();
        QTest::newRow("plain") << false << false << s.filledBorder << s.emptyBorder;
        QTest::newRow("focused marks the next box") << false << true << s.filledBorder << s.focusedBorder;
        QTest::newRow("error frames the filled boxes") << true << false << s.errorBorder << s.emptyBorder;
        QTest::newRow("error and focus") << true << true << s.errorBorder << s.focusedBorder;
    }
    void borders() {
        QFETCH(bool, error);
        QFETCH(bool, focused);
        QFETCH(QColor, filledBox);
        QFETCH(QColor, nextBox);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLabel(QStringLiteral("x"));
        // The label takes focus in the rows where the boxes must be unfocused.
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(other);
        auto* boxes = new kit::OtpBoxes(6);
        boxes->setStyle(testStyle());
        layout->addWidget(boxes);
        QVERIFY(testsupport::showActive(&window));
        (focused ? static_cast<QWidget*>(boxes) : other)->setFocus();
        QTRY_COMPARE(boxes->hasFocus(), focused);
        // Two digits fill boxes 0 and 1, which makes box 2 the next box.
        typeText(boxes, QStringLiteral("12"));
        boxes->setError(error);
        const QImage image = boxes->grab().toImage();
        auto borderAt = [&image, boxes](int index) {
            const QRect box = boxes->boxRect(index);
            // One pixel below the box's top edge at its middle column lies inside the 3-pixel
            // border.
            return QColor(image.pixel(box.center().x(), box.top() + 1));
        };
        QCOMPARE(borderAt(0), filledBox);
        QCOMPARE(borderAt(1), filledBox);
        QCOMPARE(borderAt(2), nextBox);
        // Box 3 is past the next box, so it keeps the empty colour in every row.
        QCOMPARE(borderAt(3), testStyle().emptyBorder);
    }

    void screenshots_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("english") << Qt::LeftToRight << "kit_otp_boxes_en"
                                 << "Enter the code";
        QTest::newRow("dari") << Qt::RightToLeft << "kit_otp_boxes_fa"
                              << "کد تأیید را وارد کنید";
    }
    void screenshots() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QGuiApplication::setLayoutDirection(direction);
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(caption));
        const QColor primary(0x1E, 0x88, 0xE5);
        kit::OtpBoxStyle large; // the sign-in code step's look
        // The fill is the primary blue at alpha 20, a faint tint behind the digits.
        large.fill = QColor(primary.red(), primary.green(), primary.blue(), 20);
        large.focusedBorder = primary;
        large.errorBorder = QColor(0xE5, 0x39, 0x35);
        auto* typed = new kit::OtpBoxes(6);
        typed->setStyle(large);
        typeText(typed, QStringLiteral("۱۲۳"));
        auto* failed = new kit::OtpBoxes(6);
        failed->setStyle(large);
        typeText(failed, QStringLiteral("123456"));
        failed->setError(true);
        // This row keeps testStyle's settings apart from thinner borders and a blue focus border.
        auto* small = new kit::OtpBoxes(6); // the carrier dialog's look
        kit::OtpBoxStyle dialog = testStyle();
        dialog.borderWidth = 1;
        dialog.focusedBorder = primary;
        dialog.focusedBorderWidth = 2;
        small->setStyle(dialog);
        typeText(small, QStringLiteral("48"));
        for (QWidget* row :
             {static_cast<QWidget*>(typed), static_cast<QWidget*>(failed), static_cast<QWidget*>(small)})
            layout->addWidget(row, 0, Qt::AlignHCenter);
        window.resize(460, 260);
        QVERIFY(testsupport::showActive(&window));
        // Focusing the first row marks its next box before the capture.
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        // The default style animates digits, so the capture waits until those runs end.
        QTRY_VERIFY(!typed->isAnimating() && !failed->isAnimating());
        testsupport::saveScreenshot(&window, name);
        // Even with a right-to-left window, box 0 is left of box 5.
        QVERIFY(typed->boxRect(0).left() < typed->boxRect(5).left());
    }
};

QTEST_MAIN(TestOtpBoxes)
#include "test_otp_boxes.moc"
