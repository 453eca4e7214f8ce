#include "presentation/screens/home/order_list_view.h"

#include "presentation/components/order/order_list_model.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// The column's measures: the cards' side margins, the space above the first row, between rows,
// and the empty space under the last.
constexpr int kSide = 12;
constexpr int kTop = 8;
constexpr int kGap = 12;
constexpr int kTail = 50;

// One card to assistive technology: its order in words, its place, whether the keyboard is on it.
class AccessibleOrderRow : public QAccessibleInterface {
public:
    AccessibleOrderRow(OrderListView* view, int row)
        : view_(view)
        , row_(row) {}
    bool isValid() const override { return view_ && view_->model() && row_ < view_->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QModelIndex index = view_->model()->index(row_, 0);
        if (t == QAccessible::Name)
            return index.data(Qt::AccessibleTextRole).toString();
        if (t == QAccessible::Description)
            return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect place = view_->visualRect(view_->model()->index(row_, 0));
        return QRect(view_->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.focused = isValid() && view_->hasFocus() && view_->currentIndex().row() == row_;
        state.invisible = !isValid() || !view_->viewport()->rect().intersects(
                                            view_->visualRect(view_->model()->index(row_, 0)));
        return state;
    }

private:
    QPointer<OrderListView> view_;
    int row_;
};

// The list to assistive technology: one child per card.
class AccessibleOrderList : public QAccessibleWidget {
public:
    explicit AccessibleOrderList(OrderListView* view)
        : QAccessibleWidget(view, QAccessible::List) {}
    ~AccessibleOrderList() override {
        for (QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return list()->model() ? list()->model()->rowCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (!rows_.contains(index))
            rows_.insert(index, QAccessible::registerAccessibleInterface(
                                    new AccessibleOrderRow(const_cast<OrderListView*>(list()), index)));
        return QAccessible::accessibleInterface(rows_.value(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = rows_.cbegin(); it != rows_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    const OrderListView* list() const { return static_cast<const OrderListView*>(widget()); }
    mutable QHash<int, QAccessible::Id> rows_;
};

QAccessibleInterface* accessibleOrderList(const QString& className, QObject* object) {
    if (className == QLatin1String("orvane::OrderListView") && object && object->isWidgetType())
        return new AccessibleOrderList(static_cast<OrderListView*>(object));
    return nullptr;
}

} // namespace

OrderListView::OrderListView(QWidget* parent)
    : QAbstractItemView(parent)
    , delegate_(new OrderCardDelegate(this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setAutoScroll(false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Found by name where the cards are drawn (the start-up benchmark waits for its first paint).
    viewport()->setObjectName(QStringLiteral("orderCardsViewport"));
    setItemDelegate(delegate_);
    delegate_->setRowLook([this](int row) { return lookOf(row); });
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleOrderList);
        return true;
    }();
    Q_UNUSED(accessible);
    spinner_.setInterval(16);
    connect(&spinner_, &QTimer::timeout, this, &OrderListView::onSpinnerTick);
    clock_ = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

void OrderListView::setOrders(OrderListModel* model) {
    orders_ = model;
    setModel(model);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &OrderListView::onRowsRemoved);
    measureAll();
}

void OrderListView::setHeader(QWidget* header) {
    header_ = header;
    header_->setParent(viewport());
    header_->installEventFilter(this);
    placeChildren();
}

void OrderListView::setFooter(QWidget* footer) {
    footer_ = footer;
    footer_->setParent(viewport());
    footer_->installEventFilter(this);
    placeChildren();
}

void OrderListView::setHeaderFills(bool fills) {
    if (fills == headerFills_)
        return;
    headerFills_ = fills;
    updateGeometries();
}

void OrderListView::setNarrow(bool narrow) {
    if (narrow == delegate_->isNarrow())
        return;
    delegate_->setNarrow(narrow);
    measureAll();
    updateGeometries();
    viewport()->update();
}

// --- measures ---

int OrderListView::measure(int row) const {
    return delegate_->heightFor(model()->index(row, 0), viewport()->width() - 2 * kSide, font(),
                                layoutDirection());
}

void OrderListView::measureAll() {
    const int rows = orders_ ? orders_->rowCount() : 0;
    heights_.fill(0, rows);
    measured_ = 0;
    shapeHeights_.clear();
    lastHeight_ = 0;
    topsStale_ = true;
    if (!isVisible()) {
        // A view not yet shown has no width of its own: it measures when shown.
        measuredWidth_ = -1;
        return;
    }
    measuredWidth_ = viewport()->width();
    remeasure_ = false;
    measureInView();
    if (measured_ == 0 && rows > 0)
        measureRowsThrough(0); // a card to guess the others by, though none shows
    for (int row = measured_; row < rows; ++row)
        heights_[row] = guess(row);
    topsStale_ = true;
}

bool OrderListView::measureThrough(int contentY) {
    return measureNext(std::numeric_limits<int>::max(), contentY);
}

bool OrderListView::measureRowsThrough(int row) {
    return measureNext(row, std::numeric_limits<int>::max());
}

bool OrderListView::measureNext(int lastRow, int contentY) {
    if (measuredWidth_ < 0 || measured_ >= heights_.size())
        return false;
    rebuildTops();
    // Every row above measured_ stands where it stays, so its top is known.
    int top = cardsTop() + tops_[measured_];
    bool changed = false;
    for (; measured_ < heights_.size() && measured_ <= lastRow && top <= contentY; ++measured_) {
        const int height = measureAndLearn(measured_);
        changed = changed || height != heights_[measured_];
        heights_[measured_] = height;
        top += height + kGap;
    }
    if (changed)
        topsStale_ = true;
    return changed;
}

bool OrderListView::measureInView() {
    return measureThrough(verticalOffset() + viewport()->height());
}

quint32 OrderListView::shapeOf(int row) const {
    return OrderCardDelegate::shapeOf(orders_->orderAt(row), orders_->isProcessing(row));
}

int OrderListView::guess(int row) const {
    return shapeHeights_.value(shapeOf(row), lastHeight_);
}

int OrderListView::measureAndLearn(int row) {
    const int height = measure(row);
    shapeHeights_.insert(shapeOf(row), height);
    lastHeight_ = height;
    return height;
}

void OrderListView::scheduleBatch() {
    if (batchQueued_ || measuredWidth_ < 0 || measured_ >= heights_.size())
        return;
    batchQueued_ = true;
    QMetaObject::invokeMethod(this, &OrderListView::measureBatch, Qt::QueuedConnection);
}

void OrderListView::measureBatch() {
    batchQueued_ = false;
    ensureMeasured();
    if (measuredWidth_ < 0 || measured_ >= heights_.size())
        return;
    constexpr int kBatch = 100;
    const int first = measured_;
    const int offset = verticalOffset();
    if (measureRowsThrough(first + kBatch - 1)) {
        // Rows below the view: the cards drawn stay where they are; the scroll range and the
        // footer follow. Only a view that has grown since it was drawn shows any of them.
        const bool shown = rowTop(first) <= offset + viewport()->height();
        updateGeometries();
        if (shown)
            viewport()->update();
    }
    scheduleBatch();
}

void OrderListView::ensureMeasured() const {
    if (remeasure_ && isVisible())
        const_cast<OrderListView*>(this)->remeasure();
}

void OrderListView::remeasure() {
    measureAll();
    updateGeometries();
    viewport()->update();
}

void OrderListView::rebuildTops() const {
    if (!topsStale_)
        return;
    tops_.resize(heights_.size());
    int y = 0;
    for (qsizetype i = 0; i < heights_.size(); ++i) {
        tops_[i] = y;
        y += heights_[i] + kGap;
    }
    topsStale_ = false;
}

int OrderListView::cardsHeight() const {
    if (heights_.isEmpty())
        return 0;
    rebuildTops();
    return tops_.last() + heights_.last();
}

// The header's height and the gap under it; nothing when it shows nothing.
int OrderListView::headerPart() const {
    if (!header_ || header_->isHidden())
        return 0;
    const int width = viewport()->width() - 2 * kSide;
    int height = header_->hasHeightForWidth() ? header_->heightForWidth(width) : header_->sizeHint().height();
    if (height <= 0)
        return 0; // all its rows hidden
    if (headerFills_ && heights_.isEmpty()) {
        // All the height the rest of the column leaves.
        const int footer = footer_ && !footer_->isHidden() ? kGap + footer_->sizeHint().height() : 0;
        height = std::max(height, viewport()->height() - kTop - kGap - footer - kTail);
    }
    return height + kGap;
}

int OrderListView::cardsTop() const {
    return kTop + headerPart();
}

int OrderListView::contentHeight() const {
    const int footer = footer_ && !footer_->isHidden() ? kGap + footer_->sizeHint().height() : 0;
    return cardsTop() + cardsHeight() + footer + kTail;
}

int OrderListView::rowTop(int row) const {
    rebuildTops();
    return cardsTop() + tops_[row];
}

// The row whose card reaches below contentY (the first one from there down), or the row count.
int OrderListView::rowAtY(int contentY) const {
    rebuildTops();
    const int y = contentY - cardsTop();
    // The first row whose bottom lies below y.
    int low = 0, high = int(heights_.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (tops_[mid] + heights_[mid] <= y)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// --- geometry ---

int OrderListView::verticalOffset() const {
    return verticalScrollBar()->value();
}

QRect OrderListView::visualRect(const QModelIndex& index) const {
    ensureMeasured();
    if (!index.isValid() || index.row() >= heights_.size())
        return {};
    return {kSide, rowTop(index.row()) - verticalOffset(), viewport()->width() - 2 * kSide,
            heights_[index.row()]};
}

QModelIndex OrderListView::indexAt(const QPoint& point) const {
    if (!model())
        return {};
    ensureMeasured();
    const int row = rowAtY(point.y() + verticalOffset());
    if (row >= heights_.size())
        return {};
    const QModelIndex index = model()->index(row, 0);
    return visualRect(index).contains(point) ? index : QModelIndex();
}

void OrderListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The row and those above it stand where they stay before the view goes there.
    if (index.isValid() && measureRowsThrough(index.row()))
        updateGeometries();
    const QRect rect = visualRect(index);
    if (rect.isNull())
        return;
    QScrollBar* bar = verticalScrollBar();
    const int top = rect.top() + verticalOffset();
    if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < 0))
        bar->setValue(top - kGap);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && rect.bottom() > viewport()->height()))
        bar->setValue(top + rect.height() + kGap - viewport()->height());
    else if (hint == PositionAtCenter)
        bar->setValue(top - (viewport()->height() - rect.height()) / 2);
}

QModelIndex OrderListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    ensureMeasured();
    const int rows = int(heights_.size());
    if (rows == 0)
        return {};
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    int row = current;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        row = current < 0 ? 0 : std::max(0, current - 1);
        break;
    case MoveDown:
    case MoveNext:
        row = std::min(rows - 1, current + 1);
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MovePageUp:
        row = rowAtY(std::max(0, verticalOffset() - viewport()->height()) + kTop);
        break;
    case MovePageDown:
        row = rowAtY(verticalOffset() + viewport()->height());
        break;
    default:
        break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0);
}

