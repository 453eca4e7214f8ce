#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

class QScrollBar;

namespace orvane {

// The food menu's cards: an item view that lays its rows out as cards of one width in centred rows,
// 8 apart, under two headers of its own: a bar that scrolls away with the content and comes back as
// soon as the list is scrolled up, and a header under it that stays at the top once reached. Neither
// header changes the scrolled height, so the last card can always be scrolled fully into view.
// In place of the cards it can show a body widget (loading, error, empty). The scroll bar runs
// beside the cards, under the headers.
class FoodGridView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit FoodGridView(QWidget* parent = nullptr);

    // A card's width for the width the grid has: 400 above 400, else that width less 48, never
    // below 0.
    static int cardWidth(int available);

    // Both taken over; either may be null.
    void setHeaders(QWidget* floating, QWidget* pinned);
    // Shown under the headers in place of the cards; null shows the cards. The last one is deleted
    // (once another one replaces it).
    void setBody(QWidget* body);
    QWidget* body() const { return body_; }
    // The width each card has now.
    int currentCardWidth() const { return cardWidth_; }
    // The part of the viewport the headers leave to the cards.
    QRect openArea() const;
    QScrollBar* overlayScrollBar() const { return bar_; }
    QModelIndex hoveredIndex() const { return hovered_; }
    // How many cards' heights are still guesses.
    int unmeasured() const { return unmeasured_; }
    // Opens index as a tap on its card does.
    void choose(const QModelIndex& index);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

signals:
    // A card was tapped, or Return, Enter or Space was pressed on the current one.
    void chosen(const QModelIndex& index);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Repaint { always, ifMoved };
    void relayout(Repaint repaint = Repaint::always);
    void placeOverlays();
    int leadHeight() const;
    int floatingHeight() const;
    int pinnedHeight() const;
    int bodyHeight(int width) const;
    QRect gridArea(bool scrollable) const;
    // Lays the cards out at width into rects_, an unmeasured card at its guessed height; gives the
    // grid's height.
    int layCards(int width);
    // An unmeasured card's height: its texts but its name measured, the name's line as high as the
    // first card's (only a letter from another font makes it higher).
    int guess(int row) const;
    // Measures the cards in view, and some more each turn of the event loop once the
    // view is drawn, so that opening a long menu costs what its first screen does. Each gives
    // whether a height came out other than guessed (the layout must follow).
    bool measureAround();
    bool remeasure(int row);
    void measureBatch();
    void scheduleBatch();
    int measure(int row) const;
    void setHovered(const QModelIndex& index);
    QStyleOptionViewItem optionFor(const QModelIndex& index) const;

    QPointer<QWidget> floating_;
    QPointer<QWidget> pinned_;
    QPointer<QWidget> body_;
    QPointer<QWidget> retired_; // the body before, hidden
    QScrollBar* bar_;
    QList<QRect> rects_; // the cards, in the grid's coordinates
    QList<int> heights_; // each card's height at heightsWidth_, guessed until measured
    QList<bool> measured_;
    int unmeasured_ = 0;
    int nameLine_ = -1; // the first card's name's line at heightsWidth_, -1 without it
    bool batchPending_ = false;
    int heightsWidth_ = -1;
    int gridLeft_ = 0;
    int contentHeight_ = 0;
    int cardWidth_ = 0;
    int floatingShown_ = 0; // how much of the floating bar is in view
    int lastOffset_ = 0;
    bool layingOut_ = false;
    bool keyboardFocus_ = false;
    QPersistentModelIndex hovered_;
    QPersistentModelIndex pressed_;
};

} // namespace orvane
