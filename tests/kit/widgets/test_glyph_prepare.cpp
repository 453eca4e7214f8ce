// A start that will draw glyphs loads their drawing library on a pool thread before the first one.
#include "support/mapped_libraries.h"

#include <kit/gui/widgets/glyph.h>

#include <QImage>
#include <QThreadPool>
#include <QtTest>

class TestGlyphPrepare : public QObject {
    Q_OBJECT
private slots:
    // Qt Svg is mapped without a glyph drawn on this thread, and glyphs then draw as they would.
    void preparedOffTheMainThread() {
        QVERIFY(!testsupport::isMapped("libQt6Svg.so"));
        kit::prepareGlyphsInBackground();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QVERIFY(testsupport::isMapped("libQt6Svg.so"));
        const QColor blue(0x1E, 0x88, 0xE5);
        const QImage check = kit::glyphPixmap(kit::Glyph::Check, 48, blue, 1.0).toImage();
        QCOMPARE(check.size(), QSize(48, 48));
        int inColour = 0;
        for (int y = 0; y < check.height(); ++y)
            for (int x = 0; x < check.width(); ++x)
                inColour += check.pixelColor(x, y) == blue;
        QVERIFY(inColour > 10);
    }
};

QTEST_MAIN(TestGlyphPrepare)
#include "test_glyph_prepare.moc"
