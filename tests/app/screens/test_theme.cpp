#include "support/app_locales.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;
using testsupport::kEnUs;
using testsupport::kFaAf;
using testsupport::kPsAf;

namespace {

// As drawn in its window, so that a transparent background shows what lies behind it.
QColor centreColour(QWidget* widget) {
    const QImage image = widget->window()->grab(widget->geometry()).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Counts the restyling a widget is put through: each time a style sheet is set anew, every live
// widget under it is polished again.
class RestyleCounter : public QObject {
public:
    int restyled = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish ||
            event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
            ++restyled;
        return false;
    }
};

} // namespace

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(registerAppFonts(testsupport::bundleDir() + QStringLiteral("/data/assets/assets/fonts")) >=
                3);
    }

    void fontFamilyByLanguage_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<QString>("family");
        QTest::newRow("en-US") << kEnUs << QString();
        QTest::newRow("fa-AF") << kFaAf << "Yekan";
        QTest::newRow("ps-AF") << kPsAf << "Yekan";
    }
    void fontFamilyByLanguage() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(QString, family);
        const AppTheme& theme = getLightTheme(locale);
        QCOMPARE(theme.fontFamily, family);
        const QString resolved = QFontInfo(theme.font()).family();
        if (family.isEmpty())
            QCOMPARE(resolved, QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
        else
            QCOMPARE(resolved, QStringLiteral("Vazirmatn")); // the bundled font serves "Yekan"
    }

    void boldTextUsesTheBoldFace() {
        const AppTheme& theme = getLightTheme(kFaAf);
        const QFontInfo bold(theme.textTheme.titleLarge.font(theme.fontFamily));
        QCOMPARE(bold.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(bold.styleName(), QStringLiteral("Bold"));
        QCOMPARE(bold.pixelSize(), 16);
    }

    void currentLocaleGivesItsTheme() {
        testsupport::useBundleTranslations(kPsAf);
        QCOMPARE(getLightTheme().fontFamily, QStringLiteral("Yekan"));
        kit::Localization::instance().setLocale(kEnUs);
        QCOMPARE(getLightTheme().fontFamily, QString());
    }

    void switchingLanguageSwitchesTheAppFont() {
        applyTheme(getLightTheme(kFaAf));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Vazirmatn"));
        applyTheme(getLightTheme(kEnUs));
        QCOMPARE(QApplication::font().family(),
                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }

    // A language switch applies the theme again before the window is rebuilt: an unchanged theme
    // restyles nothing; a changed one (the other language's font) still reaches what lives.
    void applyingTheSameThemeRestylesNothing() {
        applyTheme(getLightTheme(kFaAf));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Continue"), &window);
        column->addWidget(button);
        window.show();
        QCoreApplication::processEvents();
        const QString dariFamily = QFontInfo(button->font()).family();
        RestyleCounter counter;
        button->installEventFilter(&counter);
        applyTheme(getLightTheme(kFaAf));
        applyTheme(getLightTheme(kPsAf)); // the same look
        QCoreApplication::processEvents();
        QCOMPARE(counter.restyled, 0);
        // The other language's font still reaches the live widgets.
        applyTheme(getLightTheme(kEnUs));
        QCoreApplication::processEvents();
        QVERIFY(QFontInfo(button->font()).family() != dariFamily);
        QCOMPARE(QApplication::font().family(),
                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }

    void paletteIsBlackOnWhite() {
        applyTheme(getLightTheme(kEnUs));
        const QPalette p = QApplication::palette();
        QCOMPARE(p.color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(p.color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(p.color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(p.color(QPalette::Highlight), QColor(Qt::black));
        QCOMPARE(p.color(QPalette::HighlightedText), QColor(Qt::white));
        QCOMPARE(p.color(QPalette::PlaceholderText), QColor(0x9E, 0x9E, 0x9E));
    }

    // The generated style sheet parses and reaches the widgets.
    // Style sheets take opaque colours by name and multiply a translucent colour's own alpha.
    void cssColorKeepsOpacity_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<QString>("css");
        QTest::newRow("opaque") << QColor(0xEF, 0x53, 0x50) << 1.0 << "#ef5350";
        QTest::newRow("faded") << QColor(0, 0, 0) << 0.5 << "rgba(0, 0, 0, 0.5)";
        QTest::newRow("faded twice") << QColor(0, 0, 0, 128) << 0.5 << "rgba(0, 0, 0, 0.25098)";
    }
    void cssColorKeepsOpacity() {
        QFETCH(QColor, color);
        QFETCH(qreal, opacity);
        QFETCH(QString, css);
        QCOMPARE(cssColor(color, opacity), css);
    }

    void componentsTakeTheStyleSheet_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("filled button") << "filled" << QColor(Qt::black);
        QTest::newRow("disabled filled button") << "disabled" << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("outlined button") << "outlined" << QColor(Qt::white);
        QTest::newRow("selected chip") << "chip" << QColor(Qt::black);
        QTest::newRow("input field") << "input" << QColor(0xF5, 0xF5, 0xF5);
    }
    void componentsTakeTheStyleSheet() {
        QFETCH(QString, component);
        QFETCH(QColor, fill);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("(?i)style ?sheet")));
        applyTheme(getLightTheme(kFaAf));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* widget = nullptr;
        if (component == QLatin1String("input")) {
            widget = new QLineEdit;
        } else {
            auto* button = new QPushButton(QStringLiteral("  "));
            button->setEnabled(component != QLatin1String("disabled"));
            if (component == QLatin1String("outlined"))
                button->setProperty(kStyleProperty, QStringLiteral("outlined"));
            if (component == QLatin1String("chip")) {
                button->setProperty(kStyleProperty, QStringLiteral("chip"));
                button->setCheckable(true);
                button->setChecked(true);
            }
            widget = button;
        }
        layout->addWidget(widget);
        window.resize(240, 120);
        window.show();
        QCOMPARE(centreColour(widget).rgb(), fill.rgb());
    }

    // A raised button keeps the height it was given, and with it its rounded ends; a plain themed
    // button is tall enough for the theme's radius in every language's font.
    void buttonsKeepTheirHeightAndRoundEnds_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Dari") << kFaAf;
        QTest::newRow("English") << kEnUs;
    }
    void buttonsKeepTheirHeightAndRoundEnds() {
        QFETCH(kit::AppLocale, locale);
        applyTheme(getLightTheme(locale));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* raised = new AppElevatedButton([] {}, QStringLiteral("ادامه"));
        auto* plain = new QPushButton(QStringLiteral("Add discount"));
        column->addWidget(raised);
        column->addWidget(plain, 0, Qt::AlignLeft);
        column->addStretch(1);
        window.resize(400, 300);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(raised->height(), 48);
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(raised), static_cast<QAbstractButton*>(plain)}) {
            const QImage image = window.grab(button->geometry()).toImage();
            // Filled at the middle of its end, clear of the label.
            QCOMPARE(image.pixelColor(3, image.height() / 2).rgb(), QColor(Qt::black).rgb());
            // The corner lies outside the rounded end.
            QVERIFY2(
                qGray(image.pixel(2, 2)) > 200,
                qPrintable(
                    QStringLiteral("%1 high: %2").arg(button->height()).arg(image.pixelColor(2, 2).name())));
        }
    }

    // A raised button's icon sits beside its label, the pair centred, under its shadow too.
    void raisedIconBesideItsLabel_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("Dari") << kFaAf;
        QTest::newRow("English") << kEnUs;
    }
    void raisedIconBesideItsLabel() {
        QFETCH(kit::AppLocale, locale);
        applyTheme(getLightTheme(locale));
        QWidget window;
        window.setLayoutDirection(locale.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        auto* column = new QVBoxLayout(&window);
        auto* raised = new AppElevatedButton([] {}, QStringLiteral("وصل کردن حساب"));
        raised->setIcon(kit::glyphIcon(kit::Glyph::Link, Qt::white));
        column->addWidget(raised);
        window.resize(480, 100);
        window.show();
        QCoreApplication::processEvents();
        const QList<int> ink = testsupport::inkColumns(raised, 26, 6);
        QVERIFY(ink.size() > 20);
        int widestGap = 0;
        for (int i = 1; i < ink.size(); ++i)
            widestGap = std::max(widestGap, ink.at(i) - ink.at(i - 1));
        QVERIFY2(widestGap <= 16, qPrintable(QStringLiteral("a gap of %1 px").arg(widestGap)));
        QVERIFY2(
            std::abs((ink.first() + ink.last()) / 2 - raised->width() / 2) <= 10,
            qPrintable(
                QStringLiteral("ink %1..%2 in %3").arg(ink.first()).arg(ink.last()).arg(raised->width())));
    }

    void legibleInkReads_data() {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("kept");
        QTest::newRow("outline grey") << QColor(0xBD, 0xBD, 0xBD) << false;
        QTest::newRow("orange") << QColor(0xFF, 0x98, 0x00) << false;
        QTest::newRow("black") << QColor(Qt::black) << true;
        QTest::newRow("dark grey") << QColor(0x61, 0x61, 0x61) << true;
    }
    void legibleInkReads() {
        QFETCH(QColor, ink);
        QFETCH(bool, kept);
        const QColor tint = blendOver(ink, 0.12, Qt::white);
        const QColor shade = legibleInk(ink, tint);
        QVERIFY2(contrastRatio(shade, tint) >= 4.5, qPrintable(shade.name()));
        QCOMPARE(shade == ink, kept);
        if (!kept) // the same hue, darker
            QVERIFY2(std::abs(shade.hsvHue() - ink.hsvHue()) <= 2, qPrintable(shade.name()));
    }

    void buttonTextTakesItsStyleInTheAppFont() {
        applyTheme(getLightTheme(kFaAf));
        QPushButton button(QStringLiteral("ادامه"));
        button.ensurePolished();
        const QFontInfo info(button.font());
        QCOMPARE(info.family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(info.pixelSize(), 16);
        QCOMPARE(button.font().weight(), QFont::Bold);
        // Padding 8 + 8 around a 16-pixel text.
        QVERIFY(button.sizeHint().height() >= 40);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
