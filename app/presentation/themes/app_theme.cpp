#include "presentation/themes/app_theme.h"

#include <QApplication>
#include <QFontDatabase>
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

QString cssText(const TextStyle& s) {
    return QStringLiteral("font-size: %1px; font-weight: %2; color: %3;")
        .arg(s.size)
        .arg(int(s.weight))
        .arg(cssColor(s.color));
}

QString cssPadding(const QMargins& m) {
    return QStringLiteral("padding: %1px %2px %3px %4px;")
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom())
        .arg(m.left());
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

    // Sign-in and registration forms, the empty, error and loading views, and small shared parts.
    const ColorScheme scheme = lightScheme();
    auto tinted = [](QColor c, qreal opacity) {
        c.setAlphaF(c.alphaF() * opacity);
        return c;
    };
    n.errorLine = style(14, QFont::Normal, scheme.error);
    n.errorNote = style(12, QFont::Normal, scheme.error);
    n.mutedLine = style(14, QFont::Normal, grey500);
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
    n.glyphFilled = n.raisedPill;
    n.glyphFilled.radius = 20;
    n.glyphFilled.minHeight = 24;
    n.glyphFilled.spacing = 4;
    n.glyphText.padding = QMargins(24, 16, 24, 16);
    n.glyphText.minHeight = 24;
    n.glyphText.iconSize = 16;
    n.glyphText.text = style(16, QFont::DemiBold);
    n.glyphText.disabledInk = scheme.secondary;
    n.glyphOutlined = n.glyphText;
    n.glyphOutlined.borderWidth = 1;
    n.glyphOutlined.radius = 20;
    n.glyphOutlined.padding = QMargins(19, 9, 19, 9); // a style sheet's 18 by 8 inside its line
    n.glyphTonal = n.glyphText;
    n.glyphTonal.fill = grey200;
    n.glyphTonal.disabledFill = grey400;
    n.glyphTonal.radius = 18;
    n.glyphTonal.padding = QMargins(16, 8, 16, 8);
    n.glyphTonal.disabledInk = grey500;
    n.placeholderInk = grey500;
    n.toggleIdle = grey200;
    n.toggleLabel = style(14, QFont::Bold);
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

