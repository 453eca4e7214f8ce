// The keyboard road through forms and layers: Enter presses a form's primary button, Escape closes a
// dismissible layer wherever its focus is, Tab shows a ring where the focus lands.

#include "support/widget_support.h"

#include <kit/core/support/detach.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/focus_ring.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/otp_boxes.h>
#include <kit/gui/widgets/phone_input.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form of one kind of each field, a secondary button and its primary button.
struct Form {
    // The window holds the form and, outside it, one more line edit that the Enter binding must
    // not reach.
    QWidget window;
    QWidget* form = new QWidget(&window);
    QLineEdit* line = new QLineEdit(form);
    QPlainTextEdit* lines = new QPlainTextEdit(form);
    QComboBox* dropDown = new QComboBox(form);
    // The phone input is built with a calling code; named() gives its inner edit, since that is
    // where the focus lands.
    kit::PhoneInput* phone = new kit::PhoneInput(QStringLiteral("+93"), form);
    kit::OtpBoxes* boxes = new kit::OtpBoxes(6, form);
    QCheckBox* check = new QCheckBox(QStringLiteral("on"), form);
    QPushButton* secondary = new QPushButton(QStringLiteral("pick"), form);
    QPushButton* primary = new QPushButton(QStringLiteral("save"), form);
    QLineEdit* outside = new QLineEdit(&window);
    // Counted through the clicked connections, so one Enter on a field should add exactly one
    // press.
    int primaryPresses = 0;
    int secondaryPresses = 0;

