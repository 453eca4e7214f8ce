#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

#include <utility>

namespace orvane {

// A column of rows of equal width, each as tall as its height for that width, that places only the
// rows an insertion or removal moves and measures again only the rows whose layout changed: a long
// list grows by a page without measuring or laying out what it already shows again. Every row is
// measured again when the column's width changes. The rows sit in blocks of about kBlock, so that
// no widget has thousands of siblings: Qt's painting walks a widget's siblings on every change.
class CardColumn : public QWidget {
    Q_OBJECT
public:
    explicit CardColumn(int spacing, QWidget* parent = nullptr);

    // Takes row into the column at index and shows it.
    void insert(qsizetype index, QWidget* row);
    // Takes row out of the column; the caller disposes of it.
    void remove(QWidget* row);
    qsizetype count() const { return rows_.size(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr qsizetype kBlock = 64;
    struct Row {
        QWidget* widget;
        int height;
    };
    struct Block {
        QWidget* widget;
        qsizetype count;
    };
    // The block holding the row at index, and the index of the block's first row.
    std::pair<qsizetype, qsizetype> blockOf(qsizetype index) const;
    // Places the rows of block b under each other inside it, and sizes the block.
    void layOutBlock(qsizetype b, qsizetype first);
    // Places the blocks from b on, each under the one before.
    void placeBlocksFrom(qsizetype b);
    int rowHeight(QWidget* row, int width) const;
    void remeasure();
    void remeasureChanged();

    QList<Row> rows_;
    QList<Block> blocks_;
    // Rows whose own layout asked to be done again since the column last measured, and the blocks
    // holding them: only those blocks' rows are looked at again, however long the column.
    QSet<QObject*> changed_;
    QSet<QObject*> changedBlocks_;
    int spacing_;
    int total_ = 0;
    int measuredWidth_ = -1;
};

} // namespace orvane