void OrderListView::updateGeometries() {
    ensureMeasured();
    // Rows that came into view (a scroll, a taller view, rows gone above) are measured first.
    if (measureInView())
        viewport()->update();
    QAbstractItemView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(20);
    placeChildren();
}

void OrderListView::placeChildren() {
    const int width = viewport()->width() - 2 * kSide;
    const int offset = verticalOffset();
    if (header_ && !header_->isHidden()) {
        const int height = std::max(0, headerPart() - kGap);
        header_->setGeometry(kSide, kTop - offset, width, height);
    }
    if (footer_ && !footer_->isHidden()) {
        const int top = cardsTop() + cardsHeight() + kGap;
        footer_->setGeometry(kSide, top - offset, width, footer_->sizeHint().height());
    }
}

void OrderListView::scrollContentsBy(int, int) {
    if (measureInView())
        updateGeometries();
    placeChildren();
    viewport()->update();
}

void OrderListView::showEvent(QShowEvent* event) {
    QAbstractItemView::showEvent(event);
    if (remeasure_ || viewport()->width() != measuredWidth_) {
        measureAll();
        updateGeometries();
    }
    checkFilledLater();
}

void OrderListView::checkFilledLater() {
    if (fillCheckQueued_)
        return;
    fillCheckQueued_ = true;
    // After the change that asked: the holder may not publish inside a model's signal.
    QMetaObject::invokeMethod(
        this,
        [this] {
            fillCheckQueued_ = false;
            if (isVisible() && model() && verticalScrollBar()->maximum() == 0)
                emit notFilled();
        },
        Qt::QueuedConnection);
}

