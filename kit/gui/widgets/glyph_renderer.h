#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

class QPainter;

namespace kit {

// What draws the glyphs' vector pictures: Qt Svg, in libkit_glyphs.so beside this library, loaded
// with the first glyph drawn so that a start whose first page has none does not load it. Without
// it, glyphs are blank.
struct GlyphRenderer {
    void (*render)(const QByteArray& svg, QPainter* painter, const QRectF& bounds) = nullptr;
    QString error;
};
inline constexpr char kGlyphRendererName[] = "libkit_glyphs.so";
GlyphRenderer loadGlyphRenderer(const QString& path);

} // namespace kit
