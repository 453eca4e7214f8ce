// The theme's painted parts that figures and reports use (a label on a surface, underlined tabs)
// draw what their style says with no style sheet of their own.
#include "presentation/components/surface_label.h"
#include "presentation/components/underline_tab_bar.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

using namespace orvane;

namespace {

QImage drawnOn(QWidget* widget, const QColor& ground) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(ground);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The rows, from the bottom, that hold colour in column x.
int lineHeight(const QImage& image, int x, const QColor& colour) {
    int rows = 0;
    while (rows < image.height() && image.pixelColor(x, image.height() - 1 - rows) == colour)
        ++rows;
    return rows;
}

} // namespace

class TestFigureParts : public QObject {
    Q_OBJECT
private slots:
    // A chip keeps its padding round the text, in the chip's font, on its fill; the corners
    // outside the curve keep what lies behind.
    void chipLabelPadsItsTextOnItsFill() {
        const AppTheme& theme = getLightTheme();
        const ChipStyle chip{QColor(0x20, 0x40, 0xA0), 1.0, TextStyle{12, QFont::Bold, Qt::white},
                             QMargins(8, 2, 8, 2), 10};
        SurfaceLabel label(theme, chip);
        label.setText(QStringLiteral("12"));
        QCOMPARE(label.contentsMargins(), chip.padding);
        QCOMPARE(label.font().pixelSize(), 12);
        QCOMPARE(label.font().weight(), QFont::Bold);
        const QFontMetrics metrics(label.font());
        QCOMPARE(label.sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("12")) + 16);
        label.resize(60, 24);
        const QImage image = drawnOn(&label, Qt::green);
        QCOMPARE(image.pixelColor(3, 12), chip.fill); // in the padding, inside the curve
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(image.pixelColor(59, 23), QColor(Qt::green));
    }

    // A chip without a fill of its own takes its text's colour at the chip's opacity.
    void chipFillFallsBackToItsInk() {
        const ChipStyle chip{QColor(), 0.5, TextStyle{12, QFont::Normal, QColor(0, 0, 0xFF)}, QMargins(), 0};
        SurfaceLabel label(getLightTheme(), chip);
        QCOMPARE(label.surface().fill.rgba(), qRgba(0, 0, 0xFF, 128));
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    }

    // The current tab stands on the wider line in its own colour, the others on the thin one; a
    // new current tab takes the wide line over.
    void currentTabHasTheWideLine_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void currentTabHasTheWideLine() {
        QFETCH(Qt::LayoutDirection, direction);
        const NamedStyles::UnderlineTabs& look = getLightTheme().styles.underlineTabs;
        UnderlineTabBar tabs;
        tabs.setLayoutDirection(direction);
        tabs.addTab(QStringLiteral("Trend"));
        tabs.addTab(QStringLiteral("Foods"));
        tabs.setExpanding(true);
        tabs.setDrawBase(false);
        tabs.resize(400, tabs.sizeHint().height());
        const int label = std::max(QFontMetrics(tabs.font()).height(),
                                   QFontMetrics(getLightTheme().font(look.currentLabel))
                                       .size(Qt::TextShowMnemonic, QStringLiteral("Trend"))
                                       .height());
        QCOMPARE(tabs.height(), label + look.padding.top() + look.padding.bottom() + look.currentLineWidth);
        for (int current : {0, 1}) {
            tabs.setCurrentIndex(current);
            const QImage image = drawnOn(&tabs, Qt::green);
            for (int i : {0, 1}) {
                const int x = tabs.tabRect(i).center().x();
                if (i == current) {
                    QCOMPARE(lineHeight(image, x, look.currentLine), look.currentLineWidth);
                } else {
                    QCOMPARE(lineHeight(image, x, look.line), look.lineWidth);
                    QCOMPARE(image.pixelColor(x, image.height() - 1 - look.lineWidth), QColor(Qt::green));
                }
            }
        }
        // Tabs in the reading order: the first one at the reading start.
        QCOMPARE(tabs.tabRect(0).center().x() < tabs.tabRect(1).center().x(), direction == Qt::LeftToRight);
    }

    // The current label is in the current style's weight, and its tab is sized for it.
    void currentTabSizesItsBolderLabel() {
        const NamedStyles::UnderlineTabs& look = getLightTheme().styles.underlineTabs;
        QCOMPARE_NE(look.label.weight, look.currentLabel.weight);
        UnderlineTabBar tabs;
        tabs.addTab(QStringLiteral("Best selling foods"));
        tabs.addTab(QStringLiteral("Best selling foods"));
        tabs.setExpanding(false); // each tab as wide as it asks
        tabs.setCurrentIndex(0);
        tabs.resize(tabs.sizeHint());
        const QFont currentFont = getLightTheme().font(look.currentLabel);
        const int padding = look.padding.left() + look.padding.right();
        QCOMPARE(tabs.tabRect(0).width(),
                 QFontMetrics(currentFont).horizontalAdvance(QStringLiteral("Best selling foods")) + padding);
        QCOMPARE(tabs.tabRect(1).width(),
                 QFontMetrics(tabs.font()).horizontalAdvance(QStringLiteral("Best selling foods")) + padding);
    }
};

QTEST_MAIN(TestFigureParts)
#include "test_figure_parts.moc"
