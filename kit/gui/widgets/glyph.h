#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace kit {

// The small line pictures the views use, drawn from our own vector shapes so that they look the same on
// every system and take any colour.
enum class Glyph {
    Refresh,
    ErrorOutline,
    ErrorFilled,
    Info,
    CheckCircle,
    CheckCircleFilled,
    Close,
    Camera,
    FolderOpen,
    PhotoLibrary,
    ChevronRight,
    Upload,
    Person,
    Edit,
    Schedule,
    Restaurant,
    DeliveryRider,
    CancelOutline,
    DateRange,
    Celebration,
    Payments,
    TrendingUp,
    Analytics,
    ListAlt,
    ArrowForward,
    Check,
    Map,
    LocationOn,
    LocationOff,
    Add,
    Search,
    Delete,
    Pause,
    PauseCircle,
    Groups,
    Dashboard,
    Stars,
    Verified,
    MyLocation,
    LocationSearching,
    CalendarMonth,
    Today,
    PieChart,
    Visibility,
    ArrowBack,
    SelectAll,
    Document,
    Assignment,
    PersonSearch,
    Phone,
    Ticket,
    Link,
    LinkOff,
    Language,
    Help,
    Logout,
    ImageNotSupported,
    // the main destinations, each outlined and filled (the filled one marks the active destination)
    Bento,
    BentoFilled,
    RestaurantFilled,
    Grill,
    GrillFilled,
    DeliveryRiderFilled,
    Gear,
    GearFilled,
    // the menu and discount screens
    Fastfood,
    MenuBook,
    Percent,
    PriceTag,
    Star,
    StarOutline,
    BrokenImage,
    Category,
    Description,
    DeleteForever,
    // a day picked in a calendar (a deadline)
    Event,
};

// A square picture of size logical pixels at the screen's pixel ratio. A filled glyph's mark is
// drawn in cutout: the colour behind the glyph, so that a white disc on a white toast still shows.
QPixmap glyphPixmap(Glyph glyph, int size, const QColor& color, qreal devicePixelRatio = 0,
                    const QColor& cutout = Qt::white);
QIcon glyphIcon(Glyph glyph, const QColor& color);
// Loads the glyphs' drawing library (Qt Svg) on a pool thread and draws one glyph there, so that
// the first glyph a page draws does not wait for either: for a start whose first page has glyphs.
void prepareGlyphsInBackground();
// A glyph drawn pointing right (an arrow, a chevron) turned to point forward (the way the text reads
// in direction) or backward.
QPixmap directedGlyphPixmap(Glyph glyph, bool forward, Qt::LayoutDirection direction, int size,
                            const QColor& color, qreal devicePixelRatio = 0);

} // namespace kit
