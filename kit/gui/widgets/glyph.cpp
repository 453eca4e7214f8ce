/*
 * Turns each Glyph into a picture. Each glyph has an SVG fragment on a 24-unit grid, and two
 * colour placeholders are filled in before it is wrapped into a full SVG document. A render
 * function taken from a separately loaded library draws that document, and the library is resolved
 * once on first use. glyphPixmap converts logical size to device pixels, caches each result in
 * QPixmapCache and is the base for glyphIcon and directedGlyphPixmap. When the library cannot be
 * loaded, every picture is transparent.
 */
#include "kit/gui/widgets/glyph.h"

#include "kit/core/support/module_entry.h"
#include "kit/gui/widgets/glyph_renderer.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QThreadPool>

namespace kit {

namespace {

// Shapes on a 24 x 24 grid, stroked in the requested colour unless they fill themselves; the mark
// cut out of a filled shape is drawn in "cutoutColor".
const char* shapeOf(Glyph glyph) {
    // Fragments inherit stroke colour, width 2, round caps and joins and no fill from the root
    // svgOf builds, so a bare path is an outline unless it sets its own fill or stroke.
    switch (glyph) {
    case Glyph::Refresh:
        return R"(<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3"/><path d="M18.5 3.5v4h-4"/>)";
    case Glyph::ErrorOutline:
        // A segment only .1 long with round caps of width 2 shows as a dot about 2 units across,
        // which is how the dots here and in other glyphs are drawn.
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 7.5v5.5"/><path d="M12 16.5v.1"/>)";
    case Glyph::ErrorFilled:
        // The disc is solid in the requested colour, and the mark is stroked in cutoutColor so it
        // reads as a hole when that matches the background.
        return R"(<circle cx="12" cy="12" r="10" fill="currentColor" stroke="none"/>)"
               R"(<path d="M12 7v6M12 16.5v.1" stroke="cutoutColor"/>)";
    case Glyph::Info:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 11v6"/><path d="M12 7.5v.1"/>)";
    case Glyph::CheckCircle:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M8 12.5l3 3 5-6"/>)";
    case Glyph::CheckCircleFilled:
        return R"(<circle cx="12" cy="12" r="10" fill="currentColor" stroke="none"/>)"
               R"(<path d="M8 12.5l3 3 5-6" stroke="cutoutColor"/>)";
    case Glyph::Close:
        return R"(<path d="M6 6l12 12M18 6L6 18"/>)";
    case Glyph::Camera:
        return R"(<rect x="3" y="7" width="18" height="13" rx="2"/><path d="M8.5 7l1.5-3h4l1.5 3"/>)"
               R"(<circle cx="12" cy="13.5" r="3.5"/>)";
    case Glyph::FolderOpen:
        return R"(<path d="M3 18V5h6l2 2h7v3"/><path d="M3 18l3-8h15l-3 8z"/>)";
    case Glyph::PhotoLibrary:
        return R"(<rect x="7" y="3" width="14" height="14" rx="2"/><path d="M3 7v12a2 2 0 0 0 2 2h12"/>)"
               R"(<path d="M9 14l3-3.5 2 2 2-2.5 3 4"/>)";
    case Glyph::ChevronRight:
        return R"(<path d="M9 5l7 7-7 7"/>)";
    case Glyph::Upload:
        return R"(<path d="M12 15V4"/><path d="M7 9l5-5 5 5"/><path d="M5 15v5h14v-5"/>)";
    case Glyph::Person:
        // Both parts are filled with the stroke removed, so the figure is solid with no cut-out
        // mark.
        return R"(<circle cx="12" cy="8" r="4.5" fill="currentColor" stroke="none"/>)"
               R"(<path d="M3.5 21c0-4.5 4-7 8.5-7s8.5 2.5 8.5 7z" fill="currentColor" stroke="none"/>)";
    case Glyph::Edit:
        return R"(<path d="M4 20l1.2-4.6L16 4.6l3.4 3.4L8.6 18.8z"/><path d="M13.8 6.8l3.4 3.4"/>)";
    case Glyph::Schedule:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M12 7v5l3.5 2"/>)";
    case Glyph::Restaurant:
        return R"(<path d="M7 3v18M4.5 3v5a2.5 2.5 0 0 0 5 0V3"/>)"
               R"(<path d="M17 21V3c-2.2 1.2-3.5 3.6-3.5 7v3H17"/>)";
    case Glyph::DeliveryRider:
        return R"(<circle cx="5.5" cy="17" r="2.5"/><circle cx="18.5" cy="17" r="2.5"/>)"
               R"(<path d="M8 17h6l3-6h-4l-2 3H7"/><path d="M14 6h3l1.5 8.5"/><path d="M3 11h6"/>)";
    case Glyph::CancelOutline:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M9 9l6 6M15 9l-6 6"/>)";
    case Glyph::DateRange:
        return R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"
               R"(<path d="M7 14h2M11 14h2M15 14h2"/>)";
    case Glyph::Celebration:
        return R"(<path d="M3 21l5-13 8 8z"/><path d="M14 3v2M19 8h2M17 5l1.5-1.5M13 9l4-4"/>)"
               R"(<path d="M15 11l3-1"/>)";
    case Glyph::Payments:
        return R"(<rect x="2.5" y="6" width="19" height="12" rx="2"/><circle cx="12" cy="12" r="2.5"/>)"
               R"(<path d="M6 9.5v.1M18 14.5v.1"/>)";
    case Glyph::TrendingUp:
        return R"(<path d="M3 17l6-6 4 4 8-8"/><path d="M15 7h6v6"/>)";
    case Glyph::Analytics:
        return R"(<rect x="3" y="3" width="18" height="18" rx="2"/><path d="M8 16v-4M12 16V8M16 16v-6"/>)";
    case Glyph::ListAlt:
        return R"(<rect x="3" y="4" width="18" height="16" rx="2"/><path d="M7 9h.1M10 9h7M7 12h.1M10 12h7")"
               R"( /><path d="M7 15h.1M10 15h7"/>)";
    case Glyph::ArrowForward:
        return R"(<path d="M4 12h15M13 6l6 6-6 6"/>)";
    case Glyph::Check:
        return R"(<path d="M5 12.5l4.5 4.5L19 7"/>)";
    case Glyph::Map:
        return R"(<path d="M3 6l6-2.5 6 2.5 6-2.5v14.5l-6 2.5-6-2.5-6 2.5z"/><path d="M9 3.5v14.5M15 6v14.5"/>)";
    case Glyph::LocationOn:
        return R"(<path d="M12 21.5s-6.5-6.2-6.5-11.5a6.5 6.5 0 0 1 13 0c0 5.3-6.5 11.5-6.5 11.5z"/>)"
               R"(<circle cx="12" cy="10" r="2.5"/>)";
    case Glyph::LocationOff:
        return R"(<path d="M8 4.9A6.5 6.5 0 0 1 18.5 10c0 1.6-.6 3.3-1.5 4.8M14.7 17.9c-1.4 2-2.7 3.6-2.7 3.6)"
               R"(s-6.5-6.2-6.5-11.5c0-.8.1-1.5.4-2.2"/><path d="M3 3l18 18"/>)";
    case Glyph::Add:
        return R"(<path d="M12 5v14M5 12h14"/>)";
    case Glyph::Search:
        return R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.5 15.5L20 20"/>)";
    case Glyph::Delete:
        return R"(<path d="M4 6.5h16M9.5 6.5V4h5v2.5"/><path d="M6 6.5l1 14h10l1-14z"/>)"
               R"(<path d="M10 10.5v6M14 10.5v6"/>)";
    case Glyph::Pause:
        return R"(<path d="M9 6v12M15 6v12"/>)";
    case Glyph::PauseCircle:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M10 9v6M14 9v6"/>)";
    case Glyph::Groups:
        return R"(<circle cx="12" cy="8" r="3"/><circle cx="5.5" cy="10" r="2.2"/><circle cx="18.5" cy="10" r="2.2"/>)"
               R"(<path d="M6.5 19c0-3.2 2.4-5.5 5.5-5.5s5.5 2.3 5.5 5.5z"/>)"
               R"(<path d="M2 18c0-2.4 1.4-4 3.5-4M22 18c0-2.4-1.4-4-3.5-4"/>)";
    case Glyph::Dashboard:
        return R"(<rect x="3.5" y="3.5" width="7" height="9" rx="1"/><rect x="13.5" y="3.5" width="7" height="5" rx="1"/>)"
               R"(<rect x="3.5" y="15.5" width="7" height="5" rx="1"/><rect x="13.5" y="11.5" width="7" height="9" rx="1"/>)";
    case Glyph::Stars:
        return R"(<circle cx="12" cy="12" r="9.5"/>)"
               R"(<path d="M12 6.5l1.7 3.5 3.8.5-2.8 2.6.7 3.8L12 15.1l-3.4 1.8.7-3.8-2.8-2.6 3.8-.5z"/>)";
    case Glyph::Verified:
        // This mark is stroked in fixed white, not in cutoutColor, so the cutout argument does not
        // change it.
        return R"(<path d="M12 2.5l2.4 1.8 3-.1.9 2.9 2.4 1.8-1 2.8 1 2.8-2.4 1.8-.9 2.9-3-.1L12 21.5)"
               R"(l-2.4-1.8-3 .1-.9-2.9-2.4-1.8 1-2.8-1-2.8 2.4-1.8.9-2.9 3 .1z" fill="currentColor" stroke="none"/>)"
               R"(<path d="M8.3 12.2l2.5 2.5 4.9-5" stroke="#FFFFFF"/>)";
    case Glyph::MyLocation:
        // The inner dot is filled and still carries the inherited stroke, which widens it by the
        // stroke width.
        return R"(<circle cx="12" cy="12" r="7"/><circle cx="12" cy="12" r="2.5" fill="currentColor"/>)"
               R"(<path d="M12 2v3M12 19v3M2 12h3M19 12h3"/>)";
    case Glyph::LocationSearching:
        return R"(<circle cx="12" cy="12" r="7"/><path d="M12 2v3M12 19v3M2 12h3M19 12h3"/>)";
    case Glyph::CalendarMonth:
        return R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"
               R"(<path d="M7 14h.1M12 14h.1M17 14h.1M7 17.5h.1M12 17.5h.1"/>)";
    case Glyph::Today:
        return R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"
               R"(<rect x="7" y="13" width="4" height="4" fill="currentColor"/>)";
    case Glyph::PieChart:
        return R"(<path d="M11 3.5a8.5 8.5 0 1 0 9.5 9.5H11z"/><path d="M14 2.5v7.5h7.5A7.5 7.5 0 0 0 14 2.5z"/>)";
    case Glyph::Visibility:
        return R"(<path d="M2 12s3.6-6.5 10-6.5S22 12 22 12s-3.6 6.5-10 6.5S2 12 2 12z"/>)"
               R"(<circle cx="12" cy="12" r="3"/>)";
    case Glyph::ArrowBack:
        return R"(<path d="M20 12H5M11 6l-6 6 6 6"/>)";
    case Glyph::SelectAll:
        return R"(<rect x="3.5" y="3.5" width="17" height="17" rx="2"/><path d="M8 12l3 3 5-6"/>)";
    case Glyph::Document:
        return R"(<path d="M6 2.5h8l5 5v14H6z"/><path d="M14 2.5v5h5"/><path d="M9 13h7M9 16.5h7"/>)";
    case Glyph::Assignment:
        return R"(<rect x="4.5" y="4.5" width="15" height="17" rx="2"/><path d="M9 3h6v3H9z"/>)"
               R"(<path d="M8 11h8M8 14.5h8M8 18h5"/>)";
    case Glyph::PersonSearch:
        return R"(<circle cx="9.5" cy="8" r="4"/><path d="M2.5 20c0-3.9 3.1-6 7-6 1 0 1.9.1 2.8.4"/>)"
               R"(<circle cx="17" cy="16.5" r="3"/><path d="M19.2 18.7l2.3 2.3"/>)";
    case Glyph::Phone:
        return R"(<path d="M6.6 3.5h3l1.5 4.2-2 1.6a11 11 0 0 0 5.6 5.6l1.6-2 4.2 1.5v3a2 2 0 0 1-2.2 2)"
               R"(A16.5 16.5 0 0 1 4.6 5.7a2 2 0 0 1 2-2.2z"/>)";
    case Glyph::Ticket:
        return R"(<path d="M3 8V6h18v2a2.5 2.5 0 0 0 0 5v5H3v-5a2.5 2.5 0 0 0 0-5z"/>)"
               R"(<path d="M14 6.5v2M14 11v2M14 15.5v2"/>)";
    case Glyph::Link:
        return R"(<path d="M10 14a4 4 0 0 0 5.7 0l3.3-3.3a4 4 0 0 0-5.7-5.7l-1.1 1.1"/>)"
               R"(<path d="M14 10a4 4 0 0 0-5.7 0L5 13.3A4 4 0 0 0 10.7 19l1.1-1.1"/>)";
    case Glyph::LinkOff:
        return R"(<path d="M13.2 6.1l.1-.1a4 4 0 0 1 5.7 5.7l-1.6 1.6M10.8 17.9l-.1.1A4 4 0 0 1 5 12.3l1.6-1.6"/>)"
               R"(<path d="M4 4l16 16"/>)";
    case Glyph::Language:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/>)"
               R"(<path d="M12 3c2.5 2.5 3.8 5.5 3.8 9s-1.3 6.5-3.8 9c-2.5-2.5-3.8-5.5-3.8-9S9.5 5.5 12 3z"/>)";
    case Glyph::Help:
        return R"(<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.6v.6"/>)"
               R"(<path d="M12 17v.1"/>)";
    case Glyph::Logout:
        return R"(<path d="M14 4H5v16h9"/><path d="M10 12h11M17 8l4 4-4 4"/>)";
    case Glyph::ImageNotSupported:
        return R"(<rect x="3.5" y="3.5" width="17" height="17" rx="2"/><path d="M7 16l3.5-4 2.5 3 1.5-2 2.5 3"/>)"
               R"(<path d="M3 3l18 18"/>)";
    case Glyph::Bento:
        return R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M11 5v14M11 12h10"/>)";
    case Glyph::BentoFilled:
        // This mark is fixed white with a 1.6 stroke that overrides the root width of 2.
        return R"(<rect x="3" y="5" width="18" height="14" rx="2" fill="currentColor"/>)"
               R"(<path d="M11 6.5v11M12.5 12h7" stroke="#FFFFFF" stroke-width="1.6"/>)";
    case Glyph::RestaurantFilled:
        return R"(<path d="M7 3v18M4.5 3v5a2.5 2.5 0 0 0 5 0V3"/>)"
               R"(<path d="M17 21V3c-2.2 1.2-3.5 3.6-3.5 7v3H17z" fill="currentColor"/>)";
    case Glyph::Grill:
        return R"(<path d="M4 9h16a8 6.5 0 0 1-16 0z"/><path d="M8 15l-2 6M16 15l2 6M12 15.5V21"/>)"
               R"(<path d="M9 3c-.8.9.8 1.8 0 3M12 3c-.8.9.8 1.8 0 3M15 3c-.8.9.8 1.8 0 3"/>)";
    case Glyph::GrillFilled:
        return R"(<path d="M4 9h16a8 6.5 0 0 1-16 0z" fill="currentColor"/>)"
               R"(<path d="M8 15l-2 6M16 15l2 6M12 15.5V21"/>)"
               R"(<path d="M9 3c-.8.9.8 1.8 0 3M12 3c-.8.9.8 1.8 0 3M15 3c-.8.9.8 1.8 0 3"/>)";
    case Glyph::DeliveryRiderFilled:
        return R"(<circle cx="5.5" cy="17" r="2.5" fill="currentColor"/>)"
               R"(<circle cx="18.5" cy="17" r="2.5" fill="currentColor"/>)"
               R"(<path d="M8 17h6l3-6h-4l-2 3H7z" fill="currentColor"/><path d="M14 6h3l1.5 8.5"/>)"
               R"(<path d="M3 11h6"/>)";
    case Glyph::Gear:
        return R"(<circle cx="12" cy="12" r="3"/><circle cx="12" cy="12" r="6.5"/>)"
               R"(<path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1)"
               R"(M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1"/>)";
    case Glyph::GearFilled:
        // The centre disc is fixed white and unstroked, whatever cutout is given.
        return R"(<circle cx="12" cy="12" r="7" fill="currentColor"/>)"
               R"(<path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1)"
               R"(M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1"/>)"
               R"(<circle cx="12" cy="12" r="2.6" fill="#FFFFFF" stroke="none"/>)";
    case Glyph::Fastfood:
        return R"(<path d="M3 11a9 5 0 0 1 18 0z"/><path d="M3 14h18"/>)"
               R"(<path d="M4 17h16v1a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2z"/>)";
    case Glyph::MenuBook:
        return R"(<path d="M3 5c3-1.5 6-1.5 9 0v15c-3-1.5-6-1.5-9 0z"/><path d="M21 5c-3-1.5-6-1.5-9 0v15)"
               R"(c3-1.5 6-1.5 9 0z"/>)";
    case Glyph::Percent:
        return R"(<path d="M19 5L5 19"/><circle cx="7" cy="7" r="2.5"/><circle cx="17" cy="17" r="2.5"/>)";
    case Glyph::PriceTag:
        return R"(<path d="M3 12V3h9l9 9-9 9z"/><circle cx="7.5" cy="7.5" r="1.5"/>)";
    case Glyph::Star:
        return R"(<path d="M12 3l2.7 5.6 6.1.9-4.4 4.3 1 6.1-5.4-2.9-5.4 2.9 1-6.1-4.4-4.3 6.1-.9z")"
               R"( fill="currentColor"/>)";
    case Glyph::StarOutline:
        return R"(<path d="M12 3l2.7 5.6 6.1.9-4.4 4.3 1 6.1-5.4-2.9-5.4 2.9 1-6.1-4.4-4.3 6.1-.9z"/>)";
    case Glyph::BrokenImage:
        return R"(<path d="M3 12V4h18v7"/><path d="M3 15v5h18v-6"/><path d="M3 12l4-3 4 4 3-3 3 3 4-2"/>)";
    case Glyph::Category:
        return R"(<path d="M12 3l5 8H7z"/><circle cx="17" cy="17" r="3.5"/><rect x="3.5" y="13.5" width="7")"
               R"( height="7"/>)";
    case Glyph::Description:
        return R"(<path d="M6 3h8l4 4v14H6z"/><path d="M14 3v4h4M9 12h6M9 16h6"/>)";
    case Glyph::DeleteForever:
        return R"(<path d="M4 6.5h16M9.5 6.5V4h5v2.5"/><path d="M6 6.5l1 14h10l1-14z"/>)"
               R"(<path d="M9.8 10.8l4.4 5.4M14.2 10.8l-4.4 5.4"/>)";
    case Glyph::Event:
        return R"(<rect x="3" y="5" width="18" height="16" rx="2"/><path d="M3 10h18M8 3v4M16 3v4"/>)"
               R"(<rect x="13" y="13.5" width="4.5" height="4.5" rx="0.5" fill="currentColor" stroke="none"/>)";
    }
    // A value that no case names gets no shapes, so its document is the bare svg element.
    return "";
}

