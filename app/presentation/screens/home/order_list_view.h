#pragma once

#include "presentation/components/order/order_card_delegate.h"

#include <QAbstractItemView>
#include <QHash>
#include <QList>
#include <QTimer>

#include <chrono>
#include <functional>

namespace orvane {

class OrderListModel;

// The live order list: the cards of an OrderListModel drawn by an OrderCardDelegate in one
// column, under a header (the refresh spinner, the mini dashboard, the empty view) and over a
// footer (the paging row), all scrolling together. The view measures a row once for a width and
// keeps the heights, so a new row costs the same however long the list. It hit-tests the cards'
// controls, shows their hover, pressed and keyboard states, and keeps the cards in view where they
// are when rows arrive or leave above them once the first card's top is scrolled out of view.
//
// A long page is not measured before it shows: the rows from the top through the view are measured
// at once, in order, so every card drawn stands where it stays; the rows below start at the height
// of a measured card of their shape and are measured on later loop turns, once the view is drawn.
class OrderListView : public QAbstractItemView {
    Q_OBJECT
public:
    using Part = OrderCardDelegate::Part;

    explicit OrderListView(QWidget* parent = nullptr);

    void setOrders(OrderListModel* model);
    OrderListModel* orders() const { return orders_; }
    OrderCardDelegate* cardDelegate() const { return delegate_; }
    // Widgets scrolled with the cards above and below them; the view owns neither.
    void setHeader(QWidget* header);
    void setFooter(QWidget* footer);
    // The header takes the height the cards leave (the empty view in the middle of a wide list).
    void setHeaderFills(bool fills);
    // Round controls and the smaller avatar on a narrow window.
    void setNarrow(bool narrow);
    bool isNarrow() const { return delegate_->isNarrow(); }

    // Where a card's part is in the viewport, for row; null when the row does not offer it. Read
    // by name from code that cannot include this header (the journeys): part is "card", "reject"
    // or "accept".
    Q_INVOKABLE QRect partRect(int row, const QString& part) const;
    QRect partRect(int row, Part part) const;
    Part partAt(QPoint viewportPos, int* row = nullptr) const;
    // The part the keyboard is on in the current row.
    Part focusedPart() const { return focusedPart_; }

    // A press on a control this soon after the cards under it moved or changed is taken for one
    // aimed at the card that was there: it does nothing.
    static constexpr std::chrono::milliseconds kSettleAfterMove{500};
    using Clock = std::function<std::chrono::milliseconds()>;
    // Tests move time themselves.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // How many rows, below the view, still stand at a guessed height.
    int unmeasured() const { return int(heights_.size()) - measured_; }

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void opened(qint64 orderId);
    void decided(qint64 orderId, bool accepted);
    // The cards do not fill the view: a next page would show without a scroll.
    void notFilled();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }

    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void reset() override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hot {
        int row = -1;
        Part part = Part::none;
        bool operator==(const Hot&) const = default;
    };
    void onRowsRemoved(const QModelIndex& parent, int start, int end);
    int measure(int row) const;
    // Measures every row afresh: those through the view now, the rest at a guess.
    void measureAll();
    // Measures the rows not yet measured whose tops lie at or above contentY (through row, for the
    // second); says whether a height came out other than it stood.
    bool measureThrough(int contentY);
    bool measureRowsThrough(int row);
    bool measureNext(int lastRow, int contentY);
    bool measureInView();
    // Measures the next rows below the view, a batch a loop turn, until none is left.
    void scheduleBatch();
    void measureBatch();
    quint32 shapeOf(int row) const;
    int guess(int row) const;
    // Measures the row and keeps its height as the guess for its shape.
    int measureAndLearn(int row);
    // A change of the cards' looks measures them again once, at the first need after it (a
    // geometry asked for, a paint) or when the event loop comes round: a language switch sends
    // several changes at once, and the list it replaces need not measure for any.
    void ensureMeasured() const;
    void remeasure();
    void rebuildTops() const;
    int cardsHeight() const;
    int headerPart() const;
    int cardsTop() const;
    int contentHeight() const;
    int rowTop(int row) const;
    int rowAtY(int contentY) const;
    void placeChildren();
    void setHovered(Hot hot);
    void updateRow(int row);
    void activate(int row, Part part);
    void onSpinnerTick();
    void followSpinners();
    OrderCardDelegate::RowLook lookOf(int row) const;
    // The cards from viewport height y down have just moved.
    void noteMoved(int y);
    bool settling(QPoint viewportPos) const;
    // Tells once the event loop comes round whether the cards fill the view.
    void checkFilledLater();

    OrderListModel* orders_ = nullptr;
    OrderCardDelegate* delegate_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* footer_ = nullptr;
    bool headerFills_ = false;
    // The height of every row at measuredWidth_, and (rebuilt when stale) the top of each row
    // within the cards' column.
    QList<int> heights_;
    mutable QList<int> tops_;
    mutable bool topsStale_ = true;
    int measuredWidth_ = -1; // -1: not measured at a width of its own yet
    // Rows 0 to measured_ - 1 are measured at measuredWidth_; the rest hold guesses.
    int measured_ = 0;
    bool batchQueued_ = false;
    // The last measured height of each shape of card (OrderCardDelegate::shapeOf), and of any.
    QHash<quint32, int> shapeHeights_;
    int lastHeight_ = 0;
    bool remeasure_ = false;
    bool remeasureQueued_ = false;
    // Rows about to go, measured before they go.
    int removing_ = 0;
    bool removingAbove_ = false;
    Hot hovered_;
    Hot pressed_;
    qint64 pressedOrder_ = -1;
    Part focusedPart_ = Part::card;
    bool keyboardFocus_ = false;
    QTimer spinner_;
    int spinnerAngle_ = 0;
    Clock clock_;
    std::chrono::milliseconds movedAt_{0};
    int movedFromY_ = 0;
    bool moved_ = false;
    bool fillCheckQueued_ = false;
};

} // namespace orvane