void OrderListView::noteMoved(int y) {
    if (!viewport()->underMouse())
        return; // nothing moved under the pointer
    const std::chrono::milliseconds now = clock_();
    if (!moved_ || now - movedAt_ >= kSettleAfterMove)
        movedFromY_ = y;
    else
        movedFromY_ = std::min(movedFromY_, y);
    movedAt_ = now;
    moved_ = true;
}

bool OrderListView::settling(QPoint viewportPos) const {
    return moved_ && clock_() - movedAt_ < kSettleAfterMove && viewportPos.y() >= movedFromY_;
}

void OrderListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // About two screens of card pictures: the cards in view, and those met scrolling back and forth.
    const qreal ratio = viewport()->devicePixelRatio();
    delegate_->setPictureBudget(qMax<qsizetype>(
        1024, qsizetype(2 * viewport()->width() * viewport()->height() * ratio * ratio * 4 / 1024)));
    if (viewport()->width() != measuredWidth_ && isVisible())
        measureAll();
    updateGeometries();
    checkFilledLater();
}

// --- the model's changes ---

void OrderListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    ensureMeasured();
    // Rows that arrive at or above the row at the top of the view push it down, unless the vendor
    // has scrolled the first card's top out of view. Until then a new order shows where the vendor
    // looks (a narrow window's counters may be scrolled away), wherever the pointer rests: a press
    // just after the cards moved under it does nothing.
    const int offset = verticalOffset();
    const int topRow = rowAtY(offset);
    const bool keepStill = !heights_.isEmpty() && rowTop(0) < offset && start <= topRow;
    // The pointer's and the keyboard's rows move with their orders.
    const int count = end - start + 1;
    for (Hot* hot : {&hovered_, &pressed_})
        if (hot->row >= start)
            hot->row += count;
    heights_.insert(start, count, 0);
    topsStale_ = true;
    if (measuredWidth_ >= 0) {
        // Rows among the measured ones, or above the view that stays still, are measured now;
        // rows below the measured ones start at a guess.
        const bool now = start < measured_ || (keepStill && start <= measured_);
        if (now) {
            for (int row = start; row <= end; ++row) {
                heights_[row] = measureAndLearn(row);
            }
            measured_ += count;
        } else {
            if (measured_ == start && shapeHeights_.isEmpty()) // a card to guess the others by
                measureRowsThrough(start);
            for (int row = std::max(start, measured_); row <= end; ++row)
                heights_[row] = guess(row);
        }
    }
    int added = 0;
    for (int row = start; row <= end; ++row)
        added += heights_[row] + kGap;
    // An order listed again may have changed while it was away.
    for (int row = start; row <= end; ++row)
        delegate_->forgetCard(orders_->orderAt(row).id);
    updateGeometries();
    if (keepStill)
        verticalScrollBar()->setValue(offset + added);
    else
        noteMoved(rowTop(start) - verticalOffset());
    followSpinners();
    viewport()->update();
    checkFilledLater();
}

void OrderListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    ensureMeasured();
    removing_ = 0;
    for (int row = start; row <= end && row < heights_.size(); ++row)
        removing_ += heights_[row] + kGap;
    // Rows wholly above the view: the cards in view stay where they are.
    removingAbove_ = end < heights_.size() && rowTop(end) + heights_[end] <= verticalOffset();
    // The cards below the removed ones move up under the pointer.
    if (!removingAbove_ && start < heights_.size())
        noteMoved(rowTop(start) - verticalOffset());
    for (Hot* hot : {&hovered_, &pressed_})
        if (hot->row >= start && hot->row <= end)
            *hot = {};
}

void OrderListView::onRowsRemoved(const QModelIndex&, int start, int end) {
    const int offset = verticalOffset();
    heights_.remove(start, std::min<qsizetype>(end - start + 1, heights_.size() - start));
    if (start < measured_)
        measured_ -= std::min(end + 1, measured_) - start;
    topsStale_ = true;
    updateGeometries();
    if (removingAbove_)
        verticalScrollBar()->setValue(offset - removing_);
    for (Hot* hot : {&hovered_, &pressed_})
        if (hot->row > end)
            hot->row -= end - start + 1;
    followSpinners();
    viewport()->update();
    checkFilledLater();
}

void OrderListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    ensureMeasured();
    const int offset = verticalOffset();
    const int viewBottom = offset + viewport()->height();
    // An order that changed, not only its spinner: a press on its card just after is not aimed at
    // what it shows now.
    const bool content = roles.isEmpty();
    for (int row = topLeft.row(); row <= bottomRight.row() && row < heights_.size(); ++row) {
        delegate_->forgetCard(orders_->orderAt(row).id);
        if (content && rowTop(row) + heights_[row] > offset)
            noteMoved(rowTop(row) - offset);
        if (measuredWidth_ < 0)
            continue;
        if (row < measured_ && rowTop(row) > viewBottom)
            measured_ = row; // below the view: measured again on a later turn
        if (row >= measured_) {
            heights_[row] = guess(row);
            continue;
        }
        const int height = measureAndLearn(row);
        if (height != heights_[row] && row + 1 < heights_.size()) {
            topsStale_ = true;
            noteMoved(rowTop(row + 1) - verticalOffset()); // the cards below it move
        }
        heights_[row] = height;
    }
    topsStale_ = true;
    updateGeometries();
    followSpinners();
    viewport()->update();
}

