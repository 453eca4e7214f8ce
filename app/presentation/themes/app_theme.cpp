/*
 * Builds the application's light theme (a colour scheme, a text theme and a large set of named
 * component looks) and the helpers that turn its values into colours, fonts, palettes and small
 * style sheets. Colour helpers for contrast, blending and legible ink feed both the named looks
 * and tintedButton. getLightTheme keeps two function-local themes that differ only in font family
 * and picks one by language code. applyTheme installs one AppStyle on the QApplication the first
 * time and afterwards only points it at the new theme, then sets the application palette and font
 * when they differ. AppStyle keeps a pointer to the theme it is given, so that theme must stay
 * alive as long as the style does.
 */
#include "presentation/themes/app_theme.h"

#include "presentation/themes/app_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

using namespace colors;

// The family used for every theme chosen for a language other than English; the English theme
// passes an empty family, which TextStyle::font turns into the system's general font.
constexpr char kYekanFamily[] = "Yekan";

// Replaces black's alpha with opacity rather than scaling it; opacity is expected in 0 to 1, so
// blackAt(0.38) gives the usual disabled-ink grey.
QColor blackAt(double opacity) {
    QColor c = black;
    c.setAlphaF(opacity);
    return c;
}

// Builds a TextStyle in place; the colour defaults to opaque black, which most styles below rely
// on.
TextStyle style(int size, QFont::Weight weight, QColor color = black) {
    return TextStyle{size, weight, color};
}

// Each call builds a fresh value; lightStyles and buildLightTheme call it separately and get equal
// schemes.
ColorScheme lightScheme() {
    ColorScheme s;
    s.primary = black;
    s.onPrimary = white;
    s.primaryContainer = QColor(0x33, 0x33, 0x33);
    s.secondary = grey500;
    s.onSecondary = black;
    s.secondaryContainer = grey300;
    s.error = red400;
    s.onError = white;
    // A container without a colour of its own takes its role's colours.
    s.onPrimaryContainer = s.onPrimary;
    s.onSecondaryContainer = s.onSecondary;
    s.errorContainer = s.error;
    s.onErrorContainer = s.onError;
    s.surface = white;
    s.onSurface = black;
    s.onSurfaceVariant = QColor(0x49, 0x45, 0x4F); // the toolkit's default for a light scheme
    s.surfaceContainerHighest = grey300;
    s.outline = grey400;
    s.background = white;
    s.onBackground = black;
    return s;
}

// Sizes are pixel sizes, because TextStyle::font calls setPixelSize; only the three smaller body
// and label styles carry a translucent black.
TextTheme lightTextTheme() {
    TextTheme t;
    t.displayLarge = style(32, QFont::Bold);
    t.displayMedium = style(28, QFont::Bold);
    t.displaySmall = style(20, QFont::Bold);
    t.headlineLarge = style(42, QFont::Bold);
    t.headlineMedium = style(32, QFont::Bold);
    t.headlineSmall = style(18, QFont::Bold);
    t.titleLarge = style(16, QFont::Bold);
    t.titleMedium = style(16, QFont::Medium);
    t.titleSmall = style(14, QFont::Medium);
    t.bodyLarge = style(16, QFont::Normal);
    t.bodyMedium = style(14, QFont::Normal, blackAt(0.9));
    t.bodySmall = style(12, QFont::Normal, blackAt(0.8));
    t.labelLarge = style(14, QFont::Bold);
    t.labelMedium = style(12, QFont::Medium);
    t.labelSmall = style(10, QFont::Normal, blackAt(0.6));
    return t;
}

} // namespace

// Multiplies the colour's own alpha by opacity. A fully opaque result is written as "#rrggbb";
// anything less is written as rgba with a fractional alpha, so black at 0.5 becomes "rgba(0, 0, 0,
// 0.5)". Every style sheet builder below formats its colours through this.
QString cssColor(const QColor& color, qreal opacity) {
    const qreal alpha = color.alphaF() * opacity;
    if (alpha >= 1.0)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha);
}

