/*
 * Paints food cards for a list view without child widgets. Each paint asks FoodCardLayout for
 * every rectangle and text, then draws the outline, the clipped picture, the badge, name, discount
 * and price chips, and finally the hover, press and focus overlays in that order. sizeHint and
 * both static helpers forward to FoodCardLayout with the light theme, so measured heights match
 * what is painted. The picture's look is chosen from the model's PicturePhaseRole and PictureRole
 * data.
 */
#include "presentation/screens/food_menu/food_card_delegate.h"

#include "presentation/screens/food_menu/food_card_layout.h"
#include "presentation/screens/food_menu/food_list_model.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/painting.h>

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace orvane {

namespace {

// The placeholder icon size in logical pixels, the alpha of the hover and press tints, and the
// focus ring's pen width.
constexpr int kPlaceholderIcon = 48;
constexpr qreal kHoverTint = 0.04;
constexpr qreal kPressedTint = 0.10;
constexpr int kFocusRing = 2;

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
}

// The picture box: the picture itself once loaded, the stand-in icon while loading or after a
// failure, and the name on a grey box for an address that cannot be loaded.
void drawPicture(QPainter& painter, const QRect& box, const QModelIndex& index, const QString& name,
                 const AppTheme& theme, qreal dpr) {
    const auto phase = FoodListModel::PicturePhase(index.data(FoodListModel::PicturePhaseRole).toInt());
    if (phase == FoodListModel::PicturePhase::loaded) {
        kit::drawImageCover(painter, box, index.data(FoodListModel::PictureRole).value<QImage>());
        return;
    }
    if (phase == FoodListModel::PicturePhase::fallback) {
        const NamedStyles& s = theme.styles;
        fillRounded(painter, box, s.pictureFallback.radius, s.pictureFallback.fill);
        painter.setFont(theme.font(s.pictureFallbackText));
        painter.setPen(s.pictureFallbackText.color);
        painter.drawText(box, Qt::AlignCenter, name);
        return;
    }
    const ColorScheme& scheme = theme.colorScheme;
    painter.fillRect(box, scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                                   : scheme.surface);
    QColor ink = scheme.onSurface;
    ink.setAlphaF(float(theme.styles.placeholderIconOpacity));
    const kit::Glyph glyph =
        phase == FoodListModel::PicturePhase::failed ? kit::Glyph::BrokenImage : kit::Glyph::MenuBook;
    const QPixmap icon = kit::glyphPixmap(glyph, kPlaceholderIcon, ink, dpr);
    // deviceIndependentSize gives the icon's logical size, so centring works the same at any pixel
    // ratio; the centred box is identical in either direction.
    const QSize size = icon.deviceIndependentSize().toSize();
    painter.drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, box), icon);
}

// A label's alignment for its own text: a text that reads right to left starts at the right.
Qt::Alignment startOf(const QString& text) {
    // AlignAbsolute keeps Left and Right literal, so a right-to-left layout does not mirror them
    // back.
    return (text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
}

void drawChip(QPainter& painter, const QRect& rect, const QString& text, const ChipStyle& chip,
              const QColor& fill, const QFont& font) {
    // Capping the radius at half the height keeps a short chip pill-shaped.
    fillRounded(painter, rect, std::min(chip.radius, rect.height() / 2), fill);
    painter.setFont(font);
    painter.setPen(chip.text.color);
    QRect room = rect.marginsRemoved(chip.padding);
    // Half the indent is added on the side where the text starts, which is the right side for
    // right-to-left text.
    const int indent = chipTextIndent(QFontMetrics(font)) / 2;
    if (text.isRightToLeft())
        room.setRight(room.right() - indent);
    else
        room.setLeft(room.left() + indent);
    painter.drawText(room, startOf(text), text);
}

} // namespace

QSize FoodCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = option.rect.width();
    // The height depends on the width the view offers, so the same item can measure differently at
    // another width.
    return {width, FoodCardLayout::heightOf(index, width, getLightTheme())};
}

