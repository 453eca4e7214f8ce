#pragma once

#include <kit/core/l10n/localization.h>

#include <QColor>
#include <QFont>
#include <QList>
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

// A pill's ground and its text.
struct PillColors {
    QColor fill;
    QColor ink;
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
    // The availability badge's words, each legible on its ground's tint over a picture's stand-in.
    QColor availableInk, unavailableInk;
    FieldStyle searchField;
    QColor hairline;     // the line between a bar and the page
    TextStyle quietNote; // a secondary line under a name (a city)

    // Panels, chips and meters of the carrier and lottery pages.
    SurfaceStyle panelCard;  // a white card with a light line
    SurfaceStyle framedCard; // a white card with a firmer line
    SurfaceStyle roundTile;  // a fully round picture's stand-in
    SurfaceStyle tintedTile; // a square picture's stand-in, faintly tinted
    SurfaceStyle tintedPanel;
    SurfaceStyle meterTrack, meterFill; // a thin bar of how full something is
    QColor noticeFill;                  // a band of explanation across a page
    TextStyle noticeText;
    TextStyle quietCaption;      // a small grey line: a phone number, a count's name
    TextStyle metricValue;       // a count in a summary card (ink: the count's colour)
    TextStyle sectionLabel;      // the heading of a card's section
    TextStyle dialogMessage;     // a dialog's message above its input
    TextStyle formLead;          // the bold line that opens a form
    TextStyle fieldCaption;      // the name above a form's field
    TextStyle fieldHelper;       // a hint under a field
    TextStyle fieldError;        // an error under a field
    TextStyle mutedBody;         // a secondary line of a card
    TextStyle mutedSmall;        // a small secondary line of a card (a period)
    TextStyle filledButtonLabel; // a label laid over a filled button of its own
    QColor signalGreen, signalOrange, signalBlue, signalIdle; // state colours: free, busy, live, off
    QColor idleMark;                                          // the mark of something paused
    QColor mutedIcon;             // an icon for something missing: a picture's stand-in, a field's icon
    QColor disabledIcon;          // an action that cannot be taken now
    QColor fieldIcon;             // the icon of a field that opens a picker
    qreal tintOpacity = 0.12;     // a ground tinted with its ink
    qreal tintHoverOpacity = 0.2; // the same under the pointer
    ChipStyle statusChip;         // a state's name on its tint (fill: the state's at fillOpacity)
    ButtonStyle tintedChip;       // a chip button on its ink's tint (colours: the chip's)
    ButtonStyle tintedIconButton; // a round icon button on its ink's tint (colours: the icon's)
    ButtonStyle statusMark;       // a small round mark ringed on a picture (fill: the state's)
    ButtonStyle darkPill;         // a compact filled action in a page's header
    ButtonStyle fieldButton;      // a field that opens a picker: filled, its icon and text leading
    // The free and busy counts: their signal colours darkened to read on white.
    QColor freeFigure, busyFigure;
    // Dialogs and their actions, detail panels, forms, pickers and the pages' own actions.
    SurfaceStyle dialogCard;        // a dialog's white rounded card
    ButtonStyle dialogAction;       // a dialog's flat action; its ink is the caller's
    ButtonStyle dialogFilledAction; // a dialog's filled action; its fill is the caller's
    qreal alertOpacity = 0.6;       // a toast's ground, over the page
    SurfaceStyle detailPanel;       // a read-only card of labelled rows
    TextStyle detailCaption;        // a row's label
    TextStyle detailValue;          // a row's value
    TextStyle strongBody;           // body text in semi-bold: a field's label, an account number
    TextStyle plainText;            // body text in full black
    TextStyle largeBody;            // body text one step larger
    TextStyle largeNote;            // a secondary line one step larger
    TextStyle captionNote;          // a small secondary line (coordinates)
    TextStyle bigFigure;            // a card's headline number ("-15%")
    QColor readOnlyInk;             // a field's text that cannot be edited
    QColor secondaryIcon;           // a close or clear mark
    SurfaceStyle outlinedPanel;     // a white box with a grey line around an editor
    SurfaceStyle quietWell;         // a light grey box inside a panel
    SurfaceStyle noticeBox;         // a tinted box with a note; its fill is the caller's
    int noticeTintAlpha = 25;       // a notice's tint of its ink, 0 to 255
    SurfaceStyle pickerCard;        // a picker's white ground, as a dialog or a bottom sheet
    SurfaceStyle selectableRow;     // the chosen row of a picker
    SurfaceStyle sheetHandle;       // a bottom sheet's drag handle
    FieldStyle outlinedSearch;      // a white search field with a grey line
    QColor focusLine;               // the line of a focused outlined field
    int choiceMark = 20;            // a radio's mark
    int choiceSpacing = 10;         // between a radio's mark and its label
    ButtonStyle tonalAction;        // a dark filled action with a leading icon
    ButtonStyle dangerOutlined;     // an outlined action in the error colour
    ButtonStyle flushTextAction;    // a text action whose icon and label reach the edge; ink the caller's
    ButtonStyle roundIconAction;    // a round grey action holding an icon alone
    int tallActionHeight = 52;      // a page's main action when it stands alone
    QColor scrim;                   // a busy cover's ground; its alpha is the caller's
    // Figures and reports: metric cards, tinted grounds, the dark sales card, report sections and
    // the charts' parts.
    struct Tint {       // a ground in a colour given where it is used
        qreal fill = 0; // the colour's opacity in the fill
        qreal line = 0; // its opacity in a 1-wide line; 0: no line
        int radius = 0;
        SurfaceStyle of(const QColor& colour) const;
    };
    struct UnderlineTabs { // tabs over a page part, the current one underlined
        TextStyle label, currentLabel;
        QColor line, currentLine;
        int lineWidth = 1, currentLineWidth = 3;
        QMargins padding;
    };
    QColor pendingStatus, preparingStatus, carryingStatus, deliveredStatus;
    SurfaceStyle metricCard; // its line is its status's colour at metricCardLine
    qreal metricCardLine = 0.18;
    QColor metricCardPressed;
    Tint metricIconGround; // of the status's colour
    Tint statusDot;
    ChipStyle countBadge;
    TextStyle metricFigure, metricLabel;
    TextStyle pageNote;                  // a line under a page's heading
    QColor darkCardEdge, darkCardMiddle; // the dark card's gradient, corner to corner
    int darkCardRadius = 20;
    SurfaceStyle darkCardIconGround;
    QColor darkCardInk;
    TextStyle darkCardTitle, darkCardNote, darkCardFaintNote, darkCardFigure;
    SurfaceStyle softPanel; // a white panel with a faint line
    Tint statTile;          // of the figure's colour
    TextStyle statTileCaption, statTileValue;
    SurfaceStyle sectionCard; // a report's section, a figure's card
    SurfaceStyle emptyPanel;
    qreal emptyIconOpacity = 0.6;
    TextStyle secondaryText;
    Tint figureIconGround;
    TextStyle figureValue, reportTitle;
    qreal reportIconOpacity = 0.15;
    UnderlineTabs underlineTabs;
    TextStyle rowLabel, rowFigure;
    QColor rowDivider;
    SurfaceStyle legendPanel;
    TextStyle legendTitle;
    ChipStyle countChip;
    ButtonStyle quietAction; // a worded action in the primary colour
    ButtonStyle roundIconButton;
    Tint toggleOn; // of the item's colour
    SurfaceStyle toggleOff;
    TextStyle toggleOnLabel, toggleOffLabel;
    Tint swatch;
    QColor checkOutline, checkTick;
    SurfaceStyle callout;
    TextStyle calloutText, axisText;
    QColor gridLine, plotFrame, chartDot, barLabel;
    qreal barGroundOpacity = 0.12;
    qreal areaTopOpacity = 0.35, areaBottomOpacity = 0.05;
    QList<QColor> seriesPalette; // picked by a hash of the series' name
    // Form fields, pickers and panels: text boxes, drop-downs, switches, the media sheet.
    // A field's hint, which may be its only label: its ink at this strength reads on a field's
    // fill. A disabled field's hint stays at half its ink.
    qreal fieldHintOpacity = 0.55;
    FieldStyle formField;     // a form's lightly filled text box or drop-down, no line
    TextStyle fieldText;      // what is typed in a form's field
    TextStyle fieldLabel;     // the small label above a field
    TextStyle fieldNote;      // a field's unit, a picked file's name, a choice's subtitle
    TextStyle fieldCounter;   // a field's length counter
    QColor fieldDisabledInk;  // a disabled field's text
    QColor fieldDisabledIcon; // a disabled field's icon
    QColor pickerInvitation;  // an empty picker's invitation, legible on its tinted grey
    TextStyle switchLabel;    // the text beside a check box or switch
    QColor switchTrackOff;    // a switch's track when off
    QColor switchKnob;
    SurfaceStyle formGround;         // the page behind a form's cards
    SurfaceStyle picturePlaceholder; // where a picture will show
    QColor picturePlaceholderIcon;
    QColor idleIcon;           // the icon of a choice left off (a star not given)
    SurfaceStyle dangerPanel;  // a panel warning of an action that cannot be undone
    TextStyle dangerTitle;     // its title
    ButtonStyle dangerOutline; // its outlined button
    ButtonStyle outlinePill;   // a plain outlined button (a sheet's cancel)
    ButtonStyle pickerField;   // a field that opens a picker (a time), its text at the leading edge
    SurfaceStyle sheetCard;    // a sheet that rises from the bottom
    TextStyle sheetTitle;
    SurfaceStyle optionRow; // a choice in a sheet: a bordered row
    QColor optionRowHover;
    TextStyle optionTitle;
    qreal optionBadgeTint = 0.12; // a choice's icon ground, its accent at this opacity
    qreal sheetBadgeTint = 0.08;  // a sheet's icon ground
    QColor modalBarrier;          // the shade behind a sheet
    TextStyle clockText;          // the time picker's digits
    // Frames, details and bars: settings tiles, order details, the vendor frame, the side bar.
    SurfaceStyle profileCard;    // a raised card holding a name and a picture
    SurfaceStyle tileCard;       // a raised tappable row of a settings list
    QColor cardShadow;           // under a raised card
    QColor tileShadow;           // under a raised row
    SurfaceStyle framePanel;     // an outlined panel of a frame (tabs, a page)
    SurfaceStyle detailCard;     // an outlined card of a details page
    SurfaceStyle pictureTile;    // a small picture's stand-in
    QColor pictureTileIcon;      // the stand-in's glyph
    TextStyle groupHeading;      // a heading over a group of rows
    TextStyle tileTitle;         // a settings row's name
    TextStyle secondaryNote;     // a line under a name (member since)
    TextStyle listEndNote;       // "no more" under a list
    TextStyle emptyNote;         // a page's "not found"
    TextStyle heroTitle;         // a profile's name over its cover, wide
    TextStyle tabLabel;          // a tab's name (DemiBold once chosen)
    TextStyle navLabel;          // a side bar item's name
    TextStyle navLabelSelected;  // the chosen side bar item's name
    TextStyle rowName;           // a person's name in a pick list
    QColor disabledInk;          // a disabled row's text
    QColor hoverVeil;            // over a tab under the pointer
    QColor rowHover, rowPressed; // over a pick list's row
    QColor chatMark;             // the messaging contact's stand-in glyph
    ChipStyle approvalBadge;     // the round "!" on a tab
    ChipStyle alertCount;        // a red count over a chip
    TextStyle detailTitle;       // a details page's title
    TextStyle detailHeading;     // a details card's heading
    TextStyle detailStrong;      // a line's name, price, a person
    TextStyle amountText;        // an amount
    TextStyle detailLabel;       // an amount's name
    TextStyle detailDate;        // the date under the title
    TextStyle detailNote;        // a quantity, a field's name
    TextStyle detailSmallNote;   // a subtotal
    TextStyle paymentState;      // paid or pending (the state's ink)
    QColor paidInk, unpaidInk;
    TextStyle statusChipText; // the status chip of a details page
    QColor statusWaiting, statusPreparing, statusDelivered, statusCarrying, statusCancelled;
    // The chip's label on its tint: the status's colour, darkened where it would not read.
    QColor statusWaitingInk, statusPreparingInk, statusDeliveredInk, statusCarryingInk, statusCancelledInk;
    SurfaceStyle phonePill; // a phone number's outlined pill
    TextStyle phonePillText;
    QColor edgeArrowLine, edgeArrowFill, edgeArrowHover; // a strip's round scroll arrow
    QColor choiceLine, choiceRing, choiceNote;           // a choice card's outline, empty ring, second line
    // Sign-in and registration forms, the empty, error and loading views, and small shared parts.
    // Text in the error colour, darkened to read on white and on the error colour's tint.
    QColor errorInk;
    // A step not reached yet: its ring, its icon and the line to it.
    QColor stepIdle;
    TextStyle errorLine;                   // a failure under a form, in the body's size
    TextStyle errorNote;                   // a small failure under a field
    TextStyle mutedLine;                   // a note still under review
    TextStyle countdownLine;               // the wait before a code can be sent again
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
    // The order list's cards: the status pill of each status, and the card's own lines.
    PillColors orderWaiting, orderPreparing, orderDelivered, orderCarrying, orderCancelled;
    TextStyle orderCardName;    // the customer's name
    TextStyle orderCardDate;    // when the order was placed
    TextStyle orderCardControl; // an accept or reject control's label (ink: the control's)
    // A wide card's accept and reject buttons: their fill and label.
    PillColors orderAccept, orderReject;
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
};

