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
};

} // namespace orvane
