#pragma once

#include <kit/core/l10n/localization.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>

class QWidget;

namespace orvane {

// The toolkit's named colours that the theme is made of. Screens take a role of the theme where
// one fits, and these where they ask for a plain "grey", "light grey" or "dark grey".
namespace colors {
inline const QColor black{0x00, 0x00, 0x00};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor grey50{0xFA, 0xFA, 0xFA};
inline const QColor grey100{0xF5, 0xF5, 0xF5};
inline const QColor grey200{0xEE, 0xEE, 0xEE};
inline const QColor grey300{0xE0, 0xE0, 0xE0};
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey500{0x9E, 0x9E, 0x9E}; // the toolkit's "grey"
inline const QColor grey600{0x75, 0x75, 0x75};
inline const QColor grey700{0x61, 0x61, 0x61};
inline const QColor red50{0xFF, 0xEB, 0xEE};
inline const QColor red200{0xEF, 0x9A, 0x9A};
inline const QColor red400{0xEF, 0x53, 0x50};
inline const QColor red500{0xF4, 0x43, 0x36};
inline const QColor red700{0xD3, 0x2F, 0x2F};
inline const QColor green50{0xE8, 0xF5, 0xE9};
inline const QColor green500{0x4C, 0xAF, 0x50};
inline const QColor green700{0x38, 0x8E, 0x3C};
inline const QColor orange500{0xFF, 0x98, 0x00};
inline const QColor blue500{0x21, 0x96, 0xF3};
inline const QColor purple500{0x9C, 0x27, 0xB0};
} // namespace colors

// A colour for a style sheet, its alpha multiplied by opacity.
QString cssColor(const QColor& color, qreal opacity = 1.0);

// The contrast ratio of two opaque colours, 1 to 21, as accessibility guidelines measure it.
double contrastRatio(const QColor& a, const QColor& b);
// color at opacity laid over an opaque backdrop.
QColor blendOver(const QColor& color, qreal opacity, const QColor& backdrop);
// ink itself when it reads on background (a ratio of 4.5 or more for small text), else ink darkened
// step by step, keeping its hue, until it does.
QColor legibleInk(const QColor& ink, const QColor& background);

struct TextStyle {
    int size = 14; // logical pixels
    QFont::Weight weight = QFont::Normal;
    QColor color = Qt::black;
    // The style's font in family (empty: the platform's default family).
    QFont font(const QString& family) const;
};

struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, onSurfaceVariant, surfaceContainerHighest;
    QColor outline;
    QColor background, onBackground;
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct ButtonTheme {
    QColor background; // transparent for outlined and text buttons
    QColor foreground;
    QColor disabledBackground;
    QColor borderColor; // invalid: no border
    int borderWidth = 0;
    QMargins padding; // horizontal in left/right, vertical in top/bottom
    int radius = 0;
    int elevation = 0;
    TextStyle text;
};

struct InputTheme {
    QColor fill;
    QMargins contentPadding;
    int radius = 12;        // no line
    int enabledRadius = 14; // with enabledBorder
    QColor enabledBorder;   // 1 wide
    int focusedRadius = 14; // with focusedBorder
    QColor focusedBorder;
    int focusedBorderWidth = 2;
    QColor label, floatingLabel, hint;
};

struct AppBarTheme {
    QColor background, foreground, surfaceTint;
    int elevation = 0;
    bool centerTitle = true;
    TextStyle title;
};

struct BottomNavigationTheme {
    QColor background, selected, unselected;
    int elevation = 4;
    int labelSize = 12;
    bool showUnselectedLabels = true;
};

struct CardTheme {
    QColor color;
    int elevation = 2;
    int margin = 8;
    int radius = 12;
};

struct DialogTheme {
    QColor background;
    int elevation = 4;
    int radius = 16;
    TextStyle title, content;
};

struct FabTheme {
    QColor background, foreground;
    int elevation = 4;
    int radius = 16;
};

struct ChipTheme {
    QColor background, disabled, selected, secondarySelected;
    QColor label, secondaryLabel;
    int horizontalPadding = 12;
};

struct DividerTheme {
    QColor color;
    int space = 1;
    qreal thickness = 1.5;
};

// A filled, optionally outlined, rounded box.
struct SurfaceStyle {
    QColor fill;
    QColor border; // invalid: no line
    int borderWidth = 0;
    int radius = 0;
};

// A rounded label: a price chip, a status badge.
struct ChipStyle {
    QColor fill; // invalid: the text's colour at fillOpacity
    qreal fillOpacity = 1.0;
    TextStyle text;
    QMargins padding;
    int radius = 0;
};

// A button drawn by the theme: a filled, optionally outlined, rounded box around an icon and a
// label. An invalid colour falls back as its comment says.
struct ButtonStyle {
    QColor fill;         // invalid: transparent
    QColor hoverFill;    // invalid: fill
    QColor pressedFill;  // invalid: hoverFill
    QColor disabledFill; // invalid: fill
    QColor border;       // invalid: no line
    int borderWidth = 0;
    int radius = 0; // at most half the height, which rounds the ends fully
    QMargins padding;
    int minHeight = 0;  // of the content, inside the padding
    int iconSize = 0;   // 0: no icon room
    int spacing = 4;    // between the icon and the label
    TextStyle text;     // the label's font and ink, and the icon's tint
    QColor disabledInk; // invalid: text.color
};

// A single-line field drawn on the page rather than filled like a form's field.
struct FieldStyle {
    QColor fill, border;
    int radius = 0;
    QMargins padding;
    QColor icon;
};

// The looks that screens name beyond the component themes: a list's card, a picture's stand-in,
// chips and badges, notes and fields.
struct NamedStyles {
    SurfaceStyle listCard;        // a card of a list that the service fills (a food)
    SurfaceStyle pictureFallback; // a picture's stand-in box holding the name
    TextStyle pictureFallbackText;
    qreal placeholderIconOpacity = 0.4; // a picture's stand-in icon, on the surface's ink
    ChipStyle priceChip;
    ChipStyle stateBadge; // text colour and fill are the state's
    TextStyle cardTitle;  // a card's one-line name
    TextStyle accentNote; // a discount's line
    QColor positive;      // "available"
    QColor accent;        // a discount's red
    FieldStyle searchField;
    QColor hairline;     // the line between a bar and the page
    TextStyle quietNote; // a secondary line under a name (a city)