QString AppTheme::styleSheet() const {
    const ColorScheme& s = colorScheme;
    QString q;
    auto rule = [&q](const QString& selector, const QString& body) {
        q += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    };
    auto prop = [](const char* value) {
        return QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(kStyleProperty), QLatin1String(value));
    };

    // Filled buttons: the radius is the button's half height, which rounds the ends fully; the
    // minimum height keeps any text's button that tall. Polishing puts that minimum in place of a
    // button's own fixed height, so a raised button of another height names its own (the raised
    // button's style). An explicit centre keeps an icon beside its label in a right-to-left layout,
    // where the style sheet's own default puts the label at the far end.
    const ButtonTheme& e = elevatedButton;
    const int elevatedHeight = e.text.size * 3 / 2 + e.padding.top() + e.padding.bottom();
    rule(QStringLiteral("QPushButton"),
         QStringLiteral("background-color: %1; border: none; border-radius: %2px; min-height: %3px;"
                        " text-align: center; %4 %5")
             .arg(cssColor(e.background))
             .arg(std::min(e.radius, elevatedHeight / 2))
             .arg(elevatedHeight - e.padding.top() - e.padding.bottom())
             .arg(cssPadding(e.padding), cssText(e.text)));
    rule(QStringLiteral("QPushButton:disabled"),
         QStringLiteral("background-color: %1;").arg(cssColor(e.disabledBackground)));

    const ButtonTheme& o = outlinedButton;
    rule(QStringLiteral("QPushButton") + prop("outlined"),
         QStringLiteral("background-color: transparent; border: %1px solid %2; border-radius: %3px; %4 %5")
             .arg(o.borderWidth)
             .arg(cssColor(o.borderColor))
             .arg(o.radius)
             .arg(cssPadding(o.padding), cssText(o.text)));
    const ButtonTheme& tb = textButton;
    rule(QStringLiteral("QPushButton") + prop("text"),
         QStringLiteral("background-color: transparent; border: none; %1 %2")
             .arg(cssPadding(tb.padding), cssText(tb.text)));
    rule(QStringLiteral("QPushButton") + prop("outlined") + QStringLiteral(":disabled, QPushButton") +
             prop("text") + QStringLiteral(":disabled"),
         QStringLiteral("background-color: transparent; color: %1;").arg(cssColor(s.secondary)));

    const FabTheme& f = floatingActionButton;
    rule(QStringLiteral("QPushButton%1, QToolButton%1").arg(prop("fab")),
         QStringLiteral("background-color: %1; color: %2; border: none; border-radius: %3px; padding: 16px;")
             .arg(cssColor(f.background), cssColor(f.foreground))
             .arg(f.radius));

    // Input fields: a line only when enabled or focused; the focused line is wider, so the padding
    // gives back the difference and the text does not move.
    const InputTheme& in = input;
    const QString fields = QStringLiteral(
        "QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateTimeEdit");
    rule(fields,
         QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: %3px; %4 color: %5;")
             .arg(cssColor(in.fill), cssColor(in.enabledBorder))
             .arg(in.enabledRadius)
             .arg(cssPadding(in.contentPadding - QMargins(1, 1, 1, 1)), cssColor(s.onSurface)));
    QString focused = fields;
    focused.replace(QStringLiteral(","), QStringLiteral(":focus,"));
    rule(focused + QStringLiteral(":focus"),
         QStringLiteral("border: %1px solid %2; border-radius: %3px; %4")
             .arg(in.focusedBorderWidth)
             .arg(cssColor(in.focusedBorder))
             .arg(in.focusedRadius)
             .arg(cssPadding(in.contentPadding - QMargins(1, 1, 1, 1) * in.focusedBorderWidth)));
    QString disabled = fields;
    disabled.replace(QStringLiteral(","), QStringLiteral(":disabled,"));
    rule(disabled + QStringLiteral(":disabled"),
         QStringLiteral("border: 1px solid %1; border-radius: %2px; color: %3;")
             .arg(cssColor(in.fill))
             .arg(in.radius)
             .arg(cssColor(s.secondary)));
    rule(QStringLiteral("QLabel[fieldLabel=\"true\"]"), QStringLiteral("color: %1;").arg(cssColor(in.label)));
    rule(QStringLiteral("QLabel[fieldLabel=\"floating\"]"),
         QStringLiteral("color: %1;").arg(cssColor(in.floatingLabel)));

    rule(QStringLiteral("QWidget") + prop("title-bar"),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(cssColor(appBar.background), cssColor(appBar.foreground)));
    rule(QStringLiteral("QWidget%1 QLabel, QWidget%1 QToolButton").arg(prop("title-bar")),
         QStringLiteral("background: transparent; border: none; %1").arg(cssText(appBar.title)));

    const BottomNavigationTheme& nav = bottomNavigation;
    rule(QStringLiteral("QWidget") + prop("bottom-nav"),
         QStringLiteral("background-color: %1;").arg(cssColor(nav.background)));
    rule(QStringLiteral("QWidget%1 QToolButton").arg(prop("bottom-nav")),
         QStringLiteral("background: transparent; border: none; color: %1; font-size: %2px;")
             .arg(cssColor(nav.unselected))
             .arg(nav.labelSize));
    rule(QStringLiteral("QWidget%1 QToolButton:checked").arg(prop("bottom-nav")),
         QStringLiteral("color: %1;").arg(cssColor(nav.selected)));

    rule(QStringLiteral("QFrame") + prop("card"),
         QStringLiteral("background-color: %1; border-radius: %2px; margin: %3px;")
             .arg(cssColor(card.color))
             .arg(card.radius)
             .arg(card.margin));

    rule(QStringLiteral("QDialog"), QStringLiteral("background-color: %1;").arg(cssColor(dialog.background)));
    rule(QStringLiteral("QDialog QLabel[dialogText=\"title\"]"), cssText(dialog.title));
    rule(QStringLiteral("QDialog QLabel[dialogText=\"content\"]"), cssText(dialog.content));

    const ChipTheme& c = chip;
    rule(QStringLiteral("QPushButton%1, QToolButton%1").arg(prop("chip")),
         QStringLiteral("background-color: %1; color: %2; border: none; border-radius: 16px; min-height: "
                        "32px; max-height: 32px; "
                        "padding: 0px %3px; font-size: 14px; font-weight: 400;")
             .arg(cssColor(c.background), cssColor(c.label))
             .arg(c.horizontalPadding));
    rule(QStringLiteral("QPushButton%1:checked, QToolButton%1:checked").arg(prop("chip")),
         QStringLiteral("background-color: %1; color: %2;")
             .arg(cssColor(c.selected), cssColor(c.secondaryLabel)));
    rule(QStringLiteral("QPushButton%1:disabled, QToolButton%1:disabled").arg(prop("chip")),
         QStringLiteral("background-color: %1;").arg(cssColor(c.disabled)));

    // Dividers: horizontal and vertical lines of frames.
    const int thickness = qRound(divider.thickness);
    rule(QStringLiteral("QFrame[frameShape=\"4\"]"),
         QStringLiteral("border: none; background-color: %1; min-height: %2px; max-height: %2px;")
             .arg(cssColor(divider.color))
             .arg(thickness));
    rule(QStringLiteral("QFrame[frameShape=\"5\"]"),
         QStringLiteral("border: none; background-color: %1; min-width: %2px; max-width: %2px;")
             .arg(cssColor(divider.color))
             .arg(thickness));

    // Scroll bars: a thin rounded handle on a clear track, no arrow buttons, as on touch
    // screens; a bar shows only where its area scrolls.
    rule(QStringLiteral("QScrollBar:vertical"),
         QStringLiteral("background: transparent; width: 8px; margin: 2px 0px; border: none;"));
    rule(QStringLiteral("QScrollBar:horizontal"),
         QStringLiteral("background: transparent; height: 8px; margin: 0px 2px; border: none;"));
    rule(QStringLiteral("QScrollBar::handle"),
         QStringLiteral("background-color: %1; border-radius: 3px; margin: 1px;").arg(cssColor(s.outline)));
    rule(QStringLiteral("QScrollBar::handle:vertical"), QStringLiteral("min-height: 24px;"));
    rule(QStringLiteral("QScrollBar::handle:horizontal"), QStringLiteral("min-width: 24px;"));
    rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
         QStringLiteral("width: 0px; height: 0px; border: none; background: none;"));
    rule(QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: none;"));

    // Text styles by name, for labels that take one.
    const TextTheme& t = textTheme;
    const std::pair<const char*, const TextStyle*> named[] = {
        {"displayLarge", &t.displayLarge},     {"displayMedium", &t.displayMedium},
        {"displaySmall", &t.displaySmall},     {"headlineLarge", &t.headlineLarge},
        {"headlineMedium", &t.headlineMedium}, {"headlineSmall", &t.headlineSmall},
        {"titleLarge", &t.titleLarge},         {"titleMedium", &t.titleMedium},
        {"titleSmall", &t.titleSmall},         {"bodyLarge", &t.bodyLarge},
        {"bodyMedium", &t.bodyMedium},         {"bodySmall", &t.bodySmall},
        {"labelLarge", &t.labelLarge},         {"labelMedium", &t.labelMedium},
        {"labelSmall", &t.labelSmall}};
    for (const auto& [name, textStyle] : named)
        rule(QStringLiteral("QLabel[textStyle=\"%1\"]").arg(QLatin1String(name)), cssText(*textStyle));
    return q;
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
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // Each of these restyles every live widget, even with an equal value (a language switch
    // applies the theme again before the window is rebuilt): only a change is applied. The sheet
    // fixes the font of the widgets its rules give a size to, so a new app font needs it again.
    if (const QPalette palette = theme.palette(); palette != QApplication::palette())
        QApplication::setPalette(palette);
    const QFont font = theme.font();
    const bool newFont = font != QApplication::font();
    if (newFont)
        QApplication::setFont(font);
    if (const QString sheet = theme.styleSheet(); newFont || sheet != app->styleSheet())
        app->setStyleSheet(sheet);
}

} // namespace orvane
