/*
 * Builds the same card pieces with style sheets instead of painted surfaces, and adds glyphButton,
 * screenAppBar and RemovableChip. Cards and labels carry their look in per-widget style sheets.
 * Buttons and the app bar can also set kStyleProperty so the theme's rules choose their base look.
 * screenAppBar asks the screen's Navigator, once at build time, whether it can pop, and shows its
 * back button only if it can. The chip exposes two separate buttons that the caller connects on
 * its own.
 */
#include "presentation/components/menu_parts.h"

#include "presentation/themes/app_theme.h"

#include <kit/core/l10n/localization.h>
#include <kit/gui/router/navigator.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

QFrame* menuCard(QWidget* parent, const char* objectName, int radius) {
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(objectName));
    // Makes the plain QFrame paint the background and border from its style sheet.
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector is keyed to this card's object name so the rule does not cascade onto child
    // frames. The default radius of 16 gives border-radius: 16px.
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: %3px; }")
            .arg(QLatin1String(objectName), colors::grey200.name())
            .arg(radius));
    return card;
}

QVBoxLayout* cardColumn(QFrame* card, int margin, int spacing) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    return column;
}

QLabel* cardTitle(const QString& text, QWidget* parent, int size) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(
        QStringLiteral("font-size: %1px; font-weight: bold; color: black; border: none;").arg(size));
    return label;
}

QLabel* cardText(const QString& text, QWidget* parent, int maxLines) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // The colour comes from the theme's onSurfaceVariant, while the size is fixed at 13 pixels.
    label->setStyleSheet(QStringLiteral("font-size: 13px; color: %1; border: none;")
                             .arg(getLightTheme().colorScheme.onSurfaceVariant.name()));
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * maxLines + 4);
    return label;
}

QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color) {
    const AppTheme& theme = getLightTheme();
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // When no colour is given, a filled button (empty style) gets onPrimary so it reads on the
    // primary fill. Every named style gets primary.
    if (!color.isValid())
        color = style.isEmpty() ? theme.colorScheme.onPrimary : theme.colorScheme.primary;
    button->setIcon(kit::glyphIcon(glyph, color));
    // The tonal style has its whole look here and sets no kStyleProperty. The other named styles
    // set the property and add only their colour, plus border and padding for outlined. An empty
    // style gets neither a property nor a sheet.
    if (style == QLatin1String("tonal")) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                             " border-radius: 18px; padding: 8px 16px; font-weight: 600; }"
                                             "QPushButton:disabled { color: %3; }")
                                  .arg(colors::grey200.name(), color.name(), colors::grey500.name()));
    } else if (!style.isEmpty()) {
        button->setProperty(kStyleProperty, style);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; %2 }")
                .arg(color.name(),
                     style == QLatin1String("outlined")
                         ? QStringLiteral("border-color: %1; padding: 8px 18px; min-height: 24px;"
                                          " border-radius: 20px;")
                               .arg(color.name())
                         : QString()));
    }
    return button;
}

QWidget* screenAppBar(QWidget* screen, const QString& title, const char* objectName) {
    const AppTheme& theme = getLightTheme();
    auto* bar = new QWidget(screen);
    bar->setObjectName(QLatin1String(objectName));
    bar->setProperty(kStyleProperty, QStringLiteral("title-bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setCursor(Qt::PointingHandCursor);
    back->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false, screen->layoutDirection(),
                                                 22, theme.appBar.foreground)));
    back->setIconSize(QSize(22, 22));
    // The Navigator is looked up again at click time, and the screen pops only when there is a
    // route to return to.
    QObject::connect(back, &QToolButton::clicked, screen, [screen] {
        kit::Navigator& navigator = kit::Navigator::of(screen);
        if (navigator.canPop())
            navigator.pop();
    });
    // Only where there is somewhere to go back to: not at a destination of the main frame.
    bool canPop = false;
    // A LookupError from Navigator::of leaves canPop false, so a screen with no navigator above it
    // shows no back button.
    try {
        canPop = kit::Navigator::of(screen).canPop();
    } catch (const kit::LookupError&) {
    }
    // This is decided once, when the bar is built. Later changes to the navigator's stack do not
    // update it.
    back->setVisible(canPop);
    row->addWidget(back);
    auto* heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("appBarTitle"));
    heading->setTextFormat(Qt::PlainText);
    row->addWidget(heading, 1);
    return bar;
}

RemovableChip::RemovableChip(const QString& text, std::optional<kit::Glyph> leading, QWidget* parent)
    : QFrame(parent)
    , body_(new QPushButton(text, this))
    , remove_(new QPushButton(this)) {
    const AppTheme& theme = getLightTheme();
    setObjectName(QStringLiteral("removableChip"));
    setAttribute(Qt::WA_StyledBackground);
    // The QPushButton rules reach both the label and the delete button. The delete button's own
    // sheet below then narrows padding and minimum height.
    setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 16px; }"
                                 "QPushButton { background: transparent; border: none; padding: 4px;"
                                 " min-height: 24px; color: %2; font-size: 14px; }"
                                 "QPushButton:disabled { color: %3; }")
                      .arg(colors::grey200.name(), colors::black.name(), colors::grey500.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(2);
    body_->setObjectName(QStringLiteral("chipBody"));
    body_->setCursor(Qt::PointingHandCursor);
    // With no leading glyph, the label button has no icon.
    if (leading)
        body_->setIcon(kit::glyphIcon(*leading, theme.colorScheme.primary));
    remove_->setObjectName(QStringLiteral("chipRemove"));
    remove_->setCursor(Qt::PointingHandCursor);
    remove_->setIcon(kit::glyphIcon(kit::Glyph::Close, colors::grey700));
    remove_->setIconSize(QSize(14, 14));
    // The 14-pixel mark sits centred in a fixed 24 square: (24 - 14) / 2 = 5 on each side.
    remove_->setFixedSize(24, 24);
    // No padding or minimum height of the chip's buttons here: they would push the mark below
    // the middle of its 24 square.
    remove_->setStyleSheet(QStringLiteral("QPushButton { padding: 0; min-height: 0; }"));
    row->addWidget(body_);
    row->addWidget(remove_);
}

} // namespace orvane
