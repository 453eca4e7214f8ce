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

constexpr char kYekanFamily[] = "Yekan";

QColor blackAt(double opacity) {
    QColor c = black;
    c.setAlphaF(opacity);
    return c;
}

TextStyle style(int size, QFont::Weight weight, QColor color = black) {
    return TextStyle{size, weight, color};
}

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

double relativeLuminance(const QColor& color) {
    auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor blendOver(const QColor& color, qreal opacity, const QColor& backdrop) {
    const qreal a = std::clamp(color.alphaF() * opacity, 0.0, 1.0);
    const QColor c = color.toRgb();
    const QColor b = backdrop.toRgb();
    return QColor::fromRgbF(float(c.redF() * a + b.redF() * (1 - a)),
                            float(c.greenF() * a + b.greenF() * (1 - a)),
                            float(c.blueF() * a + b.blueF() * (1 - a)));
}

QColor legibleInk(const QColor& ink, const QColor& background) {
    constexpr double kSmallTextRatio = 4.5;
    QColor shade = ink.toRgb();
    shade.setAlpha(255);
    // Each step takes a tenth off the lightness; black reads on every light background.
    for (int step = 0; step < 40 && contrastRatio(shade, background) < kSmallTextRatio; ++step)
        shade = shade.darker(111);
    return shade;
}

QFont TextStyle::font(const QString& family) const {
    QFont f = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    f.setPixelSize(size);
    f.setWeight(weight);
    return f;
}

namespace {

NamedStyles lightStyles() {
    NamedStyles n;
    n.listCard = SurfaceStyle{white, grey200, 1, 20};
    n.pictureFallback = SurfaceStyle{grey300, QColor(), 0, 4};
    n.pictureFallbackText = style(16, QFont::Bold, grey700);
    n.priceChip = ChipStyle{grey100, 1.0, style(13, QFont::Normal), QMargins(10, 4, 10, 4), 12};
    n.stateBadge = ChipStyle{QColor(), 0.15, style(12, QFont::DemiBold), QMargins(10, 3, 10, 3), 10};
    n.cardTitle = style(16, QFont::Bold);
    n.positive = QColor(0x2E, 0x7D, 0x32);
    n.accent = QColor(0xE5, 0x39, 0x35);
    n.accentNote = style(13, QFont::DemiBold, n.accent);
    n.searchField = FieldStyle{white, grey400, 14, QMargins(12, 10, 12, 10), grey700};
    n.hairline = grey300;
    n.quietNote = style(14, QFont::Normal, grey600);
    return n;
}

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

const AppTheme& getLightTheme(const kit::AppLocale& locale) {
    static const AppTheme english = buildLightTheme(QString());
    static const AppTheme yekan = buildLightTheme(QString::fromLatin1(kYekanFamily));
    return locale.languageCode == QLatin1String("en") ? english : yekan;
}

const AppTheme& getLightTheme() {
    return getLightTheme(kit::Localization::instance().locale());
}

QFont AppTheme::font() const {
    return textTheme.bodyMedium.font(fontFamily);
}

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
    p.setColor(QPalette::Shadow, blackAt(0.3));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, s.secondary);
    return p;
}

void applyTextStyle(QWidget* widget, const AppTheme& theme, const TextStyle& style) {
    widget->setFont(theme.font(style));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    widget->setPalette(palette);
}

void applySurface(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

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
