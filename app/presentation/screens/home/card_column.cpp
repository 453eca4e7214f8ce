/*
 * Stacks row widgets vertically inside block widgets, keeping rows_ and blocks_ in step: each
 * block holds a run of consecutive rows, and the blocks' counts add up to rows_.size(). insert and
 * remove lay out only the affected block, then move the blocks after it. A row's own LayoutRequest
 * is caught by the column's filter, which notes the row and its block and posts a LayoutRequest to
 * the column. event then re-measures only the noted rows. A change of width re-measures every row.
 * total_ caches the column's height at its current width for heightForWidth and sizeHint.
 */
#include "presentation/screens/home/card_column.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <tuple>

namespace orvane {

CardColumn::CardColumn(int spacing, QWidget* parent)
    : QWidget(parent)
    , spacing_(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask heightForWidth, so the column's height follows its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CardColumn::rowHeight(QWidget* row, int width) const {
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

// The rows of block b are rows_[first, first + count). An index at or past the end falls in the
// last block, which is how insert appends. For example, counts {64, 10} and index 70 give {1, 64}.
std::pair<qsizetype, qsizetype> CardColumn::blockOf(qsizetype index) const {
    qsizetype first = 0;
    for (qsizetype b = 0; b < blocks_.size(); ++b) {
        if (index < first + blocks_[b].count || b == blocks_.size() - 1)
            return {b, first};
        first += blocks_[b].count;
    }
    return {0, 0};
}

void CardColumn::insert(qsizetype index, QWidget* row) {
    // At either end a full block gets a new one beside it; inside the list a block may grow.
    const auto newBlock = [this](qsizetype at) {
        auto* block = new QWidget(this);
        blocks_.insert(at, Block{block, 0});
        block->show();
    };
    qsizetype b = 0, first = 0;
    // An empty column and a full first block both put the row in a new block 0, so b and first
    // stay 0.
    if (blocks_.isEmpty() || (index == 0 && blocks_.first().count >= kBlock)) {
        newBlock(0);
    } else if (index == rows_.size() && blocks_.last().count >= kBlock) {
        newBlock(blocks_.size());
        b = blocks_.size() - 1;
        first = rows_.size();
    } else if (index == rows_.size()) {
        b = blocks_.size() - 1;
        first = rows_.size() - blocks_.last().count;
    } else {
        // Here a block can grow past kBlock; it is never split.
        std::tie(b, first) = blockOf(index);
    }
    row->setParent(blocks_[b].widget);
    row->installEventFilter(this);
    // The row's height is measured at the column's current width and kept until something asks for
    // it again.
    rows_.insert(index, Row{row, rowHeight(row, width())});
    ++blocks_[b].count;
    layOutBlock(b, first);
    // Rows in later blocks keep their place inside their block; only the blocks themselves move.
    placeBlocksFrom(b);
    row->show();
    updateGeometry();
}

void CardColumn::remove(QWidget* row) {
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].widget != row)
            continue;
        row->removeEventFilter(this);
        changed_.remove(row);
        const auto [b, first] = blockOf(i);
        rows_.remove(i);
        if (--blocks_[b].count == 0) {
            // Goes with the row on the next loop turn: the row's own tap may be running.
            blocks_[b].widget->hide();
            blocks_[b].widget->deleteLater();
            blocks_.remove(b);
            // After the removal, b names the next block, which is placed under block b - 1. When
            // no block follows, only total_ is updated.
            placeBlocksFrom(b);
        } else {
            layOutBlock(b, first);
            placeBlocksFrom(b);
        }
        updateGeometry();
        return;
    }
}

void CardColumn::layOutBlock(qsizetype b, qsizetype first) {
    int y = 0;
    for (qsizetype i = first; i < first + blocks_[b].count; ++i) {
        const QRect place(0, y, width(), rows_[i].height);
        // Setting a geometry only when it differs spares unchanged rows their move and resize
        // events.
        if (rows_[i].widget->geometry() != place)
            rows_[i].widget->setGeometry(place);
        y += rows_[i].height + spacing_;
    }
    QWidget* block = blocks_[b].widget;
    // An empty block gets height 0 instead of minus one spacing.
    block->resize(width(), std::max(0, y - spacing_));
}