void OrderListView::reset() {
    QAbstractItemView::reset();
    delegate_->forgetCards();
    hovered_ = pressed_ = {};
    measureAll();
    updateGeometries();
    followSpinners();
    noteMoved(std::numeric_limits<int>::min()); // every card may stand elsewhere now
    checkFilledLater();
}

// --- painting ---

OrderCardDelegate::RowLook OrderListView::lookOf(int row) const {
    OrderCardDelegate::RowLook look;
    if (hovered_.row == row)
        look.hovered = hovered_.part;
    if (pressed_.row == row && hovered_ == pressed_)
        look.pressed = pressed_.part;
    if (keyboardFocus_ && hasFocus() && currentIndex().isValid() && currentIndex().row() == row)
        look.focused = focusedPart_;
    look.spinnerAngle = spinnerAngle_;
    return look;
}

void OrderListView::paintEvent(QPaintEvent* event) {
    ensureMeasured();
    if (heights_.isEmpty())
        return;
    if (measureInView())
        updateGeometries();
    // The rows below the view are measured once the ones in view are drawn.
    scheduleBatch();
    QPainter painter(viewport());
    const QRect area = event->rect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.font = font();
    option.direction = layoutDirection();
    for (int row = rowAtY(verticalOffset() + area.top()); row < heights_.size(); ++row) {
        const QRect rect = visualRect(model()->index(row, 0));
        if (rect.top() > area.bottom())
            break;
        option.rect = rect;
        delegate_->paint(&painter, option, model()->index(row, 0));
    }
}

