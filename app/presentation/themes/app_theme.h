#pragma once

#include <kit/l10n/localization.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QString>

namespace orvane {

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
    QColor surface, onSurface, surfaceContainerHighest;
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

    QFont font() const;
    QPalette palette() const;
    // One style sheet for the whole app. Widgets pick a component look with the property
    // kStyleProperty ("outlined", "text", "card", "chip", "fab", "title-bar", "bottom-nav").
    QString styleSheet() const;
};

inline constexpr char kStyleProperty[] = "appStyle";

// The theme for a locale: the family "Yekan" for every language but English.
AppTheme getLightTheme(const kit::AppLocale& locale);
// The theme for the localization layer's current locale.
AppTheme getLightTheme();

// Makes the theme the application's: palette, font and style sheet.
void applyTheme(const AppTheme& theme);

} // namespace orvane