void CardColumn::placeBlocksFrom(qsizetype b) {
    int y = 0;
    if (b > 0) {
        const QWidget* before = blocks_[b - 1].widget;
        // Block b - 1 must already stand where it belongs, since every later block is placed from
        // its bottom.
        y = before->y() + before->height() + spacing_;
    }
    for (qsizetype i = b; i < blocks_.size(); ++i) {
        QWidget* block = blocks_[i].widget;
        if (block->pos() != QPoint(0, y))
            block->move(0, y);
        y += block->height() + spacing_;
    }
    // total_ is the bottom of the last block, because the loop adds one spacing too many.
    total_ = rows_.isEmpty() ? 0 : y - spacing_;
}

void CardColumn::remeasure() {
    // Every row is measured here, so pending requests from rows are dropped. measuredWidth_ lets
    // resizeEvent tell a new width from a new height.
    changed_.clear();
    changedBlocks_.clear();
    measuredWidth_ = width();
    for (Row& row : rows_)
        row.height = rowHeight(row.widget, width());
    qsizetype first = 0;
    for (qsizetype b = 0; b < blocks_.size(); first += blocks_[b].count, ++b)
        layOutBlock(b, first);
    placeBlocksFrom(0);
}

void CardColumn::remeasureChanged() {
    if (changed_.isEmpty())
        return;
    qsizetype firstMoved = -1;
    qsizetype first = 0;
    // Only blocks noted by the event filter are scanned; a block is laid out again only if one of
    // its rows changed height.
    for (qsizetype b = 0; b < blocks_.size(); first += blocks_[b].count, ++b) {
        if (!changedBlocks_.contains(blocks_[b].widget))
            continue;
        bool moved = false;
        for (qsizetype i = first; i < first + blocks_[b].count; ++i) {
            if (!changed_.contains(rows_[i].widget))
                continue;
            const int height = rowHeight(rows_[i].widget, width());
            moved = moved || height != rows_[i].height;
            rows_[i].height = height;
        }
        if (!moved)
            continue;
        layOutBlock(b, first);
        if (firstMoved < 0)
            firstMoved = b;
    }
    changed_.clear();
    changedBlocks_.clear();
    if (firstMoved >= 0)
        placeBlocksFrom(firstMoved);
}

int CardColumn::heightForWidth(int width) const {
    if (width == this->width())
        return total_;
    int total = 0;
    for (const Row& row : rows_)
        total += rowHeight(row.widget, width);
    // Other widths measure every row, e.g. heights 40, 50 and 60 with spacing 8 give 150 + 2 * 8 =
    // 166.
    return rows_.isEmpty() ? 0 : total + spacing_ * int(rows_.size() - 1);
}

QSize CardColumn::sizeHint() const {
    return {width() > 0 ? width() : 400, total_};
}

QSize CardColumn::minimumSizeHint() const {
    return {0, 0};
}

bool CardColumn::event(QEvent* event) {
    // A row's size changed (other controls, another width class): measure the rows that asked.
    if (event->type() == QEvent::LayoutRequest) {
        const int before = total_;
        remeasureChanged();
        // The parent layout is asked again only when the column's height actually changed.
        if (total_ != before)
            updateGeometry();
        return true;
    }
    return QWidget::event(event);
}

bool CardColumn::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the row's layout handles it: the column measures the row once that is done. A
    // row whose layout was already done by then asks nothing of the column itself.
    if (event->type() == QEvent::LayoutRequest) {
        changed_.insert(watched);
        // The row's parent is the block that insert gave it.
        changedBlocks_.insert(watched->parent());
        // Several rows may each post a request; the first one handled clears changed_, so the
        // others return at once.
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QWidget::eventFilter(watched, event);
}

void CardColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int before = total_;
    // Only a new width changes every row's height; the column growing taller with a page does not.
    if (width() == measuredWidth_)
        remeasureChanged();
    else
        remeasure();
    if (total_ != before)
        updateGeometry();
}

} // namespace orvane