void OrderListView::updateRow(int row) {
    if (row >= 0 && row < heights_.size())
        viewport()->update(visualRect(model()->index(row, 0)).adjusted(-3, -3, 3, 3));
}

void OrderListView::followSpinners() {
    const bool any = orders_ && orders_->anyProcessing();
    if (any && !spinner_.isActive())
        spinner_.start();
    else if (!any)
        spinner_.stop();
}

void OrderListView::onSpinnerTick() {
    spinnerAngle_ = (spinnerAngle_ + 6) % 360;
    const int last = rowAtY(verticalOffset() + viewport()->height());
    for (int row = rowAtY(verticalOffset()); row <= last && row < heights_.size(); ++row)
        if (orders_->isProcessing(row))
            updateRow(row);
}

// --- pointer ---

QRect OrderListView::partRect(int row, Part part) const {
    ensureMeasured();
    if (!model() || row < 0 || row >= heights_.size())
        return {};
    if (row >= measured_ && const_cast<OrderListView*>(this)->measureRowsThrough(row))
        const_cast<OrderListView*>(this)->updateGeometries();
    const QModelIndex index = model()->index(row, 0);
    return delegate_->partRect(index, visualRect(index), font(), layoutDirection(), part);
}

QRect OrderListView::partRect(int row, const QString& part) const {
    const Part named = part == u"accept" ? Part::accept : part == u"reject" ? Part::reject : Part::card;
    return partRect(row, named);
}

OrderListView::Part OrderListView::partAt(QPoint pos, int* rowOut) const {
    const QModelIndex index = indexAt(pos);
    if (rowOut)
        *rowOut = index.isValid() ? index.row() : -1;
    if (!index.isValid())
        return Part::none;
    return delegate_->partAt(index, visualRect(index), font(), layoutDirection(), pos);
}

void OrderListView::setHovered(Hot hot) {
    if (hot == hovered_)
        return;
    const int before = hovered_.row;
    hovered_ = hot;
    updateRow(before);
    updateRow(hot.row);
    if (hot.part == Part::none)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
}

void OrderListView::mousePressEvent(QMouseEvent* event) {
    keyboardFocus_ = false;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Hot hot;
    hot.part = partAt(event->position().toPoint(), &hot.row);
    hovered_ = hot;
    if ((hot.part == Part::accept || hot.part == Part::reject) && settling(event->position().toPoint())) {
        // Aimed at the card that stood here a moment ago: the vendor sees the new one, and the
        // next press acts.
        pressed_ = {};
        pressedOrder_ = -1;
        updateRow(hot.row);
        event->accept();
        return;
    }
    pressed_ = hot;
    pressedOrder_ = hot.row >= 0 ? orders_->orderAt(hot.row).id : -1;
    if (hot.row >= 0) {
        setFocus(Qt::MouseFocusReason);
        selectionModel()->setCurrentIndex(model()->index(hot.row, 0), QItemSelectionModel::NoUpdate);
        focusedPart_ = Part::card;
    }
    updateRow(hot.row);
    event->accept();
}

void OrderListView::mouseMoveEvent(QMouseEvent* event) {
    Hot hot;
    hot.part = partAt(event->position().toPoint(), &hot.row);
    setHovered(hot);
    event->accept();
}

void OrderListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    Hot hot;
    hot.part = partAt(event->position().toPoint(), &hot.row);
    const Hot pressed = pressed_;
    pressed_ = {};
    updateRow(pressed.row);
    setHovered(hot);
    // A tap is a press and a release on the same part of the same order.
    if (hot.row >= 0 && hot == pressed && orders_->orderAt(hot.row).id == pressedOrder_)
        activate(hot.row, hot.part);
    event->accept();
}

void OrderListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click belongs to the click that already acted: a control acts
    // once, on the order it was aimed at, even when another card has moved under the pointer.
    keyboardFocus_ = false;
    pressed_ = {};
    pressedOrder_ = -1;
    event->accept();
}

