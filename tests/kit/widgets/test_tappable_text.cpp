#include "support/widget_support.h"

#include <kit/gui/widgets/tappable_text.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using kit::TextRun;

namespace {

const QString kEnglish =
    QStringLiteral("By continuing you agree to our @{Terms of Service} and @{Privacy Policy}.");
const QString kDari = QStringLiteral("با ادامه دادن، @{شرایط خدمات} و @{سیاست حریم خصوصی} ما را "
                                     "می‌پذیرید.");

kit::TappableTextStyle legalStyle() {
    kit::TappableTextStyle style;
    style.text = QColor(0x42, 0x42, 0x42);
    style.marked = QColor(0x1E, 0x88, 0xE5);
    style.alignment = Qt::AlignHCenter;
    return style;
}

void click(kit::TappableText* text, const QRect& where) {
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, where.center());
}

// Tab as the keyboard sends it: to the widget holding the focus.
void tab(Qt::Key key = Qt::Key_Tab) {
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class TestTappableText : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void parsing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<TextRun>>("runs");
        QTest::newRow("no marks") << "plain text" << QList<TextRun>{{"plain text", false}};
        QTest::newRow("two parts")
            << "a @{b} c @{d}."
            << QList<TextRun>{{"a ", false}, {"b", true}, {" c ", false}, {"d", true}, {".", false}};
        QTest::newRow("only a part") << "@{all}" << QList<TextRun>{{"all", true}};
        QTest::newRow("parts side by side") << "@{a}@{b}" << QList<TextRun>{{"a", true}, {"b", true}};
        QTest::newRow("never closed stays as written")
            << "see @{terms" << QList<TextRun>{{"see @{terms", false}};
        QTest::newRow("first brace closes")
            << "a @{b@{c} d}" << QList<TextRun>{{"a ", false}, {"b@{c", true}, {" d}", false}};
        QTest::newRow("empty part dropped") << "a @{} b" << QList<TextRun>{{"a  b", false}};
        QTest::newRow("lone brace and at sign") << "x } @ y" << QList<TextRun>{{"x } @ y", false}};
        QTest::newRow("empty") << "" << QList<TextRun>{};
    }
    void parsing() {
        QFETCH(QString, source);
        QFETCH(QList<TextRun>, runs);
        QCOMPARE(kit::parseMarkedText(source), runs);
    }

    void showsNoMarks() {
        kit::TappableText text;
        text.setText(kDari);
        QCOMPARE(text.plainText(), QStringLiteral("با ادامه دادن، شرایط خدمات و سیاست حریم خصوصی ما را "
                                                  "می‌پذیرید."));
    }

    void onlyPartsEqualToALabelAct() {
        kit::TappableText text;
        text.setText(QStringLiteral("@{Terms of Service}, @{Privacy} and @{Privacy Policy }"));
        text.setActionLabels({QStringLiteral("Terms of Service"), QStringLiteral("Privacy Policy")});
        QCOMPARE(text.activeParts(), QList<int>{0}); // equality, not a prefix or a trimmed match
        text.setActionLabels({QStringLiteral("Privacy")});
        QCOMPARE(text.activeParts(), QList<int>{2});
        QCOMPARE(text.focusPolicy(), Qt::TabFocus);
        text.setActionLabels({});
        QCOMPARE(text.focusPolicy(), Qt::NoFocus); // nothing to reach with the keyboard
    }

    void tapByGeometry_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("english") << Qt::LeftToRight << kEnglish << "Terms of Service"
                                 << "Privacy Policy";
        QTest::newRow("dari") << Qt::RightToLeft << kDari << "شرایط خدمات"
                              << "سیاست حریم خصوصی";
    }
    void tapByGeometry() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, source);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QGuiApplication::setLayoutDirection(direction);
        kit::TappableText text;
        text.setStyle(legalStyle());
        text.setText(source);
        text.setActionLabels({first, second});
        text.resize(900, text.heightForWidth(900)); // one line
        QSignalSpy tapped(&text, &kit::TappableText::partTapped);

        const QList<int> parts = text.activeParts();
        QCOMPARE(parts.size(), 2);
        const QRect firstRect = text.partRects(parts.at(0)).first();
        const QRect secondRect = text.partRects(parts.at(1)).first();
        // the first part in reading order comes first on screen in the paragraph's direction
        if (direction == Qt::RightToLeft)
            QVERIFY(firstRect.left() > secondRect.right());
        else
            QVERIFY(firstRect.right() < secondRect.left());

        click(&text, secondRect);
        click(&text, firstRect);
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(tapped.at(0).first().toString(), second);
        QCOMPARE(tapped.at(1).first().toString(), first);

        // plain words between the parts do nothing
        const QRect between =
            direction == Qt::RightToLeft
                ? QRect(secondRect.right() + 2, firstRect.top(), firstRect.left() - secondRect.right() - 4, 4)
                : QRect(firstRect.right() + 2, firstRect.top(), secondRect.left() - firstRect.right() - 4, 4);
        click(&text, between);
        QCOMPARE(tapped.size(), 2);
    }

    void aMarkedPartWithoutAnActionDoesNothing() {
        kit::TappableText text;
        text.setText(kEnglish);
        text.setActionLabels({QStringLiteral("Terms of Service")});
        text.resize(900, text.heightForWidth(900));
        QSignalSpy tapped(&text, &kit::TappableText::partTapped);
        click(&text, text.partRects(3).first()); // "Privacy Policy", drawn marked
        QCOMPARE(tapped.size(), 0);
    }

    void aPartWrappedOverTwoLinesActsOnBoth() {
        kit::TappableText text;
        text.setText(QStringLiteral("Read @{the whole of the terms of service} now"));
        text.setActionLabels({QStringLiteral("the whole of the terms of service")});
        const int narrow = text.fontMetrics().horizontalAdvance(QStringLiteral("Read the whole of the"));
        text.resize(narrow, text.heightForWidth(narrow));
        const QList<QRect> rects = text.partRects(1);
        QVERIFY2(rects.size() >= 2, "the part should wrap");
        QVERIFY(rects.at(1).top() > rects.at(0).top());
        QSignalSpy tapped(&text, &kit::TappableText::partTapped);
        click(&text, rects.at(0));
        click(&text, rects.at(1));
        QCOMPARE(tapped.size(), 2);
    }

    void keyboardReachesEachActivePart() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit;
        auto* text = new kit::TappableText;
        auto* after = new QLineEdit;
        layout->addWidget(before);
        layout->addWidget(text);
        layout->addWidget(after);
        text->setText(QStringLiteral("@{one}, @{not an action} and @{two}"));
        text->setActionLabels({QStringLiteral("one"), QStringLiteral("two")});
        QVERIFY(testsupport::showActive(&window));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        QSignalSpy tapped(text, &kit::TappableText::partTapped);

        tab();
        QVERIFY(text->hasFocus());
        QCOMPARE(text->focusedPart(), 0);
        QTest::keyClick(text, Qt::Key_Return);
        tab(); // skips the part without an action
        QCOMPARE(text->focusedPart(), 4);
        QTest::keyClick(text, Qt::Key_Space);
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(tapped.at(0).first().toString(), QStringLiteral("one"));
        QCOMPARE(tapped.at(1).first().toString(), QStringLiteral("two"));

        tab();
        QVERIFY(after->hasFocus());
        tab(Qt::Key_Backtab);
        QVERIFY(text->hasFocus());
        QCOMPARE(text->focusedPart(), 4); // coming back, the last part first
        tab(Qt::Key_Backtab);
        QCOMPARE(text->focusedPart(), 0);
    }

    void followsTheLayoutDirection() {
        kit::TappableText text;
        text.setText(QStringLiteral("short"));
        text.resize(400, text.heightForWidth(400));
        const QRect ltr = text.partRects(0).first();
        QVERIFY(ltr.left() < 10); // starts at the leading edge
        text.setLayoutDirection(Qt::RightToLeft);
        const QRect rtl = text.partRects(0).first();
        QVERIFY(rtl.right() > 390);
    }

    void screenshots_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("english") << Qt::LeftToRight << "kit_tappable_text_en" << kEnglish
                                 << QStringList{"Terms of Service", "Privacy Policy"};
        QTest::newRow("dari") << Qt::RightToLeft << "kit_tappable_text_fa" << kDari
                              << QStringList{"شرایط خدمات", "سیاست حریم خصوصی"};
    }
    void screenshots() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QStringList, labels);
        QGuiApplication::setLayoutDirection(direction);
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white"));
        auto* layout = new QVBoxLayout(&window);
        auto* wide = new kit::TappableText;
        wide->setStyle(legalStyle());
        wide->setText(source);
        wide->setActionLabels(labels);
        auto* narrow = new kit::TappableText; // wrapped, parts in bold and without actions
        kit::TappableTextStyle bold = legalStyle();
        bold.underlineMarked = false;
        bold.boldMarked = true;
        narrow->setStyle(bold);
        narrow->setText(source);
        narrow->setMaximumWidth(220);
        layout->addWidget(wide);
        layout->addWidget(narrow, 0, Qt::AlignHCenter);
        layout->addStretch();
        window.resize(500, 200);
        QVERIFY(testsupport::showActive(&window));
        wide->setFocus(Qt::TabFocusReason);
        testsupport::saveScreenshot(&window, name);
        // a paragraph narrower than its layout still gets the height of all its lines
        QVERIFY(narrow->height() > wide->heightForWidth(2000)); // more than one line
        QCOMPARE(narrow->height(), narrow->heightForWidth(narrow->width()));
    }
};

QTEST_MAIN(TestTappableText)
#include "test_tappable_text.moc"