namespace {

// WCAG relative luminance: each sRGB channel is linearised (below 0.03928 linearly, above by the
// 2.4 power curve) and weighted 0.2126, 0.7152 and 0.0722. Alpha is ignored, so black gives 0 and
// white gives 1 whatever their opacity.
double relativeLuminance(const QColor& color) {
    auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

// The WCAG ratio puts the lighter luminance on top, so argument order does not matter; it runs
// from 1 for equal colours to 21 for black against white, since 1.05 / 0.05 is 21.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns an opaque colour: what the colour at opacity looks like painted over the backdrop. The
// effective alpha is clamped to 0 to 1 and the backdrop's own alpha is ignored; for example, black
// at 0.15 over white gives 0.85 in each channel.
QColor blendOver(const QColor& color, qreal opacity, const QColor& backdrop) {
    const qreal a = std::clamp(color.alphaF() * opacity, 0.0, 1.0);
    const QColor c = color.toRgb();
    const QColor b = backdrop.toRgb();
    return QColor::fromRgbF(float(c.redF() * a + b.redF() * (1 - a)),
                            float(c.greenF() * a + b.greenF() * (1 - a)),
                            float(c.blueF() * a + b.blueF() * (1 - a)));
}

// Returns ink unchanged (but opaque) when it already reaches 4.5:1 on the background; otherwise it
// darkens step by step until it does. The loop stops after 40 steps at most, whether or not the
// ratio has been reached.
QColor legibleInk(const QColor& ink, const QColor& background) {
    constexpr double kSmallTextRatio = 4.5;
    QColor shade = ink.toRgb();
    // The result is always opaque, so a translucent ink such as bodySmall's black at 0.8 comes
    // back as opaque black.
    shade.setAlpha(255);
    // Each step takes a tenth off the lightness; black reads on every light background.
    for (int step = 0; step < 40 && contrastRatio(shade, background) < kSmallTextRatio; ++step)
        shade = shade.darker(111);
    return shade;
}

// An empty family means the system general font; the size is applied in pixels and the weight as
// given, so only family, size and weight differ from a default QFont.
QFont TextStyle::font(const QString& family) const {
    QFont f = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

// Scales the colour's alpha by the tint's fill and line opacities. A line of 0 gives an invalid
// border colour and a width of 0; for example, statTile's {0.08, 0.2, 14} on an opaque green gives
// a fill at alpha 0.08, a 1-pixel border at 0.2 and radius 14.
SurfaceStyle NamedStyles::Tint::of(const QColor& colour) const {
    const auto at = [&colour](qreal opacity) {
        QColor c = colour;
        c.setAlphaF(float(c.alphaF() * opacity));
        return c;
    };
    return SurfaceStyle{at(fill), line > 0 ? at(line) : QColor(), line > 0 ? 1 : 0, radius};
}

namespace {

// Most looks are fixed colours and sizes; the rest derive from the light scheme, the light text
// theme or looks set earlier in this function, so assignments that copy or read another look must
// stay after it.
NamedStyles lightStyles() {
    NamedStyles n;
    // Text whose colour carries its meaning reads at 4.5:1 or more on its ground: where the
    // colour named for it is lighter, its hue darkened (lightness lowered, saturation kept).
    // The error red as text: the notice's tint of it is its darkest ground.
    n.errorInk = QColor(0xD7, 0x17, 0x14);
    n.listCard = SurfaceStyle{white, grey200, 1, 20};
    n.pictureFallback = SurfaceStyle{grey300, QColor(), 0, 4};
    n.pictureFallbackText = style(16, QFont::Bold, grey700);
    n.priceChip = ChipStyle{grey100, 1.0, style(13, QFont::Normal), QMargins(10, 4, 10, 4), 12};
    n.stateBadge = ChipStyle{QColor(), 0.15, style(12, QFont::DemiBold), QMargins(10, 3, 10, 3), 10};
    n.cardTitle = style(16, QFont::Bold);
    n.positive = QColor(0x2E, 0x7D, 0x32);
    // On their grounds' tint over the grey stand-in of a missing picture.
    n.availableInk = QColor(0x24, 0x63, 0x28);
    n.unavailableInk = QColor(0xB0, 0x13, 0x10);
    n.accent = QColor(0xE5, 0x39, 0x35);
    n.accentNote =
        style(13, QFont::DemiBold, QColor(0xE3, 0x2B, 0x27)); // the accent, darkened to read on white
    n.searchField = FieldStyle{white, grey400, 14, QMargins(12, 10, 12, 10), grey700};
    n.hairline = grey300;
    n.quietNote = style(14, QFont::Normal, grey600);

    // Panels, chips and meters of the carrier and lottery pages.
    const ColorScheme scheme = lightScheme();
    const QColor onVariant = scheme.onSurfaceVariant;
    // With kRound, Fusion-style clamping of the radius to half the shorter side makes ends and
    // small marks fully round at any size.
    constexpr int kRound = 9999; // a radius past half of any side: fully round ends
    n.panelCard = SurfaceStyle{white, grey200, 1, 14};
    n.framedCard = SurfaceStyle{white, grey300, 1, 14};
    n.roundTile = SurfaceStyle{QColor(0xF3, 0xF4, 0xF6), QColor(), 0, kRound};
    // withOpacity multiplies the alpha, so the opaque black primary at 0.08 gives a faint grey
    // wash over white.
    n.tintedTile = SurfaceStyle{withOpacity(scheme.primary, 0.08), QColor(), 0, 10};
    n.tintedPanel = SurfaceStyle{withOpacity(scheme.primary, 0.06), QColor(), 0, 10};
    n.meterTrack = SurfaceStyle{withOpacity(scheme.primary, 0.12), QColor(), 0, 3};
    n.meterFill = SurfaceStyle{scheme.primary, QColor(), 0, 3};
    n.noticeFill = grey100;
    n.noticeText = style(14, QFont::Normal, grey700);
    n.quietCaption = style(13, QFont::Normal, grey600);
    n.metricValue = style(22, QFont::Bold);
    n.sectionLabel = style(14, QFont::DemiBold, scheme.primary);
    n.dialogMessage = style(15, QFont::Normal, blackAt(0.8));
    n.formLead = style(15, QFont::Bold);
    n.fieldCaption = style(13, QFont::DemiBold);
    n.fieldHelper = style(12, QFont::Normal, grey700);
    n.fieldError = style(12, QFont::Normal, n.errorInk);
    n.mutedBody = style(14, QFont::Normal, onVariant);
    n.mutedSmall = style(12, QFont::Normal, onVariant);
    n.filledButtonLabel = style(15, QFont::DemiBold, white);
    n.signalGreen = green500;
    n.signalOrange = orange500;
    n.signalBlue = blue500;
    n.signalIdle = grey500;
    n.freeFigure = QColor(0x39, 0x84, 0x3C);
    n.busyFigure = QColor(0xA9, 0x65, 0x00);
    n.idleMark = QColor(0xCA, 0xC4, 0xD0); // the light scheme's outline variant
    n.mutedIcon = grey500;
    n.disabledIcon = withOpacity(scheme.onSurface, 0.38);
    n.fieldIcon = grey700;
    // n.tintOpacity is read here but never assigned in this function, so the chip uses
    // NamedStyles' own default for it.
    n.statusChip = ChipStyle{QColor(), n.tintOpacity, style(12, QFont::DemiBold), QMargins(10, 3, 10, 3), 11};

    // Only the members set below change; everything else keeps ButtonStyle's defaults, and the
    // same holds for each button look built member by member.
    n.tintedChip.radius = 14;
    n.tintedChip.padding = QMargins(10, 0, 10, 0);
    n.tintedChip.minHeight = 28;
    n.tintedChip.iconSize = 16;
    n.tintedChip.text = style(12, QFont::DemiBold);

    n.tintedIconButton.radius = kRound;
    n.tintedIconButton.padding = QMargins(10, 10, 10, 10);
    n.tintedIconButton.iconSize = 20;

    n.statusMark.border = white;
    n.statusMark.borderWidth = 2;
    n.statusMark.radius = kRound;
    n.statusMark.padding = QMargins(4, 4, 4, 4);
    n.statusMark.iconSize = 10;

    n.darkPill.fill = scheme.primary;
    n.darkPill.hoverFill = scheme.primaryContainer;
    n.darkPill.radius = kRound;
    n.darkPill.padding = QMargins(18, 0, 18, 0);
    n.darkPill.minHeight = 40;
    n.darkPill.iconSize = 16;
    n.darkPill.text = style(16, QFont::DemiBold, scheme.onPrimary);

    n.fieldButton.fill = grey100;
    n.fieldButton.radius = 12;
    n.fieldButton.padding = QMargins(16, 10, 16, 10);
    n.fieldButton.minHeight = 24;
    n.fieldButton.iconSize = 16;
    n.fieldButton.text = style(14, QFont::Normal);
    // Dialogs and their actions, detail panels, forms, pickers and the pages' own actions.
    const QColor onSurfaceVariant(0x49, 0x45, 0x4F);
    const QColor darkContainer(0x33, 0x33, 0x33);
    n.dialogCard = SurfaceStyle{white, QColor(), 0, 16};
    n.dialogAction.hoverFill = blackAt(0.06);
    n.dialogAction.radius = 20;
    n.dialogAction.padding = QMargins(24, 16, 24, 16);
    n.dialogAction.minHeight = 24;
    n.dialogAction.text = style(16, QFont::DemiBold);
    n.dialogAction.disabledInk = blackAt(0.38);
    n.dialogFilledAction.fill = black;
    n.dialogFilledAction.disabledFill = grey400;
    n.dialogFilledAction.radius = 20;
    n.dialogFilledAction.padding = QMargins(24, 10, 24, 10);
    n.dialogFilledAction.minHeight = 24;
    n.dialogFilledAction.text = style(16, QFont::DemiBold, white);
    n.detailPanel = SurfaceStyle{white, grey200, 1, 14};
    n.detailCaption = style(14, QFont::Medium, grey600);
    n.detailValue = style(14, QFont::DemiBold);
    n.strongBody = style(14, QFont::DemiBold);
    n.plainText = style(14, QFont::Normal);
    n.largeBody = style(15, QFont::Normal);
    n.largeNote = style(15, QFont::Normal, onSurfaceVariant);
    n.captionNote = style(12, QFont::Normal, onSurfaceVariant);
    n.bigFigure = style(34, QFont::Bold);
    n.readOnlyInk = grey600;
    n.secondaryIcon = grey700;
    n.outlinedPanel = SurfaceStyle{white, grey300, 1, 12};
    n.quietWell = SurfaceStyle{grey100, QColor(), 0, 10};
    n.noticeBox = SurfaceStyle{QColor(), QColor(), 0, 12};
    n.pickerCard = SurfaceStyle{white, QColor(), 0, 20};
    n.selectableRow = SurfaceStyle{grey200, QColor(), 0, 12};
    n.sheetHandle = SurfaceStyle{grey400, QColor(), 0, 2};
    n.outlinedSearch = FieldStyle{white, grey400, 10, QMargins(8, 0, 8, 0), onSurfaceVariant};
    n.focusLine = black;
    n.tonalAction.fill = darkContainer;
    n.tonalAction.radius = 10;
    n.tonalAction.padding = QMargins(16, 8, 16, 8);
    n.tonalAction.minHeight = 24;
    n.tonalAction.iconSize = 16;
    n.tonalAction.text = style(16, QFont::DemiBold, white);
    n.dangerOutlined.hoverFill = red400;
    // setAlphaF replaces the alpha here, leaving red400 at 0.06 for the hover wash.
    n.dangerOutlined.hoverFill.setAlphaF(0.06f);
    n.dangerOutlined.border = red400;
    n.dangerOutlined.borderWidth = 1;
    n.dangerOutlined.radius = 12;
    n.dangerOutlined.padding = QMargins(13, 9, 13, 9); // the line's pixel included
    n.dangerOutlined.minHeight = 24;
    n.dangerOutlined.iconSize = 16;
    n.dangerOutlined.text = style(16, QFont::DemiBold, n.errorInk);
    n.dangerOutlined.disabledInk = grey400;
    n.flushTextAction.padding = QMargins(0, 16, 0, 16);
    n.flushTextAction.minHeight = 24;
    n.flushTextAction.iconSize = 16;
    n.flushTextAction.text = style(16, QFont::DemiBold);
    n.roundIconAction.fill = grey200;
    n.roundIconAction.radius = 18;
    // 39 across, the icon a pixel before the centre, as a tool button of that look drew it.
    n.roundIconAction.padding = QMargins(8, 8, 9, 9);
    n.roundIconAction.iconSize = 22;
    n.scrim = black;
    // Figures and reports.
    {
        // Local shorthands for the figure and report looks; the at lambda scales alpha the same
        // way withOpacity does.
        const QColor ink = scheme.onSurface;
        const QColor quiet = scheme.onSurfaceVariant;
        // grey100 is the value buildLightTheme gives dividerColor; this copy must change with it.
        const QColor divider = grey100; // the theme's divider colour
        const auto at = [](QColor c, qreal opacity) {
            c.setAlphaF(float(c.alphaF() * opacity));
            return c;
        };
        n.pendingStatus = QColor(0xF5, 0x9E, 0x0B);
        n.preparingStatus = QColor(0x3B, 0x82, 0xF6);
        n.carryingStatus = QColor(0x8B, 0x5C, 0xF6);
        n.deliveredStatus = QColor(0x10, 0xB9, 0x81);
        n.metricCard = SurfaceStyle{white, QColor(), 1, 16};
        n.metricCardPressed = grey100;
        // A Tint stores only opacities and a radius; the colour is chosen where it is used,
        // through Tint::of.
        n.metricIconGround = NamedStyles::Tint{0.12, 0, 12};
        n.statusDot = NamedStyles::Tint{1, 0, 5};
        n.countBadge =
            ChipStyle{QColor(0xEF, 0x44, 0x44), 1.0, style(12, QFont::Bold, white), QMargins(8, 2, 8, 2), 10};
        n.metricFigure = style(28, QFont::ExtraBold, ink);
        n.metricLabel = style(13, QFont::DemiBold, quiet);
        n.pageNote = style(13, QFont::Normal, quiet);
        n.darkCardEdge = black;
        n.darkCardMiddle = QColor(0x33, 0x33, 0x33);
        n.darkCardIconGround = SurfaceStyle{at(white, 0.15), QColor(), 0, 12};
        n.darkCardInk = white;
        n.darkCardTitle = style(16, QFont::Bold, white);
        n.darkCardNote = style(12, QFont::Normal, at(white, 0.7));
        n.darkCardFaintNote = style(12, QFont::Normal, at(white, 0.6));
        n.darkCardFigure = style(30, QFont::ExtraBold, white);
        n.softPanel = SurfaceStyle{white, QColor(0, 0, 0, 20), 1, 18};
        n.statTile = NamedStyles::Tint{0.08, 0.2, 14};
        n.statTileCaption = style(12, QFont::Normal, quiet);
        n.statTileValue = style(20, QFont::ExtraBold, black);
        n.sectionCard = SurfaceStyle{white, grey200, 1, 16};
        n.emptyPanel = SurfaceStyle{grey50, QColor(), 0, 12};
        n.secondaryText = style(14, QFont::Normal, quiet);
        n.figureIconGround = NamedStyles::Tint{0.08, 0, 14};
        n.figureValue = style(24, QFont::ExtraBold, ink);
        n.reportTitle = style(22, QFont::Bold, ink);
        n.underlineTabs = NamedStyles::UnderlineTabs{style(14, QFont::Normal, quiet),
                                                     style(14, QFont::Bold, scheme.primary),
                                                     grey300,
                                                     scheme.primary,
                                                     1,
                                                     3,
                                                     QMargins(16, 10, 16, 10)};
        n.rowLabel = style(14, QFont::Normal, ink);
        n.rowFigure = style(14, QFont::Bold, scheme.primary);
        n.rowDivider = grey200;
        n.legendPanel = SurfaceStyle{grey100, QColor(), 0, 12};
        n.legendTitle = style(14, QFont::DemiBold, ink);
        n.countChip = ChipStyle{at(scheme.primary, 0.08), 1.0, style(12, QFont::Normal, ink),
                                QMargins(10, 2, 10, 2), 10};
        n.quietAction.hoverFill = at(scheme.primary, 0.08);
        n.quietAction.pressedFill = at(scheme.primary, 0.16);
        n.quietAction.radius = 8;
        n.quietAction.padding = QMargins(8, 2, 8, 2);
        n.quietAction.text = style(13, QFont::DemiBold, scheme.primary);
        n.quietAction.disabledInk = quiet;
        n.roundIconButton.fill = white;
        // A grey100 line at 40 % alpha.
        n.roundIconButton.border = at(divider, 0.4);
        n.roundIconButton.borderWidth = 1;
        n.roundIconButton.radius = 22;
        n.roundIconButton.iconSize = 18;
        n.roundIconButton.text = style(14, QFont::Normal, ink);
        n.toggleOn = NamedStyles::Tint{0.12, 0.45, 10};
        n.toggleOff = SurfaceStyle{white, QColor(), 0, 10};
        n.toggleOnLabel = style(13, QFont::Normal, at(ink, 0.95));
        n.toggleOffLabel = style(13, QFont::Normal, at(ink, 0.75));
        n.swatch = NamedStyles::Tint{1, 0, 4};
        n.checkOutline = grey600;
        n.checkTick = white;
        n.callout = SurfaceStyle{at(white, 0.94), at(divider, 0.5), 1, 8};
        n.calloutText = style(12, QFont::DemiBold, ink);
        n.axisText = style(12, QFont::Normal, quiet);
        n.gridLine = at(divider, 0.15);
        n.plotFrame = at(divider, 0.30);
        n.chartDot = white;
        n.barLabel = at(black, 0.65);
        // Shade 400 of red, pink, purple, deep purple, indigo, blue, light blue, cyan, teal, green,
        // light green, lime, yellow, amber, orange, deep orange, brown and blue grey.
        for (QRgb rgb : {0xEF5350u, 0xEC407Au, 0xAB47BCu, 0x7E57C2u, 0x5C6BC0u, 0x42A5F5u, 0x29B6F6u,
                         0x26C6DAu, 0x26A69Au, 0x66BB6Au, 0x9CCC65u, 0xD4E157u, 0xFFEE58u, 0xFFCA28u,
                         0xFFA726u, 0xFF7043u, 0x8D6E63u, 0x78909Cu})
            n.seriesPalette << QColor::fromRgb(rgb);
    }
    // Form fields, pickers and panels.
    n.formField = FieldStyle{grey100, QColor(), 12, QMargins(16, 10, 16, 10), grey700};
    n.fieldText = style(14, QFont::Normal);
    // fieldLabel keeps bodySmall's size and weight (12, Normal); its black at 0.8 comes back from
    // legibleInk as opaque black, already at 21:1 on white, so no darkening step runs.
    const TextStyle small = lightTextTheme().bodySmall;
    n.fieldLabel = style(small.size, small.weight, legibleInk(small.color, white));
    n.fieldNote = style(14, QFont::Normal, grey700);
    n.fieldCounter = style(12, QFont::Normal, blackAt(0.6));
    n.fieldDisabledInk = grey500;
    n.fieldDisabledIcon = grey400;
    n.pickerInvitation = grey700;
    n.switchLabel = style(15, QFont::Normal);
    n.switchTrackOff = grey400;
    n.switchKnob = white;
    n.formGround = SurfaceStyle{grey50, QColor(), 0, 0};
    n.picturePlaceholder = SurfaceStyle{grey100, QColor(), 0, 12};
    n.picturePlaceholderIcon = grey500;
    n.idleIcon = grey600;
    // scheme.error is opaque, so setting the alpha to 0.06 and 0.3 gives the same result as
    // scaling it.
    QColor dangerFill = scheme.error;
    dangerFill.setAlphaF(0.06);
    QColor dangerLine = scheme.error;
    dangerLine.setAlphaF(0.3);
    n.dangerPanel = SurfaceStyle{dangerFill, dangerLine, 1, 16};
    n.dangerTitle = style(16, QFont::Bold, n.errorInk);
    // The padding takes in the line, which a style sheet draws outside it.
    n.dangerOutline.border = scheme.error;
    n.dangerOutline.borderWidth = 1;
    n.dangerOutline.radius = 18;
    // By the rule above, 17 by 9 is a sheet padding of 16 by 8 plus the 1-pixel line.
    n.dangerOutline.padding = QMargins(17, 9, 17, 9);
    n.dangerOutline.minHeight = 24;
    n.dangerOutline.iconSize = 16;
    n.dangerOutline.text = style(16, QFont::DemiBold, n.errorInk);
    n.dangerOutline.disabledInk = grey400;
    n.outlinePill.fill = white;
    n.outlinePill.border = black;
    n.outlinePill.borderWidth = 1;
    n.outlinePill.radius = 12;
    n.outlinePill.padding = QMargins(25, 15, 25, 15);
    n.outlinePill.minHeight = 24;
    n.outlinePill.text = style(16, QFont::DemiBold);
    n.pickerField.fill = grey100;
    n.pickerField.border = grey300;
    n.pickerField.borderWidth = 1;
    n.pickerField.radius = 12;
    n.pickerField.padding = QMargins(13, 13, 13, 13);
    n.pickerField.minHeight = 24;
    n.pickerField.iconSize = 16;
    n.pickerField.text = style(16, QFont::Bold);
    n.sheetCard = SurfaceStyle{scheme.surface, QColor(), 0, 20};
    n.sheetTitle = style(18, QFont::Bold);
    n.optionRow = SurfaceStyle{scheme.surface, scheme.surfaceContainerHighest, 1, 14};
    n.optionRowHover = grey50;
    n.optionTitle = style(16, QFont::Bold);
    n.modalBarrier = blackAt(0.4);
    n.clockText = style(22, QFont::Normal);
    // Frames, details and bars.
    n.profileCard = SurfaceStyle{white, QColor(), 0, 14};
    n.tileCard = SurfaceStyle{white, QColor(), 0, 12};
    n.cardShadow = QColor(0, 0, 0, 30);
    n.tileShadow = QColor(0, 0, 0, 26);
    n.framePanel = SurfaceStyle{white, grey200, 1, 16};
    n.detailCard = SurfaceStyle{white, grey200, 1, 12};
    n.pictureTile = SurfaceStyle{grey200, QColor(), 0, 8};
    n.pictureTileIcon = grey600;
    n.groupHeading = style(15, QFont::DemiBold);
    n.tileTitle = style(15, QFont::Normal);
    n.secondaryNote = style(14, QFont::Normal, grey700);
    n.listEndNote = style(13, QFont::Normal, grey500);
    n.emptyNote = style(16, QFont::Normal, grey700);
    n.heroTitle = style(22, QFont::Bold);
    n.tabLabel = style(13, QFont::Medium);
    n.navLabel = style(14, QFont::Normal);
    n.navLabelSelected = style(15, QFont::Bold);
    n.rowName = style(15, QFont::Normal);
    n.disabledInk = blackAt(0.38);
    n.hoverVeil = QColor(0, 0, 0, 10);
    n.rowHover = QColor(0, 0, 0, 13);
    n.rowPressed = QColor(0, 0, 0, 26);
    n.chatMark = QColor(0x2E, 0x9E, 0x5B);
    n.approvalBadge = ChipStyle{red400, 1.0, style(11, QFont::Bold, white), QMargins(), 8};
    n.alertCount =
        ChipStyle{QColor(0xEF, 0x44, 0x44), 1.0, style(11, QFont::Bold, white), QMargins(6, 0, 6, 0), 10};
    n.detailTitle = style(20, QFont::Bold);
    n.detailHeading = style(17, QFont::Bold);
    n.detailStrong = style(15, QFont::Bold);
    n.amountText = style(14, QFont::Normal);
    n.detailLabel = style(14, QFont::Normal, grey700);
    n.detailDate = style(14, QFont::Normal, grey600);
    n.detailNote = style(13, QFont::Normal, grey600);
    n.detailSmallNote = style(12, QFont::Normal, grey600);
    n.paymentState = style(14, QFont::Bold);
    n.paidInk = QColor(0x39, 0x84, 0x3C);   // green 500, darkened
    n.unpaidInk = QColor(0xE6, 0x1C, 0x0D); // red 500, darkened
    n.statusChipText = style(13, QFont::DemiBold);
    n.statusWaiting = orange500;
    n.statusPreparing = blue500;
    n.statusDelivered = green500;
    n.statusCarrying = purple500;
    n.statusCancelled = red500;
    n.statusWaitingInk = QColor(0xA1, 0x60, 0x00);
    n.statusPreparingInk = QColor(0x0A, 0x70, 0xC0);
    n.statusDeliveredInk = QColor(0x36, 0x7D, 0x39);
    n.statusCarryingInk = n.statusCarrying; // reads as it is
    n.statusCancelledInk = QColor(0xD5, 0x19, 0x0C);
    n.phonePill = SurfaceStyle{grey100, grey300, 1, 0};
    n.phonePillText = style(14, QFont::Medium);
    n.edgeArrowLine = grey300;
    n.edgeArrowFill = white;
    n.edgeArrowHover = grey100;
    n.choiceLine = grey300;
    n.choiceRing = grey500;
    n.choiceNote = grey600;
    // Sign-in and registration forms, the empty, error and loading views, and small shared parts.
    auto tinted = [](QColor c, qreal opacity) {
        c.setAlphaF(c.alphaF() * opacity);
        return c;
    };
    n.errorLine = style(14, QFont::Normal, n.errorInk);
    n.errorNote = style(12, QFont::Normal, n.errorInk);
    n.stepIdle = grey600;
    n.mutedLine = style(14, QFont::Normal, grey500);
    n.countdownLine = style(14, QFont::Normal, grey700);
    n.positiveLine = style(14, QFont::Normal, n.positive);
    n.stateTitle = style(22, QFont::Bold);
    n.stateDescription = style(14, QFont::Normal, scheme.onSurfaceVariant);
    n.stateIconBox =
        SurfaceStyle{tinted(scheme.surfaceContainerHighest, 0.3), tinted(scheme.outline, 0.5), 1, 20};
    n.actionPill.fill = tinted(scheme.primary, 0.08);
    n.actionPill.hoverFill = tinted(scheme.primary, 0.14);
    n.actionPill.radius = 20;
    n.actionPill.padding = QMargins(18, 10, 18, 10);
    n.actionPill.minHeight = 24;
    n.actionPill.iconSize = 20;
    n.actionPill.text = style(14, QFont::Bold, scheme.primary);
    n.floatingCard = SurfaceStyle{scheme.surface, QColor(), 0, 12};
    // qRound(255 * 0.05) is qRound(12.75), which is an alpha of 13.
    n.veil = QColor(0, 0, 0, qRound(255 * 0.05));
    n.softShadow = QColor(0, 0, 0, 60);
    n.shadow = QColor(0, 0, 0, 70);
    n.deepShadow = QColor(0, 0, 0, 80);
    n.outlinedCard = SurfaceStyle{white, grey200, 1, 16};
    n.outlinedCardTitle = style(17, QFont::Bold);
    n.outlinedCardText = style(13, QFont::Normal, scheme.onSurfaceVariant);
    n.raisedPill.fill = black;
    n.raisedPill.disabledFill = grey400;
    n.raisedPill.radius = 1000; // half the height, whatever the height
    n.raisedPill.padding = QMargins(12, 8, 12, 8);
    n.raisedPill.iconSize = 16;
    n.raisedPill.spacing = 8;
    n.raisedPill.text = style(16, QFont::Bold, white);
    // Copied only after raisedPill is complete, so it inherits every member and then differs only
    // in its disabled fill and ink.
    n.raisedPillLegibleDisabled = n.raisedPill;
    n.raisedPillLegibleDisabled.disabledFill = grey300;
    n.raisedPillLegibleDisabled.disabledInk = grey700;
    n.inputChip = SurfaceStyle{grey200, QColor(), 0, 16};
    n.inputChipLabel.padding = QMargins(4, 4, 4, 4);
    n.inputChipLabel.minHeight = 24;
    n.inputChipLabel.iconSize = 16;
    n.inputChipLabel.text = style(14, QFont::Bold);
    n.inputChipLabel.disabledInk = grey500;
    n.inputChipMark.iconSize = 14;
    n.inputChipMark.text = style(14, QFont::Normal, grey700);
    // Starts from the finished raisedPill (black fill, white bold 16 text, 12 by 8 padding) and
    // changes only its radius, minimum height and spacing.
    n.glyphFilled = n.raisedPill;
    n.glyphFilled.radius = 20;
    n.glyphFilled.minHeight = 24;
    n.glyphFilled.spacing = 4;
    n.glyphText.padding = QMargins(24, 16, 24, 16);
    n.glyphText.minHeight = 24;
    n.glyphText.iconSize = 16;
    n.glyphText.text = style(16, QFont::DemiBold);
    n.glyphText.disabledInk = scheme.secondary;
    // Copies the finished glyphText and adds a 1-pixel line; its border colour is never set here,
    // so it keeps whatever glyphText had.
    n.glyphOutlined = n.glyphText;
    n.glyphOutlined.borderWidth = 1;
    n.glyphOutlined.radius = 20;
    n.glyphOutlined.padding = QMargins(19, 9, 19, 9); // a style sheet's 18 by 8 inside its line
    // Built from glyphText, not glyphOutlined, so the tonal look has no line.
    n.glyphTonal = n.glyphText;
    n.glyphTonal.fill = grey200;
    n.glyphTonal.disabledFill = grey400;
    n.glyphTonal.radius = 18;
    n.glyphTonal.padding = QMargins(16, 8, 16, 8);
    n.glyphTonal.disabledInk = grey500;
    n.placeholderInk = grey500;
    n.toggleIdle = grey200;
    n.toggleLabel = style(14, QFont::Bold);
    // The pills' words in their colours (#E64A19, #00A86B, #1976D2, red 700), darkened to read on
    // their fills.
    n.orderWaiting = PillColors{grey100, grey700};
    n.orderPreparing = PillColors{QColor(0xFF, 0xF3, 0xE0), QColor(0xC8, 0x40, 0x16)};
    n.orderDelivered = PillColors{green50, QColor(0x00, 0x7E, 0x50)};
    n.orderCarrying = PillColors{QColor(0xE3, 0xF2, 0xFD), QColor(0x17, 0x6E, 0xC4)};
    n.orderCancelled = PillColors{red50, QColor(0xCF, 0x2C, 0x2C)};
    // Calls lightScheme again only for onSurface, which equals scheme.onSurface.
    n.orderCardName = style(15, QFont::Bold, lightScheme().onSurface);
    n.orderCardDate = style(11, QFont::Normal, grey500);
    n.orderCardControl = style(12, QFont::Bold);
    n.orderAccept = PillColors{green50, QColor(0x30, 0x7B, 0x34)}; // green 700, darkened
    n.orderReject = PillColors{red50, QColor(0xCD, 0x2B, 0x2B)};   // red 700, darkened
    return n;
}

// The family is stored on the theme and reaches fonts only through AppTheme::font and
// TextStyle::font, so the two themes built from this differ in nothing else.
AppTheme buildLightTheme(const QString& family) {
    AppTheme t;
    t.fontFamily = family;
    t.primaryColor = black;
    t.scaffoldBackground = white;
    t.canvasColor = white;
    t.cardColor = white;
    t.dividerColor = grey100;
    t.colorScheme = lightScheme();
    t.textTheme = lightTextTheme();

    t.appBar = AppBarTheme{white, black, white, 0, true, style(20, QFont::Bold)};

    t.elevatedButton.background = black;
    t.elevatedButton.foreground = white;
    t.elevatedButton.disabledBackground = grey400;
    t.elevatedButton.padding = QMargins(12, 8, 12, 8);
    // A radius of 100 is more than half any button's height, so the ends are fully round.
    t.elevatedButton.radius = 100; // fully rounded ends
    t.elevatedButton.elevation = 2;
    t.elevatedButton.text = style(16, QFont::Bold, white);

    t.outlinedButton.background = Qt::transparent;
    t.outlinedButton.foreground = black;
    t.outlinedButton.borderColor = black;
    t.outlinedButton.borderWidth = 1;
    t.outlinedButton.padding = QMargins(24, 16, 24, 16);
    t.outlinedButton.radius = 12;
    t.outlinedButton.text = style(16, QFont::DemiBold);

    t.textButton.background = Qt::transparent;
    t.textButton.foreground = black;
    t.textButton.padding = QMargins(24, 16, 24, 16);
    t.textButton.text = style(16, QFont::DemiBold);

    t.input.fill = grey100;
    t.input.contentPadding = QMargins(16, 14, 16, 14);
    t.input.enabledBorder = grey300;
    t.input.focusedBorder = black;
    t.input.label = grey600;
    t.input.floatingLabel = black;
    t.input.hint = grey500;

    t.bottomNavigation = BottomNavigationTheme{white, black, grey600, 4, 12, true};
    t.card = CardTheme{white, 2, 8, 12};
    t.dialog = DialogTheme{white, 4, 16, style(20, QFont::Bold), style(16, QFont::Normal, blackAt(0.9))};
    t.floatingActionButton = FabTheme{black, white, 4, 16};
    t.chip = ChipTheme{grey200, grey300, black, red200, black, white, 12};
    t.divider = DividerTheme{grey100, 1, 1.5};
    t.styles = lightStyles();
    return t;
}

} // namespace

// On the first call, control passes both static declarations, so both themes are built then, once
// and thread-safely, and live until exit. Any language code other than exactly "en" gets the Yekan
// theme.
const AppTheme& getLightTheme(const kit::AppLocale& locale) {
    static const AppTheme english = buildLightTheme(QString());
    static const AppTheme yekan = buildLightTheme(QString::fromLatin1(kYekanFamily));
    return locale.languageCode == QLatin1String("en") ? english : yekan;
}

// Follows the locale the Localization singleton holds at the time of the call.
const AppTheme& getLightTheme() {
    return getLightTheme(kit::Localization::instance().locale());
}

// The application font is bodyMedium (14 pixels, Normal) in the theme's family; an empty family
// falls back to the system font.
QFont AppTheme::font() const {
    return textTheme.bodyMedium.font(fontFamily);
}

// setColor without a group fills every colour group, so disabled colours match the active ones
// except for the three text roles overridden below.
QPalette AppTheme::palette() const {
    const ColorScheme& s = colorScheme;
    QPalette p;
    p.setColor(QPalette::Window, scaffoldBackground);
    p.setColor(QPalette::WindowText, s.onSurface);
    p.setColor(QPalette::Base, s.surface);
    p.setColor(QPalette::AlternateBase, input.fill);
    p.setColor(QPalette::Text, s.onSurface);
    p.setColor(QPalette::Button, s.surface);
    p.setColor(QPalette::ButtonText, s.onSurface);
    p.setColor(QPalette::BrightText, s.onError);
    p.setColor(QPalette::Highlight, s.primary);
    p.setColor(QPalette::HighlightedText, s.onPrimary);
    p.setColor(QPalette::PlaceholderText, input.hint);
    p.setColor(QPalette::ToolTipBase, s.primaryContainer);
    p.setColor(QPalette::ToolTipText, s.onPrimaryContainer);
    p.setColor(QPalette::Link, s.primary);
    p.setColor(QPalette::Light, s.surface);
    p.setColor(QPalette::Midlight, s.surfaceContainerHighest);
    p.setColor(QPalette::Mid, s.outline);
    p.setColor(QPalette::Dark, s.secondary);
    // Black at 30 % alpha.
    p.setColor(QPalette::Shadow, blackAt(0.3));
    // Disabled text in windows, inputs and buttons is shown in the scheme's secondary grey.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, s.secondary);
    return p;
}

// Only the top and left padding are written, as CSS's vertical-horizontal shorthand, so
// outlinedSearch's (8, 0, 8, 0) becomes "padding: 0px 8px". On focus the line grows to 2 pixels
// without changing the padding.
QString outlinedFieldSheet(const AppTheme& theme) {
    const FieldStyle& field = theme.styles.outlinedSearch;
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %2px; padding: %3px %4px;"
                          " background: %5; } QLineEdit:focus { border: 2px solid %6; }")
        .arg(cssColor(field.border))
        .arg(field.radius)
        .arg(field.padding.top())
        .arg(field.padding.left())
        .arg(cssColor(field.fill), cssColor(theme.styles.focusLine));
}

// The second QLineEdit rule comes after the field rule, so its colour is added to the field look.
QString readOnlyFieldSheet(const AppTheme& theme) {
    // The whole field look, so that the box keeps the size and fill of the fields beside it.
    const NamedStyles& n = theme.styles;
    return fieldSheet("QLineEdit", n.formField, n.fieldText.size) +
           QStringLiteral(" QLineEdit { color: %1; }").arg(cssColor(n.readOnlyInk));
}

// choiceSpacing and choiceMark are not set in lightStyles, so they come from NamedStyles'
// defaults; the indicator is a square choiceMark pixels wide.
QString choiceSheet(const AppTheme& theme) {
    const NamedStyles& n = theme.styles;
    return QStringLiteral("QRadioButton { font-size: %1px; color: %2; spacing: %3px; }"
                          " QRadioButton::indicator { width: %4px; height: %4px; }")
        .arg(n.largeBody.size)
        .arg(cssColor(n.largeBody.color))
        .arg(n.choiceSpacing)
        .arg(n.choiceMark);
}

// An invalid border colour writes "border: none", and a textSize of 0 or less leaves out
// font-size. For formField with size 14 this gives "background: #f5f5f5"-style hex of grey100,
// "border: none; border-radius: 12px; padding: 10px 16px; font-size: 14px;". Only the top and left
// padding are used.
QString fieldSheet(const char* widgetClass, const FieldStyle& field, int textSize) {
    const QString line = field.border.isValid() ? QStringLiteral("1px solid ") + cssColor(field.border)
                                                : QStringLiteral("none");
    QString sheet =
        QStringLiteral("%1 { background: %2; border: %3; border-radius: %4px; padding: %5px %6px;")
            .arg(QLatin1String(widgetClass), cssColor(field.fill), line)
            .arg(field.radius)
            .arg(field.padding.top())
            .arg(field.padding.left());
    if (textSize > 0)
        sheet += QStringLiteral(" font-size: %1px;").arg(textSize);
    return sheet + QStringLiteral(" }");
}

// Uses the form field's fill, radius and padding, so a drop-down lines up with fields styled by
// fieldSheet; the arrow area is 32 pixels wide and unframed.
QString dropDownSheet(const AppTheme& theme) {
    const NamedStyles& n = theme.styles;
    const FieldStyle& field = n.formField;
    return QStringLiteral("QComboBox { background: %1; border: none; border-radius: %2px; padding: %3px %4px;"
                          " font-size: %5px; font-weight: normal; color: %6; }"
                          "QComboBox:disabled { color: %7; }"
                          "QComboBox::drop-down { border: none; width: 32px; }")
        .arg(cssColor(field.fill))
        .arg(field.radius)
        .arg(field.padding.top())
        .arg(field.padding.left())
        .arg(n.fieldText.size)
        .arg(cssColor(n.fieldText.color), cssColor(n.fieldDisabledInk));
}

// Sets both WindowText, which labels use, and Text, which inputs use. Each role is set for every
// colour group, so a disabled widget keeps the style's colour.
void applyTextStyle(QWidget* widget, const AppTheme& theme, const TextStyle& style) {
    widget->setFont(theme.font(style));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    widget->setPalette(palette);
}

// Without autoFillBackground, Qt does not paint the Window colour behind a plain widget.
void applySurface(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Tints and scoped sheets of the carrier and lottery pages.
QColor withOpacity(const QColor& color, qreal opacity) {
    // Scales the existing alpha: an opaque colour at 0.15 ends at 0.15, while one already at 0.5
    // ends at 0.075.
    QColor c = color;
    c.setAlphaF(float(color.alphaF() * opacity));
    return c;
}

// The fill and hover fill are the ink at the tint opacities. The text is the ink, darkened until
// it reads at 4.5:1 on that fill as it appears over the scheme's surface. The other members of
// base are kept.
ButtonStyle tintedButton(const AppTheme& theme, const ButtonStyle& base, const QColor& ink) {
    const NamedStyles& n = theme.styles;
    ButtonStyle look = base;
    look.fill = withOpacity(ink, n.tintOpacity);
    look.hoverFill = withOpacity(ink, n.tintHoverOpacity);
    look.text.color = legibleInk(ink, blendOver(ink, n.tintOpacity, theme.colorScheme.surface));
    return look;
}

QString comboDisabledInkSheet(const AppTheme& theme) {
    // The disabled colour comes from fieldHelper (grey700 in the light theme).
    return QStringLiteral("QComboBox:disabled { color: %1; }").arg(cssColor(theme.styles.fieldHelper.color));
}

// QColor::name() writes "#rrggbb" and drops any alpha, so both colours are used as opaque.
QString progressLineSheet(const AppTheme& theme) {
    return QStringLiteral("QProgressBar { border: none; background: %1; }"
                          "QProgressBar::chunk { background: %2; }")
        .arg(grey200.name(), theme.colorScheme.primary.name());
}

// Returns without doing anything when there is no QApplication: a bare QCoreApplication, or no
// application at all.
void applyTheme(const AppTheme& theme) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The style draws the theme's looks; it is made once, and a language's theme differs from
    // another's only by its font family, which the application font carries.
    static QPointer<AppStyle> style;
    if (!style) {
        style = new AppStyle(theme);
        QApplication::setStyle(style);
    } else {
        // Only the pointer changes; the theme passed in must outlive the style, which the static
        // themes from getLightTheme do.
        style->setTheme(theme);
    }
    // Each of these restyles every live widget, even with an equal value (a language switch
    // applies the theme again before the window is rebuilt): only a change is applied.
    if (const QPalette palette = theme.palette(); palette != QApplication::palette())
        QApplication::setPalette(palette);
    if (const QFont font = theme.font(); font != QApplication::font())
        QApplication::setFont(font);
}

} // namespace orvane