bool OrderListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        setHovered({});
    return QAbstractItemView::viewportEvent(event);
}

void OrderListView::activate(int row, Part part) {
    const qint64 id = orders_->orderAt(row).id;
    switch (part) {
    case Part::card:
        emit opened(id);
        break;
    case Part::accept:
        emit decided(id, true);
        break;
    case Part::reject:
        emit decided(id, false);
        break;
    case Part::none:
        break;
    }
}

// --- keyboard ---

void OrderListView::focusInEvent(QFocusEvent* event) {
    QAbstractItemView::focusInEvent(event);
    const bool byKey = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (!byKey)
        return;
    keyboardFocus_ = true;
    if (!heights_.isEmpty() && !currentIndex().isValid()) {
        const int row = std::min<int>(rowAtY(verticalOffset()), int(heights_.size()) - 1);
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    focusedPart_ = Part::card;
    if (event->reason() == Qt::BacktabFocusReason && currentIndex().isValid())
        focusedPart_ = delegate_->parts(currentIndex()).last();
    updateRow(currentIndex().row());
}

void OrderListView::focusOutEvent(QFocusEvent* event) {
    QAbstractItemView::focusOutEvent(event);
    updateRow(currentIndex().row());
}

bool OrderListView::focusNextPrevChild(bool next) {
    // Tab walks the current card's parts (the card, reject, accept), then leaves the list.
    if (hasFocus() && currentIndex().isValid()) {
        const QList<Part> parts = delegate_->parts(currentIndex());
        const qsizetype at = parts.indexOf(focusedPart_);
        const qsizetype to = at + (next ? 1 : -1);
        if (at >= 0 && to >= 0 && to < parts.size()) {
            focusedPart_ = parts[to];
            keyboardFocus_ = true;
            updateRow(currentIndex().row());
            return true;
        }
    }
    return QAbstractItemView::focusNextPrevChild(next);
}

void OrderListView::keyPressEvent(QKeyEvent* event) {
    keyboardFocus_ = true;
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current.isValid()) {
            if (!delegate_->parts(current).contains(focusedPart_))
                focusedPart_ = Part::card;
            activate(current.row(), focusedPart_);
        }
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (current.isValid()) {
            // Along the card's parts in the reading direction.
            const bool forward = (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
            const QList<Part> parts = delegate_->parts(current);
            const qsizetype to = parts.indexOf(focusedPart_) + (forward ? 1 : -1);
            if (to >= 0 && to < parts.size())
                focusedPart_ = parts[to];
            updateRow(current.row());
        }
        event->accept();
        return;
    default:
        break;
    }
    const int before = current.isValid() ? current.row() : -1;
    QAbstractItemView::keyPressEvent(event);
    if (currentIndex().isValid() && currentIndex().row() != before) {
        // The view does not scroll by itself (no auto-scroll while the pointer drags): the card
        // the keyboard goes to is brought into view here.
        scrollTo(currentIndex());
        focusedPart_ = Part::card;
        updateRow(before);
        updateRow(currentIndex().row());
    }
}

void OrderListView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
        // The cards' texts, fonts or colours may have changed, and with them their heights: measure
        // and draw them anew.
        delegate_->forgetCards();
        remeasure_ = true;
        if (!remeasureQueued_) {
            remeasureQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    remeasureQueued_ = false;
                    ensureMeasured();
                },
                Qt::QueuedConnection);
        }
        viewport()->update();
        break;
    default:
        break;
    }
}

bool OrderListView::eventFilter(QObject* watched, QEvent* event) {
    // The header or the footer changed its size or showed or hid: the cards move with it.
    if ((watched == header_ || watched == footer_) &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show ||
         event->type() == QEvent::Hide)) {
        updateGeometries();
        viewport()->update();
    }
    return QAbstractItemView::eventFilter(watched, event);
}

} // namespace orvane
