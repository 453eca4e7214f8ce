/*
 * Defines the fixed list of language choices and the card button that draws one of them. Each card
 * holds a reference into that list and paints itself entirely in paintEvent: a rounded box, a
 * check mark or an empty ring on the trailing side, then the label above the language's own name.
 * Selection changes only through setSelected, which repaints. The dashed focus ring appears only
 * when focus arrives by keyboard.
 */
#include "presentation/screens/language_selection/language_card.h"

#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

const std::vector<LanguageOption>& languageOptions() {
    // Built once on the first call and kept for the program's life; each LanguageCard keeps a
    // reference to one element, so the vector must outlive every card.
    static const std::vector<LanguageOption> options{
        {QStringLiteral("fa"),
         {QStringLiteral("fa"), QStringLiteral("AF")},
         &AppStrings::languageSelectionDari,
         QStringLiteral("دری")},
        {QStringLiteral("ps"),
         {QStringLiteral("ps"), QStringLiteral("AF")},
         &AppStrings::languageSelectionPashto,
         QStringLiteral("پښتو")},
        {QStringLiteral("en"),
         {QStringLiteral("en"), QStringLiteral("US")},
         &AppStrings::languageSelectionEnglish,
         QStringLiteral("English")},
    };
    return options;
}

LanguageCard::LanguageCard(const LanguageOption& option, QWidget* parent)
    : QAbstractButton(parent)
    , option_(option) {
    // The name ends in "_" plus the code; ScreenLanguageSelection::showState marks the selected
    // card by matching that suffix, so the two must change together.
    setObjectName(QStringLiteral("languageCard_") + option.code);
    // label is a function pointer called here, so the card shows the text of whatever language is
    // active when it is constructed.
    setText(option.label());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LanguageCard::setSelected(bool selected) {
    // An unchanged value returns early, so showState can call this on every card without forcing
    // repaints.
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

QSize LanguageCard::sizeHint() const {
    return {320, 76};
}

void LanguageCard::focusInEvent(QFocusEvent* event) {
    // Only Tab and Backtab turn the ring on; a mouse click or any other focus reason leaves it
    // off.
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void LanguageCard::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void LanguageCard::paintEvent(QPaintEvent*) {
    const AppTheme& theme = getLightTheme();
    const QColor primary = theme.colorScheme.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel on each side so the 2 px border pen is not clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    QColor tint = primary;
    // Selected cards are filled with primary at 8% opacity; the same alpha later feeds the check
    // mark's background blend.
    tint.setAlphaF(0.08);
    p.fillPath(path, selected_ ? tint : theme.cardColor);
    p.setPen(QPen(selected_ ? primary : theme.styles.choiceLine, 2));
    p.drawPath(path);
    if (hasFocus() && showFocus_) {
        QColor ring = primary;
        ring.setAlphaF(0.5);
        p.setPen(QPen(ring, 1.5, Qt::DashLine));
        p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 9, 9);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    constexpr int kPadding = 20;
    constexpr int kIcon = 26;
    // The icon sits on the trailing side: on the right in left-to-right layouts, on the left in
    // right-to-left. At the hinted width 320, left-to-right gives iconX = 320 - 20 - 26 = 274.
    const int iconX = rtl ? kPadding : width() - kPadding - kIcon;
    // Unselected cards draw an empty pixmap here; their empty ring is drawn just below instead.
    p.drawPixmap(QRect(iconX, (height() - kIcon) / 2, kIcon, kIcon),
                 selected_
                     ? kit::glyphPixmap(kit::Glyph::CheckCircleFilled, kIcon, primary, devicePixelRatioF(),
                                        blendOver(primary, tint.alphaF(), theme.cardColor))
                     : QPixmap());
    if (!selected_) {
        p.setPen(QPen(theme.styles.choiceRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(iconX + 3, (height() - kIcon) / 2 + 3, kIcon - 6, kIcon - 6));
    }

    // Leaves padding at both outer edges and between the text and the icon: at width 320 the text
    // gets 320 - 60 - 26 = 234 px.
    const int textWidth = width() - 3 * kPadding - kIcon;
    const int textX = rtl ? width() - kPadding - textWidth : kPadding;
    // AlignAbsolute keeps AlignRight meaning the right edge; without it Qt would mirror the
    // alignment again under a right-to-left layout.
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QFont labelFont = theme.textTheme.titleMedium.font(theme.fontFamily);
    labelFont.setBold(true);
    QFont ownFont = theme.textTheme.bodyMedium.font(theme.fontFamily);
    const int labelHeight = QFontMetrics(labelFont).height();
    const int ownHeight = QFontMetrics(ownFont).height();
    // Centres the two lines plus their 2 px gap vertically within the card.
    const int top = (height() - labelHeight - ownHeight - 2) / 2;
    p.setFont(labelFont);
    p.setPen(theme.colorScheme.onSurface);
    p.drawText(QRect(textX, top, textWidth, labelHeight), align, text());
    p.setFont(ownFont);
    p.setPen(theme.styles.choiceNote);
    p.drawText(QRect(textX, top + labelHeight + 2, textWidth, ownHeight), align, option_.ownName);
}

} // namespace orvane
