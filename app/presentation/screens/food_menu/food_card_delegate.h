#pragma once

#include <QAbstractItemDelegate>

namespace orvane {

// Draws one food's card from the menu's model (FoodListModel): the picture or its stand-in, the
// availability badge, the name, the discount and the price chips. Hover and press tint the card;
// keyboard focus rings it. Nothing of it is a widget.
class FoodCardDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The card's size at the width option.rect gives.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The card's height at width with its name's line taken as nameLine high: a guess for a card
    // not yet measured that costs little, as names are most of the measuring.
    static int heightWithNameLine(const QModelIndex& index, int width, int nameLine);
    // The height of the card's name's line at width.
    static int nameLineHeight(const QModelIndex& index, int width);
};

} // namespace orvane