// Colours are written as #rrggbb, which drops alpha; drawGlyph puts the alpha back through the
// painter's opacity.
QByteArray svgOf(Glyph glyph, const QColor& color, const QColor& cutout) {
    QByteArray body(shapeOf(glyph));
    const QByteArray c = color.name(QColor::HexRgb).toLatin1();
    body.replace("currentColor", c);
    body.replace("cutoutColor", cutout.name(QColor::HexRgb).toLatin1());
    // The root sets stroke to the requested colour and fill to none, which is why filled shapes
    // must set fill themselves.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"" + c +
           "\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + body + "</svg>";
}

// Both the library loaded beside the program and one loaded from an explicit path are searched for
// this same entry name.
constexpr char kRenderSymbol[] = "kit_glyph_render";

GlyphRenderer rendererFrom(const ModuleEntry& entry) {
    using Render = decltype(GlyphRenderer::render);
    // The entry's function pointer is cast to the render member's own type, and the load error
    // text is kept for reporting.
    return {reinterpret_cast<Render>(entry.function), entry.error};
}

const GlyphRenderer& renderer() {
    // A function-local static is initialised once even when threads race, so the library is looked
    // up and the warning printed at most once.
    static const GlyphRenderer loaded = [] {
        // loadModuleEntryBeside receives glyphPixmap's address together with the library name and
        // entry name.
        GlyphRenderer beside = rendererFrom(loadModuleEntryBeside(
            reinterpret_cast<const void*>(&glyphPixmap), QLatin1String(kGlyphRendererName), kRenderSymbol));
        if (!beside.render)
            qWarning("glyphs are drawn blank: %s", qPrintable(beside.error));
        return beside;
    }();
    return loaded;
}