    // Sign-in and registration forms, the empty, error and loading views, and small shared parts.
    TextStyle errorLine;                   // a failure under a form, in the body's size
    TextStyle errorNote;                   // a small failure under a field
    TextStyle mutedLine;                   // a countdown, a note still under review
    TextStyle positiveLine;                // a line that says all went well
    TextStyle stateTitle;                  // the large line of an empty or error view
    TextStyle stateDescription;            // the line under it
    SurfaceStyle stateIconBox;             // the framed box an empty or error view opens with
    ButtonStyle actionPill;                // the tinted pill of an empty or error view's action
    SurfaceStyle floatingCard;             // a small card raised over a page (the loading card)
    QColor veil;                           // over a page that cannot be used while it loads
    QColor softShadow, shadow, deepShadow; // under a floating card, a raised button, a badge
    SurfaceStyle outlinedCard;             // the outlined card of the menu's and discounts' forms
    TextStyle outlinedCardTitle;
    TextStyle outlinedCardText;
    ButtonStyle raisedPill;                // the full-width raised button, fully rounded at any height
    ButtonStyle raisedPillLegibleDisabled; // one whose label still reads while it is disabled
    SurfaceStyle inputChip;                // a chip with a label and a delete mark that act apart
    ButtonStyle inputChipLabel;
    ButtonStyle inputChipMark; // its text colour tints the mark
    // Buttons with a glyph before the label, whose ink (and an outline's line) is the caller's.
    ButtonStyle glyphFilled, glyphText, glyphOutlined, glyphTonal;
    QColor placeholderInk; // a stand-in figure where a person's picture is missing
    QColor toggleIdle;     // an unselected toggle pill
    TextStyle toggleLabel;
};

// The app's only theme: black on white, a grey accent and one red for errors.
struct AppTheme {
    QString fontFamily; // empty for English: the platform's default font
    QColor primaryColor, scaffoldBackground, canvasColor, cardColor, dividerColor;
    ColorScheme colorScheme;
    TextTheme textTheme;
    AppBarTheme appBar;
    ButtonTheme elevatedButton, outlinedButton, textButton;
    InputTheme input;
    BottomNavigationTheme bottomNavigation;
    CardTheme card;
    DialogTheme dialog;
    FabTheme floatingActionButton;
    ChipTheme chip;
    DividerTheme divider;
    NamedStyles styles;

    QFont font() const;
    // A text style's font in the theme's family.
    QFont font(const TextStyle& style) const { return style.font(fontFamily); }
    QPalette palette() const;
    // One style sheet for the whole app. Widgets pick a component look with the property
    // kStyleProperty ("outlined", "text", "card", "chip", "fab", "title-bar", "bottom-nav").
    QString styleSheet() const;
};

inline constexpr char kStyleProperty[] = "appStyle";

// The theme for a locale: the family "Yekan" for every language but English. Each of the two is
// built once, on first use, and lives for the whole run.
const AppTheme& getLightTheme(const kit::AppLocale& locale);
// The theme for the localization layer's current locale.
const AppTheme& getLightTheme();

// Gives widget a text style by its font and palette, without a style sheet of its own.
void applyTextStyle(QWidget* widget, const AppTheme& theme, const TextStyle& style);
// Fills widget with colour by its palette, without a style sheet of its own.
void applySurface(QWidget* widget, const QColor& colour);

// Makes the theme the application's: palette, font and style sheet.
void applyTheme(const AppTheme& theme);

} // namespace orvane