// A widget picks a component look of the theme by this property: a push button "outlined",
// "text", "fab" or "chip" (filled without it), a tool button "fab" or "chip", a frame "card", a
// plain widget "title-bar" or "bottom-nav". The application style (AppStyle) draws them.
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

// Scoped sheets for the few looks a palette or a painted widget cannot give.
// A line edit with a thin grey line and a wider line when focused (its frame is the style's).
QString outlinedFieldSheet(const AppTheme& theme);
// A read-only one-line field: the form field's sheet with the read-only ink (a palette does not
// reach under a sheet).
QString readOnlyFieldSheet(const AppTheme& theme);
// A radio with a larger mark and label (the mark's size has no other setting).
QString choiceSheet(const AppTheme& theme);
// Scoped sheets for the Qt controls whose look only a sheet can give: a text box (widgetClass "QLineEdit" or
// "QPlainTextEdit") drawn as field, with the text at textSize px when given, and a drop-down drawn as the
// form's field, its arrow left to the widget's painting.
QString fieldSheet(const char* widgetClass, const FieldStyle& field, int textSize = 0);
QString dropDownSheet(const AppTheme& theme);
// A thin progress line: the theme's track with a primary chunk, for a QProgressBar (its chunk is a
// sub-control only a sheet reaches).
QString progressLineSheet(const AppTheme& theme);

// Makes the theme the application's: its style, palette and font. No style sheet is set.
void applyTheme(const AppTheme& theme);

// Tints and scoped sheets of the carrier and lottery pages.
// color at opacity (its alpha multiplied).
QColor withOpacity(const QColor& color, qreal opacity);
// base with its fill and hover fill tinted from ink, and its label and icon in ink made legible on
// that tint.
ButtonStyle tintedButton(const AppTheme& theme, const ButtonStyle& base, const QColor& ink);
// A drop-down's text while disabled (its hint), darker than the drop-down's own so that it reads;
// appended to the drop-down's sheet, since only a sheet reaches that text.
QString comboDisabledInkSheet(const AppTheme& theme);

} // namespace orvane