int FoodCardDelegate::heightWithNameLine(const QModelIndex& index, int width, int nameLine) {
    return FoodCardLayout::heightOf(index, width, getLightTheme(), nameLine);
}

int FoodCardDelegate::nameLineHeight(const QModelIndex& index, int width) {
    return FoodCardLayout::nameLineHeight(index, width, getLightTheme());
}

void FoodCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const AppTheme& theme = getLightTheme();
    const NamedStyles& s = theme.styles;
    // The layout's rectangles are relative to the card's own origin, hence the translate that
    // follows.
    const FoodCardLayout card = FoodCardLayout::of(index, option.rect.width(), option.direction, theme);
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);

    const SurfaceStyle& surface = s.listCard;
    // The half-pixel inset keeps a thin stroke inside the frame, and the radius shrinks by the
    // same amount to keep the curve concentric.
    const QRectF outline = QRectF(card.frame).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(surface.border, surface.borderWidth));
    painter->setBrush(surface.fill);
    painter->drawRoundedRect(outline, surface.radius - 0.5, surface.radius - 0.5);

    // Falls back to a ratio of 1.0 when the painter has no device.
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The picture and its stand-ins take the card's rounded top, inside its line.
    painter->save();
    // The clip is inset by the border width, so the picture never paints over the card's outline.
    const qreal line = surface.borderWidth;
    QPainterPath inside;
    inside.addRoundedRect(QRectF(card.frame).adjusted(line, line, -line, -line), surface.radius - line,
                          surface.radius - line);
    painter->setClipPath(inside, Qt::IntersectClip);
    drawPicture(*painter, card.picture, index, index.data(Qt::DisplayRole).toString(), theme, dpr);
    painter->restore();

    const ChipStyle& badge = s.stateBadge;
    // The fill is the positive or error colour at the badge's fill opacity, and the text ink is
    // chosen separately for each state.
    QColor badgeFill = card.available ? s.positive : theme.colorScheme.error;
    badgeFill.setAlphaF(float(badge.fillOpacity));
    ChipStyle badgeLook = badge;
    badgeLook.text.color = card.available ? s.availableInk : s.unavailableInk;
    drawChip(*painter, card.badge, card.badgeText, badgeLook, badgeFill, theme.font(badge.text));

    painter->setFont(theme.font(s.cardTitle));
    painter->setPen(s.cardTitle.color);
    painter->save();
    // Clipping to the name box keeps an over-long name from drawing into the neighbouring areas.
    painter->setClipRect(card.name);
    // A Latin name starts where the card's reading starts, as its prices do.
    painter->drawText(card.name,
                      (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignAbsolute | Qt::AlignVCenter,
                      card.nameText);
    painter->restore();
    if (!card.discount.isEmpty()) {
        painter->setFont(theme.font(s.accentNote));
        painter->setPen(s.accentNote.color);
        painter->drawText(card.discount, startOf(card.discountText), card.discountText);
    }
    const QFont chipFont = theme.font(s.priceChip.text);
    for (int i = 0; i < card.chips.size(); ++i)
        drawChip(*painter, card.chips.at(i), card.prices.value(i), s.priceChip, s.priceChip.fill, chipFont);

    // Hover and press darken the card a little; the keyboard's focus draws a ring around it.
    const bool pressed = option.state & QStyle::State_Sunken;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The press tint wins over the hover tint when both states are set.
    if (pressed || hovered) {
        QColor tint = theme.colorScheme.onSurface;
        tint.setAlphaF(float(pressed ? kPressedTint : kHoverTint));
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawRoundedRect(outline, surface.radius - 0.5, surface.radius - 0.5);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(theme.colorScheme.primary, kFocusRing));
        painter->setBrush(Qt::NoBrush);
        // Insetting by half the pen width keeps the whole 2-pixel ring inside the card's frame.
        const qreal inset = kFocusRing / 2.0;
        painter->drawRoundedRect(QRectF(card.frame).adjusted(inset, inset, -inset, -inset),
                                 surface.radius - inset, surface.radius - inset);
    }
    // Matches the save before the translate, so the painter goes back to the view's state.
    painter->restore();
}

} // namespace orvane
