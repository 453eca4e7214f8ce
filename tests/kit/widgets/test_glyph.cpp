// The glyphs draw through Qt Svg in a library of their own beside libkit, loaded with the first one.
#include "support/mapped_libraries.h"
#include "support/test_env.h"

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/glyph_renderer.h>

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// How many pixels of image are fully covered in color.
int pixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestGlyph : public QObject {
    Q_OBJECT
private slots:
    // Qt Svg comes in with the first glyph drawn, not with libkit.
    void drawsInItsColourThroughTheLibraryBeside() {
        QVERIFY(!testsupport::isMapped("libQt6Svg.so"));
        const QColor blue(0x1E, 0x88, 0xE5);
        const QImage check = kit::glyphPixmap(kit::Glyph::Check, 48, blue, 1.0).toImage();
        QCOMPARE(check.size(), QSize(48, 48));
        QVERIFY(pixelsOf(check, blue) > 10);
        QCOMPARE(check.pixelColor(0, 0).alpha(), 0); // the stroke stays off the corners
        QVERIFY(testsupport::isMapped("libQt6Svg.so"));
    }

    void rendererFromItsLibrary() {
        const kit::GlyphRenderer renderer =
            kit::loadGlyphRenderer(testsupport::bundleDir() + "/libkit_glyphs.so");
        QVERIFY2(renderer.render, qPrintable(renderer.error));
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8">)"
                        R"(<rect width="8" height="8" fill="#ff0000"/></svg>)",
                        &painter, QRectF(0, 0, 8, 8));
        painter.end();
        QCOMPARE(pixelsOf(image, Qt::red), 64);
    }

    void noRendererWithoutItsLibrary() {
        const kit::GlyphRenderer renderer = kit::loadGlyphRenderer("/nonexistent/libkit_glyphs.so");
        QVERIFY(!renderer.render);
        QVERIFY2(renderer.error.contains("could not be loaded"), qPrintable(renderer.error));
    }
};

QTEST_MAIN(TestGlyph)
#include "test_glyph.moc"
