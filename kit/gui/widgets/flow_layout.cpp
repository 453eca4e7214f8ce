/*
 * Wraps items into left-to-right (or right-to-left) rows, moving to a new row when the next item's
 * size hint would pass the width. One private pass, arrange, serves both measuring and placing:
 * heightForWidth runs it without moving anything, and setGeometry runs it to set each item's
 * rectangle. Items marked empty are skipped everywhere, and the layout owns and deletes the items
 * it holds.
 */
#include "kit/gui/widgets/flow_layout.h"

#include <vector>

#include <QWidget>

namespace kit {

FlowLayout::FlowLayout(QWidget* parent, int spacing, int runSpacing)
    : QLayout(parent)
    , spacing_(spacing)
    , runSpacing_(runSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt hands each item back and removes it from the list, so the loop ends when index 0
    // returns null.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    // Each item may end up alone on a row, so the minimum is only the widest and tallest single
    // item, not a sum.
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // The natural size is one row holding everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? spacing_ : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int y = area.y();
    std::vector<std::pair<QLayoutItem*, QSize>> row;
    int rowWidth = 0;
    int rowHeight = 0;
    // Places the row gathered so far, from the reading start or centred.
    const auto flush = [&] {
        // With a 300-wide area and a 200-wide row, a centred row starts at x = 50.
        int x = centered_ ? qMax(0, (area.width() - rowWidth) / 2) : 0;
        for (const auto& [item, hint] : row) {
            if (apply) {
                // Right to left mirrors the offset: in an area from 0 to 299, x = 0 and a 50-wide
                // item give left = 250.
                const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
                item->setGeometry(QRect(QPoint(left, y), hint));
            }
            x += hint.width() + spacing_;
        }
        row.clear();
        rowWidth = 0;
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        QSize hint = item->sizeHint().boundedTo(QSize(qMax(1, area.width()), QWIDGETSIZE_MAX));
        // A new row starts only after at least one item, so an item as wide as the area still gets
        // a row of its own.
        if (!row.empty() && rowWidth + spacing_ + hint.width() > area.width()) {
            flush();
            y += rowHeight + runSpacing_;
            rowHeight = 0;
        }
        rowWidth += (row.empty() ? 0 : spacing_) + hint.width();
        row.emplace_back(item, hint);
        rowHeight = qMax(rowHeight, hint.height());
    }
    flush();
    const QMargins m = contentsMargins();
    // The last row's height is added here because no later wrap added it.
    return y + rowHeight - area.y() + m.top() + m.bottom();
}

} // namespace kit