    Form() {
        auto* column = new QVBoxLayout(form);
        dropDown->addItems({QStringLiteral("a"), QStringLiteral("b")});
        for (QWidget* w :
             std::initializer_list<QWidget*>{line, lines, dropDown, phone, boxes, check, secondary, primary})
            column->addWidget(w);
        auto* page = new QVBoxLayout(&window);
        page->addWidget(form);
        page->addWidget(outside);
        QObject::connect(primary, &QPushButton::clicked, [this] { ++primaryPresses; });
        QObject::connect(secondary, &QPushButton::clicked, [this] { ++secondaryPresses; });
        // Enter is bound only for widgets inside form; outside is a sibling of form, so it is left
        // out.
        kit::EnterSubmits::install(form, primary);
        window.resize(400, 700);
    }
    QWidget* named(const QString& name) {
        // An unknown name gives nullptr from QHash::value, so only these keys may be used as focus
        // names.
        const QHash<QString, QWidget*> widgets{
            {"line", line},   {"lines", lines}, {"dropDown", dropDown},   {"phone", phone->edit()},
            {"boxes", boxes}, {"check", check}, {"secondary", secondary}, {"outside", outside}};
        return widgets.value(name);
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void enterInAForm_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("primaryState"); // "enabled", "disabled", "hidden"
        QTest::addColumn<int>("primaryPresses");
        QTest::addColumn<int>("secondaryPresses");
        QTest::newRow("line edit") << "line"
                                   << "enabled" << 1 << 0;
        QTest::newRow("line edit, primary disabled") << "line"
                                                     << "disabled" << 0 << 0;
        QTest::newRow("line edit, primary hidden") << "line"
                                                   << "hidden" << 0 << 0;
        QTest::newRow("drop-down") << "dropDown"
                                   << "enabled" << 1 << 0;
        QTest::newRow("phone number") << "phone"
                                      << "enabled" << 1 << 0;
        // Boxes that are not yet full pass Enter on to the form; full boxes are tested on their
        // own below.
        QTest::newRow("code boxes not full") << "boxes"
                                             << "enabled" << 1 << 0;
        QTest::newRow("check box") << "check"
                                   << "enabled" << 1 << 0;
        // A multi-line edit keeps Enter as a new line, so neither button is pressed.
        QTest::newRow("several lines keep their new line") << "lines"
                                                           << "enabled" << 0 << 0;
        QTest::newRow("a focused button presses itself") << "secondary"
                                                         << "enabled" << 0 << 1;
        QTest::newRow("outside the form") << "outside"
                                          << "enabled" << 0 << 0;
    }
    void enterInAForm() {
        QFETCH(QString, focus);
        QFETCH(QString, primaryState);
        QFETCH(int, primaryPresses);
        QFETCH(int, secondaryPresses);
        Form f;
        QVERIFY(testsupport::showActive(&f.window));
        // Disabled and hidden primaries are both left unpressed.
        f.primary->setEnabled(primaryState != "disabled");
        f.primary->setVisible(primaryState != "hidden");
        QWidget* target = f.named(focus);
        target->setFocus();
        // The focus is checked first, or a row could pass with its keys delivered to the wrong
        // widget.
        QCOMPARE(QApplication::focusWidget(), target);
        // Return and the keypad Enter are each sent once, so every expected press count is
        // doubled.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            testsupport::keyThroughWindow(&f.window, key);
            // Clicks or edits the keys queue are handled before the next key and before counting.
            QCoreApplication::processEvents();
        }
        QCOMPARE(f.primaryPresses, primaryPresses * 2);
        QCOMPARE(f.secondaryPresses, secondaryPresses * 2);
        // Each of the two keys adds one new line.
        if (focus == "lines")
            QCOMPARE(f.lines->toPlainText(), QStringLiteral("\n\n"));
    }

    // Enter in full code boxes completes the code again; nothing else is pressed.
    void enterInFullCodeBoxes() {
        Form f;
        QVERIFY(testsupport::showActive(&f.window));
        QSignalSpy completed(f.boxes, &kit::OtpBoxes::completed);
        f.boxes->setFocus();
        // Six digits fill every box, which completes the code once.
        QTest::keyClicks(f.boxes, "123456");
        QCOMPARE(completed.size(), 1);
        // A second completion carries the same code, and the form's primary stays unpressed.
        testsupport::keyThroughWindow(&f.window, Qt::Key_Return);
        QCOMPARE(completed.size(), 2);
        QCOMPARE(completed.last().first().toString(), QStringLiteral("123456"));
        QCOMPARE(f.primaryPresses, 0);
    }

    // The nearest binding wins: a dialog's form inside a page's form presses the dialog's button.
    void nearestBindingWins() {
        Form f;
        // The inner form sits inside the outer one, so both Enter bindings are ancestors of
        // innerLine.
        auto* inner = new QWidget(f.form);
        auto* innerLine = new QLineEdit(inner);
        auto* innerButton = new QPushButton(QStringLiteral("ok"), inner);
        auto* column = new QVBoxLayout(inner);
        column->addWidget(innerLine);
        column->addWidget(innerButton);
        f.form->layout()->addWidget(inner);
        int innerPresses = 0;
        QObject::connect(innerButton, &QPushButton::clicked, [&innerPresses] { ++innerPresses; });
        // Installed after the outer binding; the binding closest to the focused widget is the one
        // pressed.
        kit::EnterSubmits::install(inner, innerButton);
        QVERIFY(testsupport::showActive(&f.window));
        innerLine->setFocus();
        testsupport::keyThroughWindow(&f.window, Qt::Key_Return);
        QCOMPARE(innerPresses, 1);
        QCOMPARE(f.primaryPresses, 0);
    }

    // Escape closes a dismissible layer whichever of its controls has the focus; a layer that
    // closes only through its button stays.
    void escapeClosesALayer_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("dismissible");
        // layer is not a key in parts, so parts.value(focus, layer) falls back to the overlay
        // itself for that row.
        for (const char* focus : {"layer", "line", "calendar", "time", "dropDown", "button"})
            QTest::addRow("%s", focus) << QString::fromLatin1(focus) << true;
        QTest::newRow("not dismissible") << "line" << false;
    }
    void escapeClosesALayer() {
        QFETCH(QString, focus);
        QFETCH(bool, dismissible);
        QWidget window;
        window.resize(600, 600);
        QVERIFY(testsupport::showActive(&window));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        const QHash<QString, QWidget*> parts{{"line", new QLineEdit(content)},
                                             {"calendar", new QCalendarWidget(content)},
                                             {"time", new QTimeEdit(content)},
                                             {"dropDown", new QComboBox(content)},
                                             {"button", new QPushButton(QStringLiteral("ok"), content)}};
        for (QWidget* part : parts)
            column->addWidget(part);
        kit::ModalOptions options;
        options.dismissible = dismissible;
        bool closed = false;
        // A non-null value to begin with, so an invalid result afterwards shows the layer was
        // dismissed with no value.
        QVariant result = QStringLiteral("unset");
        // The coroutine captures locals by reference, so it has to finish before the test returns;
        // the not-dismissible branch closes it for that reason.
        auto open = [&]() -> QCoro::Task<> {
            result = co_await kit::showModal(&window, content, options);
            closed = true;
        };
        // detach starts the task without waiting; it suspends inside showModal, so the overlay
        // already exists on the next line.
        kit::detach(open());
        auto* layer = kit::ModalOverlay::topmostOver(&window);
        QVERIFY(layer);
        QWidget* target = parts.value(focus, layer);
        target->setFocus();
        // Focus can arrive on a later turn, and the calendar and time edit pass it to a child, so
        // a descendant also counts.
        QTRY_VERIFY(QApplication::focusWidget() == target ||
                    target->isAncestorOf(QApplication::focusWidget()));
        // The key goes through the window, as a real key press would, instead of straight to the
        // focused widget.
        testsupport::keyThroughWindow(&window, Qt::Key_Escape);
        if (dismissible) {
            QTRY_VERIFY(closed);
            QVERIFY(!result.isValid());
        } else {
            // One turn lets any close that Escape might set off run before checking that the layer
            // stayed.
            QCoreApplication::processEvents();
            QVERIFY(!closed);
            QCOMPARE(kit::ModalOverlay::topmostOver(&window), layer);
            // An empty value closes the layer, which lets the awaiting coroutine finish.
            layer->close(QVariant());
            QTRY_VERIFY(closed);
        }
    }

    // A typed Tab shows the ring around the widget it focuses and keeps it there as the widget moves;
    // a click, or the focus passed on from a disabled button, shows none.
    void tabShowsTheFocusRing() {
        // The ring is installed before the form exists, so every focus change in the test is seen
        // by it.
        kit::FocusRing::install({Qt::black, 2, 12, 2});
        Form f;
        QVERIFY(testsupport::showActive(&f.window));
        // Focus set for a mouse reason shows no ring.
        f.line->setFocus(Qt::MouseFocusReason);
        QCOMPARE(kit::FocusRing::target(), nullptr);
        QTest::keyClick(f.line, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused != f.line);
        QCOMPARE(kit::FocusRing::target(), focused);
        // The ring is a child named focusRing of the focused widget's parent, so it sits beside
        // the widget.
        auto* ring = focused->parentWidget()->findChild<QWidget*>(QStringLiteral("focusRing"));
        QVERIFY(ring && ring->isVisible());
        QVERIFY(ring->geometry().contains(focused->geometry()));
        // The ring contains the widget but is not the same rectangle, so it is drawn as a margin
        // around it.
        QVERIFY(ring->geometry() != focused->geometry());
        f.window.resize(500, 800);
        // The resize moves the widgets on a later relayout; the ring is polled until it encloses
        // the widget again.
        QTRY_VERIFY(ring->geometry().contains(focused->geometry()));
        QTest::mouseClick(f.outside, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.outside);
        QCOMPARE(kit::FocusRing::target(), nullptr);
        QVERIFY(!ring->isVisible());
        // A focused button that turns disabled passes the focus on (with the Tab reason): no ring.
        f.secondary->setFocus(Qt::MouseFocusReason);
        // Disabling the focused button moves the focus with the Tab reason, and the ring still
        // stays off.
        f.secondary->setEnabled(false);
        QVERIFY(QApplication::focusWidget() != f.secondary);
        QCOMPARE(kit::FocusRing::target(), nullptr);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
