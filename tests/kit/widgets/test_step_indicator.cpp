#include "support/widget_support.h"

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/step_indicator.h>

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QColor kPrimary(0x1E, 0x88, 0xE5);

QList<kit::Step> threeSteps(const QStringList& titles) {
    const QColor any(Qt::black); // the indicator paints icons in its own colours
    return {
        {titles.at(0), kit::glyphIcon(kit::Glyph::Info, any), kit::glyphIcon(kit::Glyph::Check, any)},
        {titles.at(1), kit::glyphIcon(kit::Glyph::Map, any), {}},
        {titles.at(2), kit::glyphIcon(kit::Glyph::Restaurant, any), kit::glyphIcon(kit::Glyph::Check, any)}};
}

void tapStep(kit::StepIndicator& indicator, int index) {
    QTest::mouseClick(&indicator, Qt::LeftButton, Qt::NoModifier, indicator.circleRect(index).center());
}

} // namespace

class TestStepIndicator : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void onlyReachedStepsCanBeTapped_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("reported");
        QTest::newRow("first from the third") << 2 << 0 << true;
        QTest::newRow("the current one") << 1 << 1 << true;
        QTest::newRow("third from the first") << 0 << 2 << false;
        QTest::newRow("the next one") << 1 << 2 << false;
    }
    void onlyReachedStepsCanBeTapped() {
        QFETCH(int, current);
        QFETCH(int, tapped);
        QFETCH(bool, reported);
        kit::StepIndicator indicator(threeSteps({"Basic info", "Location", "Important info"}));
        indicator.resize(600, indicator.sizeHint().height());
        indicator.setCurrent(current);
        QSignalSpy spy(&indicator, &kit::StepIndicator::stepTapped);
        tapStep(indicator, tapped);
        QCOMPARE(spy.size(), reported ? 1 : 0);
        if (reported)
            QCOMPARE(spy.first().first().toInt(), tapped);
        QCOMPARE(indicator.current(), current); // the caller moves it
    }

    void aTitleIsPartOfItsStep() {
        kit::StepIndicator indicator(threeSteps({"Basic info", "Location", "Important info"}));
        indicator.resize(600, indicator.sizeHint().height());
        indicator.setCurrent(2);
        QSignalSpy spy(&indicator, &kit::StepIndicator::stepTapped);
        const QRect step = indicator.stepRect(1);
        QTest::mouseClick(&indicator, Qt::LeftButton, Qt::NoModifier,
                          QPoint(step.center().x(), step.bottom() - 4));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 1);
    }

    void currentIsClamped() {
        kit::StepIndicator indicator(threeSteps({"a", "b", "c"}));
        QSignalSpy changed(&indicator, &kit::StepIndicator::currentChanged);
        indicator.setCurrent(7);
        QCOMPARE(indicator.current(), 2);
        indicator.setCurrent(-1);
        QCOMPARE(indicator.current(), 0);
        indicator.setCurrent(0);
        QCOMPARE(changed.size(), 2);
    }

    void stepsRunInTheLayoutDirection_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void stepsRunInTheLayoutDirection() {
        QFETCH(Qt::LayoutDirection, direction);
        QGuiApplication::setLayoutDirection(direction);
        kit::StepIndicator indicator(threeSteps({"a", "b", "c"}));
        indicator.resize(600, indicator.sizeHint().height());
        const int first = indicator.circleRect(0).center().x();
        const int last = indicator.circleRect(2).center().x();
        QCOMPARE(first < last, direction == Qt::LeftToRight);
        QVERIFY(qAbs(indicator.circleRect(1).center().x() - 300) <= 1); // the middle step in the middle
        // tapping still reaches the step drawn there
        indicator.setCurrent(2);
        QSignalSpy spy(&indicator, &kit::StepIndicator::stepTapped);
        QTest::mouseClick(&indicator, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QCOMPARE(spy.first().first().toInt(), direction == Qt::LeftToRight ? 0 : 2);
    }

    void reachedStepsAreDrawnActive() {
        kit::StepIndicator indicator(threeSteps({"a", "b", "c"}));
        kit::StepIndicatorStyle style;
        style.active = kPrimary;
        indicator.setStyle(style);
        indicator.resize(600, indicator.sizeHint().height());
        indicator.setCurrent(1);
        const QImage image = indicator.grab().toImage();
        auto edgeOf = [&](int index) { // inside the circle, clear of the icon
            const QRect c = indicator.circleRect(index);
            return QColor(image.pixel(c.left() + 6, c.center().y()));
        };
        QCOMPARE(edgeOf(0), kPrimary);
        QCOMPARE(edgeOf(1), kPrimary);
        QVERIFY(edgeOf(2) != kPrimary);
        auto lineAfter = [&](int index) { // halfway to the next circle
            const int x =
                (indicator.circleRect(index).center().x() + indicator.circleRect(index + 1).center().x()) / 2;
            return QColor(image.pixel(x, indicator.circleRect(index).center().y()));
        };
        QCOMPARE(lineAfter(0), kPrimary);
        QCOMPARE(lineAfter(1), style.inactive);
    }

    void keyboardChoosesAmongReachedSteps() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* indicator = new kit::StepIndicator(threeSteps({"a", "b", "c"}));
        layout->addWidget(indicator);
        indicator->setCurrent(1);
        QVERIFY(testsupport::showActive(&window));
        indicator->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(indicator->hasFocus());
        QCOMPARE(indicator->focusedStep(), 1);
        QSignalSpy spy(indicator, &kit::StepIndicator::stepTapped);
        QTest::keyClick(indicator, Qt::Key_Right); // no further than the current step
        QCOMPARE(indicator->focusedStep(), 1);
        QTest::keyClick(indicator, Qt::Key_Left);
        QCOMPARE(indicator->focusedStep(), 0);
        QTest::keyClick(indicator, Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 0);
        indicator->setLayoutDirection(Qt::RightToLeft); // the arrows follow the screen
        QTest::keyClick(indicator, Qt::Key_Left);
        QCOMPARE(indicator->focusedStep(), 1);
    }

    void focusRingOnlyForTheKeyboard() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* indicator = new kit::StepIndicator(threeSteps({"a", "b", "c"}));
        kit::StepIndicatorStyle style;
        style.active = kPrimary;
        indicator->setStyle(style);
        layout->addWidget(indicator);
        QVERIFY(testsupport::showActive(&window));
        auto ringPixels = [indicator] { // bluish pixels in a band just outside the current step's circle
            const QImage image = indicator->grab().toImage();
            const QRectF circle = indicator->circleRect(0);
            const QPointF centre = circle.center();
            const qreal radius = circle.width() / 2;
            int count = 0;
            for (int y = int(circle.top()) - 6; y <= int(circle.bottom()) + 6; ++y) {
                for (int x = int(circle.left()) - 6; x <= int(circle.right()) + 6; ++x) {
                    const qreal d = QLineF(centre, QPointF(x + 0.5, y + 0.5)).length();
                    const QColor c(image.pixel(x, y));
                    if (d > radius + 0.5 && d < radius + 4 && c.blue() > c.red() + 60)
                        ++count;
                }
            }
            return count;
        };
        indicator->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(indicator->hasFocus());
        QCOMPARE(ringPixels(), 0);
        indicator->clearFocus();
        indicator->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(indicator->hasFocus());
        QVERIFY(ringPixels() > 0);
    }

    void screenshots_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("english") << Qt::LeftToRight << "kit_step_indicator_en"
                                 << QStringList{"Basic info", "Location", "Important info"};
        QTest::newRow("dari") << Qt::RightToLeft << "kit_step_indicator_fa"
                              << QStringList{"معلومات پایه", "موقعیت", "معلومات مهم"};
    }
    void screenshots() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        QGuiApplication::setLayoutDirection(direction);
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white"));
        auto* layout = new QVBoxLayout(&window);
        kit::StepIndicatorStyle style;
        style.active = kPrimary;
        for (int current : {0, 1, 2}) {
            auto* indicator = new kit::StepIndicator(threeSteps(titles));
            indicator->setStyle(style);
            indicator->setCurrent(current);
            layout->addWidget(indicator);
        }
        window.resize(500, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testsupport::saveScreenshot(&window, name);
    }
};

QTEST_MAIN(TestStepIndicator)
#include "test_step_indicator.moc"