// Draws glyph into device, px pixels square; blank without the drawing library.
void drawGlyph(QPaintDevice* device, Glyph glyph, const QColor& color, const QColor& cutout, int px) {
    // Without a render function the device is left untouched, so a pixmap filled beforehand stays
    // transparent.
    if (const GlyphRenderer& svg = renderer(); svg.render) {
        QPainter painter(device);
        // A colour of alpha 128 is drawn at opacity about 0.5, because the hex colour in the
        // document holds no alpha.
        painter.setOpacity(color.alphaF());
        // The rectangle is in device pixels: glyphPixmap draws before it sets the pixel ratio, so
        // px covers the whole pixmap rather than being scaled up by that ratio.
        svg.render(svgOf(glyph, color, cutout), &painter, QRectF(0, 0, px, px));
    }
}

} // namespace

GlyphRenderer loadGlyphRenderer(const QString& path) {
    // This loader is separate from renderer(): its result is returned to the caller and not stored
    // for drawGlyph.
    return rendererFrom(loadModuleEntry(path, kRenderSymbol));
}

QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio,
                    const QColor& cutout) {
    // A zero or negative ratio means the application's ratio, or 1 when there is no application.
    if (devicePixelRatio <= 0)
        devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Size 24 at ratio 1.5 gives 36 device pixels; size 0 still gives 1 so the pixmap is never
    // empty.
    const int px = qMax(1, qRound(size * devicePixelRatio));
    // Drawn once per look: screens ask for the same few icons again and again (every card, every
    // button of a bar, five sizes of each icon), and each drawing parses the picture anew.
    const QString key = QStringLiteral("kit/glyph/%1/%2/%3/%4/%5")
                            .arg(int(glyph))
                            .arg(px)
                            .arg(color.rgba(), 0, 16)
                            .arg(cutout.isValid() ? QString::number(cutout.rgba(), 16) : QStringLiteral("-"))
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    // A hit returns the cached pixmap, but the cache may evict entries, in which case the glyph is
    // drawn again.
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = QPixmap(px, px);
    // The transparent fill leaves everything outside the shapes clear, and leaves the whole pixmap
    // clear when no renderer loaded.
    pixmap.fill(Qt::transparent);
    drawGlyph(&pixmap, glyph, color, cutout, px);
    // The ratio is set only after drawing, so the pixmap reports its size as size logical pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A failed lookup and a first draw both end here, so the next identical request is a cache
    // hit.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void prepareGlyphsInBackground() {
    // The library is loaded once, safely from any thread; drawing into an image there sets up what
    // Qt Svg sets up at its first picture.
    QThreadPool::globalInstance()->start([] {
        // A QImage is used because QPixmap belongs to the GUI thread and this runs on a pool
        // thread.
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Using the renderer here initialises the static in renderer(), so later calls on the GUI
        // thread find the library already loaded.
        drawGlyph(&image, Glyph::Check, Qt::black, Qt::white, 24);
    });
}

QIcon glyphIcon(Glyph glyph, const QColor& color) {
    QIcon icon;
    // Each size goes through glyphPixmap at the application's ratio, so the icon offers five
    // cached pictures and the icon engine picks the closest one for the size asked.
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(glyphPixmap(glyph, size, color));
    return icon;
}

QPixmap directedGlyphPixmap(Glyph glyph, bool forward, Qt::LayoutDirection direction, int size,
                            const QColor& color, qreal devicePixelRatio) {
    const QPixmap right = glyphPixmap(glyph, size, color, devicePixelRatio);
    // The drawn glyph already points the right way when forward is asked in left-to-right text, or
    // backward in right-to-left text. For example, forward in right-to-left falls through and is
    // mirrored.
    if (forward == (direction != Qt::RightToLeft))
        return right;
    // The mirrored copy is not cached, so each such call mirrors again from the cached original.
    QPixmap left = QPixmap::fromImage(right.toImage().mirrored(true, false));
    // The ratio is copied from the original so the mirrored pixmap keeps the same logical size.
    left.setDevicePixelRatio(right.devicePixelRatio());
    return left;
}

} // namespace kit
