#include "presentation/screens/food_menu/food_card_layout.h"

#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/food_list_model.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QHash>
#include <QModelIndex>

#include <optional>
#include <utility>

namespace orvane {

namespace {

constexpr int kEdge = 1;        // the card's outline
constexpr int kTextInset = 12;  // the texts' margin on either side
constexpr int kPictureGap = 8;  // between the picture and the name
constexpr int kTextGap = 6;     // between the name, the discount and the chips
constexpr int kChipGap = 4;     // between chips, both ways
constexpr int kBottom = 12;     // under the chips
constexpr int kBadgeOffset = 8; // from the picture's top and right
constexpr int kNameEllipsisRoom = 24;

// One line of text as a label measures it: aligned to the start of the text's own direction (or
// the given side), without centring, which would round.
QSize textSize(const QFontMetrics& metrics, const QString& text, int room = 2000,
               std::optional<Qt::Alignment> side = std::nullopt) {
    const Qt::Alignment align = side ? *side : (text.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    return metrics.boundingRect(QRect(0, 0, room, 2000), int(align), text).size();
}

int lineHeight(const QFontMetrics& metrics, const QString& text,
               std::optional<Qt::Alignment> side = std::nullopt) {
    return textSize(metrics, text, 2000, side).height();
}

// The prices, the badge and the discount line repeat from card to card, and measuring a text shapes
// it, which costs far more than looking it up: their sizes are kept by font and text. Names differ
// from card to card and are measured each time.
struct KeptSizes {
    QFont font;
    int indent = 0;                              // chipTextIndent in the font
    QHash<std::pair<QString, int>, QSize> sizes; // by text and room
};

KeptSizes& keptFor(const QFont& font) {
    // A card uses three fonts; a language switch brings others.
    static QList<KeptSizes> kept;
    constexpr qsizetype kMostFonts = 8;
    constexpr qsizetype kMostTexts = 2048;
    for (KeptSizes& fontSizes : kept) {
        if (fontSizes.font == font) {
            if (fontSizes.sizes.size() >= kMostTexts)
                fontSizes.sizes.clear();
            return fontSizes;
        }
    }
    if (kept.size() >= kMostFonts)
        kept.clear();
    kept.append({font, chipTextIndent(QFontMetrics(font)), {}});
    return kept.last();
}

QSize keptTextSize(const QFont& font, const QString& text, int room = 2000) {
    QHash<std::pair<QString, int>, QSize>& sizes = keptFor(font).sizes;
    const auto found = sizes.constFind({text, room});
    if (found != sizes.cend())
        return *found;
    const QSize size = textSize(QFontMetrics(font), text, room);
    sizes.insert({text, room}, size);
    return size;
}

QSize chipSize(const QFont& font, const QString& text, const ChipStyle& chip) {
    const int across = chip.padding.left() + chip.padding.right();
    return keptTextSize(font, text, 2000 - across) +
           QSize(across + keptFor(font).indent, chip.padding.top() + chip.padding.bottom());
}

Qt::Alignment nameSide(Qt::LayoutDirection direction) {
    return (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

int pictureHeight(int width) {
    return std::max(0, width - 2 * kEdge) * 9 / 16;
}

QString discountLine(const QModelIndex& index) {
    const QVariant discount = index.data(FoodListModel::DiscountRole);
    return discount.isValid() ? QString::number(discount.toLongLong()) + QStringLiteral("% ") +
                                    AppStrings::foodCardDiscountOff()
                              : QString();
}

// The chips wrapped into rows of width from the reading start; gives their height.
int placeChips(const QStringList& prices, const QFont& font, const ChipStyle& chip, int left, int top,
               int width, Qt::LayoutDirection direction, QList<QRect>* out) {
    int x = 0;
    int y = top;
    int rowHeight = 0;
    bool rowEmpty = true;
    for (const QString& price : prices) {
        QSize size = chipSize(font, price, chip);
        size.setWidth(std::min(size.width(), std::max(1, width)));
        if (!rowEmpty && x + kChipGap + size.width() > width) {
            y += rowHeight + kChipGap;
            x = 0;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty)
            x += kChipGap;
        if (out) {
            const int at = direction == Qt::RightToLeft ? left + width - x - size.width() : left + x;
            out->append(QRect(QPoint(at, y), size));
        }
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
        rowEmpty = false;
    }
    return y + rowHeight - top;
}

} // namespace

int chipTextIndent(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(u'x');
}

int FoodCardLayout::nameLineHeight(const QModelIndex& index, int width, const AppTheme& theme) {
    const QFontMetrics nameMetrics(theme.font(theme.styles.cardTitle));
    const QString name = index.data(Qt::DisplayRole).toString();
    return lineHeight(nameMetrics, nameMetrics.elidedText(name, Qt::ElideRight, width - kNameEllipsisRoom),
                      nameSide(Qt::LeftToRight));
}

int FoodCardLayout::heightOf(const QModelIndex& index, int width, const AppTheme& theme) {
    return heightOf(index, width, theme, nameLineHeight(index, width, theme));
}

int FoodCardLayout::heightOf(const QModelIndex& index, int width, const AppTheme& theme, int nameLine) {
    const NamedStyles& s = theme.styles;
    int height = kEdge + pictureHeight(width) + kPictureGap + nameLine + kTextGap;
    const QString discount = discountLine(index);
    if (!discount.isEmpty())
        height += keptTextSize(theme.font(s.accentNote), discount).height() + kTextGap;
    height += placeChips(index.data(FoodListModel::PricesRole).toStringList(), theme.font(s.priceChip.text),
                         s.priceChip, 0, 0, width - 2 * (kEdge + kTextInset), Qt::LeftToRight, nullptr);
    return height + kBottom + kEdge;
}

FoodCardLayout FoodCardLayout::of(const QModelIndex& index, int width, Qt::LayoutDirection direction,
                                  const AppTheme& theme) {
    const NamedStyles& s = theme.styles;
    FoodCardLayout card;
    card.available = index.data(FoodListModel::AvailableRole).toBool();
    card.picture = QRect(kEdge, kEdge, std::max(0, width - 2 * kEdge), pictureHeight(width));

    card.badgeText = card.available ? AppStrings::foodCardAvailable() : AppStrings::foodCardUnavailable();
    const QSize badge = chipSize(theme.font(s.stateBadge.text), card.badgeText, s.stateBadge);
    // 8 from the top and from the right edge, in either reading direction.
    card.badge = QRect(QPoint(width - badge.width() - kBadgeOffset, kBadgeOffset), badge);

    const int textLeft = kEdge + kTextInset;
    const int textWidth = std::max(0, width - 2 * textLeft);
    int y = card.picture.bottom() + 1 + kPictureGap;
    const QFontMetrics nameMetrics(theme.font(s.cardTitle));
    const QString name = index.data(Qt::DisplayRole).toString();
    card.nameText = nameMetrics.elidedText(name, Qt::ElideRight, width - kNameEllipsisRoom);
    card.name = QRect(textLeft, y, textWidth, lineHeight(nameMetrics, card.nameText, nameSide(direction)));
    y = card.name.bottom() + 1 + kTextGap;

    card.discountText = discountLine(index);
    if (!card.discountText.isEmpty()) {
        card.discount =
            QRect(textLeft, y, textWidth, keptTextSize(theme.font(s.accentNote), card.discountText).height());
        y = card.discount.bottom() + 1 + kTextGap;
    }

    card.prices = index.data(FoodListModel::PricesRole).toStringList();
    y += placeChips(card.prices, theme.font(s.priceChip.text), s.priceChip, textLeft, y, textWidth, direction,
                    &card.chips);
    card.frame = QRect(0, 0, width, y + kBottom + kEdge);
    return card;
}

} // namespace orvane
