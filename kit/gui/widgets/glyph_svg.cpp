// libkit_glyphs.so: draws the glyphs' vector pictures with Qt Svg, loaded with the first glyph drawn.
#include <QByteArray>
#include <QRectF>
#include <QSvgRenderer>

extern "C" Q_DECL_EXPORT void kit_glyph_render(const QByteArray& svg, QPainter* painter,
                                               const QRectF& bounds) {
    QSvgRenderer renderer(svg);
    renderer.render(painter, bounds);
}
