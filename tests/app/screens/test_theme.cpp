#include "support/app_locales.h"
#include "support/drawn_contrast.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <future>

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
// The colour the window draws at a point of widget.
QColor colourAt(QWidget* widget, QPoint point) {
    const QImage image =
        widget->window()->grab(QRect(widget->mapTo(widget->window(), point), QSize(1, 1))).toImage();
    return image.pixelColor(0, 0);
}

// A red backdrop, so that what a widget fills and what it leaves clear tell apart.
QWidget* redBackdrop(QWidget* window) {
    auto* backdrop = new QWidget(window);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, Qt::red);
    backdrop->setPalette(palette);
    backdrop->setAutoFillBackground(true);
    return backdrop;
}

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
    // As the start does: the files added on another thread, "Yekan" mapped to them on this one. The
    // tests below that find Vazirmatn behind "Yekan" check that the two halves meet.
    void initTestCase() {
        const QString folder = testsupport::bundleDir() + QStringLiteral("/data/assets/assets/fonts");
        const AppFontFiles files =
            std::async(std::launch::async, [folder] { return addAppFontFiles(folder); }).get();
        QVERIFY(files.registered >= 3);
        QVERIFY(!files.families.isEmpty());
        QCOMPARE(files.families.first(), QStringLiteral("Vazirmatn")); // the family itself before its weights
        useAppFonts(files);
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
        // The style draws the looks: no sheet sits above any widget.
        QVERIFY(qApp->styleSheet().isEmpty());
        // The other language's font still reaches the live widgets.
        applyTheme(getLightTheme(kEnUs));
        QCoreApplication::processEvents();
        QVERIFY(QFontInfo(button->font()).family() != dariFamily);
        QCOMPARE(QApplication::font().family(),
                 QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }

    // The title bar, the bottom navigation and a card fill behind their children; a card leaves
    // its margin clear.
    void surfacesFillBehindTheirChildren_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("margin");
        QTest::newRow("title bar") << "title-bar" << 0;
        QTest::newRow("bottom navigation") << "bottom-nav" << 0;
        QTest::newRow("card") << "card" << 8;
    }
    void surfacesFillBehindTheirChildren() {
        QFETCH(QString, kind);
        QFETCH(int, margin);
        applyTheme(getLightTheme(kEnUs));
        QWidget window;
        QWidget* backdrop = redBackdrop(&window);
        backdrop->setGeometry(0, 0, 200, 120);
        QWidget* surface = kind == QLatin1String("card") ? new QFrame(backdrop) : new QWidget(backdrop);
        surface->setProperty(kStyleProperty, kind);
        surface->setGeometry(20, 20, 120, 60);
        window.resize(200, 120);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(centreColour(surface).rgb(), QColor(Qt::white).rgb());
        QCOMPARE(colourAt(surface, QPoint(margin, margin)).rgb(), QColor(Qt::white).rgb());
        if (margin > 0)
            QCOMPARE(colourAt(surface, QPoint(margin - 2, margin - 2)).rgb(), QColor(Qt::red).rgb());
    }

    // Frame lines are the theme's dividers: two pixels thick, in its divider colour.
    void frameLinesAreDividers_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("horizontal") << int(QFrame::HLine);
        QTest::newRow("vertical") << int(QFrame::VLine);
    }
    void frameLinesAreDividers() {
        QFETCH(int, shape);
        applyTheme(getLightTheme(kEnUs));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* line = new QFrame;
        line->setFrameShape(QFrame::Shape(shape));
        line->setFrameShadow(QFrame::Sunken);
        column->addWidget(line, 1);
        window.resize(120, 120);
        window.show();
        QCoreApplication::processEvents();
        const int thickness = shape == QFrame::HLine ? line->height() : line->width();
        QCOMPARE(thickness, 2);
        QCOMPARE(centreColour(line).rgb(), getLightTheme(kEnUs).divider.color.rgb());
    }

    // A scroll bar is a thin rounded handle on a clear track, without arrow buttons, also under a
    // widget's own sheet (which puts a sheet's style in front of the theme's) and on the left.
    void scrollBarsAreThinHandles_data() {
        QTest::addColumn<QString>("windowSheet");
        QTest::addColumn<QString>("areaSheet");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("plain") << QString() << QString() << Qt::LeftToRight;
        QTest::newRow("right to left") << QString() << QString() << Qt::RightToLeft;
        QTest::newRow("under a sheet")
            << QStringLiteral("QWidget#page { background: #fafafa; }") << QString() << Qt::RightToLeft;
        QTest::newRow("own sheet") << QString() << QStringLiteral("QScrollArea { border: none; }")
                                   << Qt::LeftToRight;
    }
    void scrollBarsAreThinHandles() {
        QFETCH(QString, windowSheet);
        QFETCH(QString, areaSheet);
        QFETCH(Qt::LayoutDirection, direction);
        applyTheme(getLightTheme(kEnUs));
        QWidget window;
        window.setObjectName(QStringLiteral("page"));
        window.setLayoutDirection(direction);
        window.setStyleSheet(windowSheet);
        auto* column = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        area->setStyleSheet(areaSheet);
        auto* content = new QWidget;
        content->setFixedSize(100, 1000);
        area->setWidget(content);
        area->setFixedSize(160, 200);
        column->addWidget(area);
        window.show();
        QCoreApplication::processEvents();
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->width(), 8);
        QCOMPARE(bar->mapTo(area, QPoint()).x() < area->width() / 2, direction == Qt::RightToLeft);
        const QColor outline = getLightTheme(kEnUs).colorScheme.outline;
        // At the top of the range the handle starts just below the bar's end.
        QCOMPARE(colourAt(bar, QPoint(4, 12)).rgb(), outline.rgb());
        const QColor track = colourAt(bar, QPoint(4, bar->height() - 4));
        QVERIFY2(track != outline, qPrintable(track.name()));
        QCOMPARE(colourAt(bar, QPoint(4, bar->height() - 1)).rgb(), track.rgb()); // no arrow button
        // Scrolled to the end, the handle is there instead.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(colourAt(bar, QPoint(4, bar->height() - 6)).rgb(), outline.rgb());
        QVERIFY(colourAt(bar, QPoint(4, 12)) != outline);
    }

    // Labels and tool buttons take the font of what holds them, or of the text style they name.
    void labelsTakeTheirLooksFont_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("textStyle");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("weight");
        QTest::newRow("title bar label") << "title-bar" << QString() << false << 20 << int(QFont::Bold);
        QTest::newRow("title bar action") << "title-bar" << QString() << true << 20 << int(QFont::Bold);
        QTest::newRow("bottom navigation item")
            << "bottom-nav" << QString() << true << 12 << int(QFont::Normal);
        QTest::newRow("named text style") << QString() << "titleMedium" << false << 16 << int(QFont::Medium);
        QTest::newRow("plain label") << QString() << QString() << false << 14 << int(QFont::Normal);
    }
    void labelsTakeTheirLooksFont() {
        QFETCH(QString, holder);
        QFETCH(QString, textStyle);
        QFETCH(bool, tool);
        QFETCH(int, pixels);
        QFETCH(int, weight);
        applyTheme(getLightTheme(kEnUs));
        QWidget window;
        window.setProperty(kStyleProperty, holder);
        auto* row = new QHBoxLayout(&window);
        QWidget* widget = nullptr;
        if (tool) {
            auto* button = new QToolButton;
            button->setText(QStringLiteral("Action"));
            widget = button;
        } else {
            widget = new QLabel(QStringLiteral("Orders"));
            if (!textStyle.isEmpty())
                widget->setProperty("textStyle", textStyle);
        }
        row->addWidget(widget);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(widget->font().pixelSize(), pixels);
        QCOMPARE(int(widget->font().weight()), weight);
    }

    // A field: filled, with a thin line, a wider black one when focused and none that shows when
    // disabled; its hint, which may be its only label, reads on its fill.
    void fieldsDrawTheirLine_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("line");
        QTest::addColumn<int>("width");
        QTest::newRow("enabled") << "enabled" << QColor(0xE0, 0xE0, 0xE0) << 1;
        QTest::newRow("focused") << "focused" << QColor(Qt::black) << 2;
        QTest::newRow("disabled") << "disabled" << QColor(0xF5, 0xF5, 0xF5) << 1;
    }
    void fieldsDrawTheirLine() {
        QFETCH(QString, state);
        QFETCH(QColor, line);
        QFETCH(int, width);
        applyTheme(getLightTheme(kEnUs));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("Name"));
        field->setEnabled(state != QLatin1String("disabled"));
        column->addWidget(field);
        column->addWidget(new QLineEdit);
        window.resize(300, 160);
        QVERIFY(testsupport::showActive(&window));
        if (state == QLatin1String("focused"))
            field->setFocus();
        else
            column->itemAt(1)->widget()->setFocus();
        QCoreApplication::processEvents();
        const int middle = field->width() / 2;
        for (int y = 0; y < width; ++y)
            QCOMPARE(colourAt(field, QPoint(middle, y)).rgb(), line.rgb());
        QCOMPARE(colourAt(field, QPoint(middle, width + 1)).rgb(), QColor(0xF5, 0xF5, 0xF5).rgb());
        if (state == QLatin1String("enabled")) { // no cursor beside the hint
            const QRect inside(field->mapTo(&window, QPoint(8, width + 2)),
                               field->size() - QSize(16, 2 * (width + 2)));
            const testsupport::DrawnContrast hint =
                testsupport::drawnContrast(window.grab(inside).toImage(), QPoint(inside.width() - 2, 2));
            QCOMPARE(hint.background.rgb(), QColor(0xF5, 0xF5, 0xF5).rgb());
            QVERIFY2(hint.ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                       .arg(hint.ink.name(), hint.background.name())
                                                       .arg(hint.ratio)));
        }
        // The text sits inside the theme's padding, whatever the line.
        const QFontMetrics metrics(field->font());
        QVERIFY2(field->height() >= metrics.height() + 28, qPrintable(QString::number(field->height())));
    }

    // What the style sizes keeps following the application font: a language switch changes the
    // family of a title bar's label and keeps its size.
    void styledFontsFollowTheAppFont() {
        applyTheme(getLightTheme(kFaAf));
        QWidget window;
        window.setProperty(kStyleProperty, QStringLiteral("title-bar"));
        auto* row = new QHBoxLayout(&window);
        auto* label = new QLabel(QStringLiteral("Orders"));
        row->addWidget(label);
        window.show();
        QCoreApplication::processEvents();
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Vazirmatn"));
        applyTheme(getLightTheme(kEnUs));
        QCoreApplication::processEvents();
        QCOMPARE(label->font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        QCOMPARE(label->font().pixelSize(), 20);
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

    void componentsTakeTheThemeLook_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("filled button") << "filled" << QColor(Qt::black);
        QTest::newRow("disabled filled button") << "disabled" << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("outlined button") << "outlined" << QColor(Qt::white);
        QTest::newRow("selected chip") << "chip" << QColor(Qt::black);
        QTest::newRow("input field") << "input" << QColor(0xF5, 0xF5, 0xF5);
    }
    void componentsTakeTheThemeLook() {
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

    // Text whose colour carries its meaning, on the ground it is drawn on: each reads at 4.5:1 or
    // more, in the hue of the colour named for it (base), no lighter.
    void meaningfulTextReads_data() {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("base");
        const AppTheme& theme = getLightTheme(kEnUs);
        const NamedStyles& n = theme.styles;
        const QColor white = colors::white;
        const QColor error = theme.colorScheme.error;
        // The details' status chip: the status's colour at 10 % over the white card.
        const auto chip = [&](const char* name, const QColor& ink, const QColor& status) {
            QTest::newRow(name) << ink << blendOver(status, 0.1, n.detailCard.fill) << status;
        };
        chip("status pending", n.statusWaitingInk, n.statusWaiting);
        chip("status preparing", n.statusPreparingInk, n.statusPreparing);
        chip("status delivered", n.statusDeliveredInk, n.statusDelivered);
        chip("status carrying", n.statusCarryingInk, n.statusCarrying);
        chip("status cancelled", n.statusCancelledInk, n.statusCancelled);
        QTest::newRow("paid") << n.paidInk << n.detailCard.fill << colors::green500;
        QTest::newRow("not paid") << n.unpaidInk << n.detailCard.fill << colors::red500;
        // The menu's badge: its colour at the badge's opacity over a picture's grey stand-in.
        const QColor picture = n.pictureFallback.fill;
        QTest::newRow("available") << n.availableInk
                                   << blendOver(n.positive, n.stateBadge.fillOpacity, picture) << n.positive;
        QTest::newRow("unavailable") << n.unavailableInk
                                     << blendOver(error, n.stateBadge.fillOpacity, picture) << error;
        QTest::newRow("free carriers") << n.freeFigure << n.panelCard.fill << n.signalGreen;
        QTest::newRow("busy carriers") << n.busyFigure << n.panelCard.fill << n.signalOrange;
        QTest::newRow("error on white") << n.errorInk << white << error;
        QTest::newRow("error on the payout notice")
            << n.errorInk << blendOver(error, n.noticeTintAlpha / 255.0, white) << error;
        QTest::newRow("error line") << n.errorLine.color << white << error;
        QTest::newRow("field error") << n.fieldError.color << white << error;
        QTest::newRow("danger title")
            << n.dangerTitle.color << blendOver(n.dangerPanel.fill, 1.0, white) << error;
        QTest::newRow("danger outline") << n.dangerOutline.text.color << white << error;
        QTest::newRow("danger outlined") << n.dangerOutlined.text.color << white << error;
        QTest::newRow("step not reached") << n.stepIdle << white << colors::grey400;
        QTest::newRow("order accept") << n.orderAccept.ink << n.orderAccept.fill << colors::green700;
        QTest::newRow("order reject") << n.orderReject.ink << n.orderReject.fill << colors::red700;
        // The order card's status pills: each word in its status's colour on the pill's fill.
        QTest::newRow("pill waiting") << n.orderWaiting.ink << n.orderWaiting.fill << colors::grey700;
        QTest::newRow("pill preparing")
            << n.orderPreparing.ink << n.orderPreparing.fill << QColor(0xE6, 0x4A, 0x19);
        QTest::newRow("pill delivered")
            << n.orderDelivered.ink << n.orderDelivered.fill << QColor(0x00, 0xA8, 0x6B);
        QTest::newRow("pill carrying")
            << n.orderCarrying.ink << n.orderCarrying.fill << QColor(0x19, 0x76, 0xD2);
        QTest::newRow("pill cancelled") << n.orderCancelled.ink << n.orderCancelled.fill << colors::red700;
        // The menu card's discount line ("15% off") on the white card.
        QTest::newRow("discount note") << n.accentNote.color << n.listCard.fill << n.accent;
        // A field's hint, which may be its only label: its ink faded on the fields' fills.
        const QColor ink = theme.colorScheme.onSurface;
        for (const auto& [name, fill] : {std::pair{"hint on a form field", theme.input.fill},
                                         std::pair{"hint on a search field", n.searchField.fill}})
            QTest::newRow(name) << blendOver(ink, n.fieldHintOpacity, fill) << fill
                                << blendOver(ink, 0.5, fill);
    }
    void meaningfulTextReads() {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(QColor, base);
        const double ratio = contrastRatio(ink, ground);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(ratio)));
        QVERIFY2(ink.lightnessF() <= base.lightnessF() + 1e-6, qPrintable(ink.name()));
        if (base.hslSaturation() > 0) { // a grey has no hue to keep
            const double turn = std::abs(ink.hslHueF() - base.hslHueF());
            QVERIFY2(std::min(turn, 1 - turn) * 360 <= 2, qPrintable(ink.name() + " " + base.name()));
        }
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
