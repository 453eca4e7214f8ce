/*
 * Lays the food cards out in centred rows of equal width under two header widgets that float over
 * the viewport, or shows a single body widget in place of the cards. relayout is the hub: it sizes
 * the cards (the first one measured, the others guessed and then measured when they come into view
 * or in queued batches), places them in rects_, sets the scroll range and positions the overlays.
 * The floating header slides away as the content scrolls down and comes back as it scrolls up, and
 * the pinned header rides just under it. Clicks, keys and accessibility actions all end in choose,
 * which emits chosen.
 */
#include "presentation/screens/food_menu/food_grid_view.h"

#include "presentation/screens/food_menu/food_card_delegate.h"
#include "presentation/screens/food_menu/food_grid_accessible.h"
#include "presentation/screens/food_menu/food_list_model.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <tuple>

namespace orvane {

namespace {

constexpr int kGridMargin = 16;
constexpr int kGridTop = 8;
constexpr int kGridBottom = 24;
constexpr int kCardGap = 8; // between cards, both ways
constexpr int kMaxCardWidth = 400;
constexpr int kNarrowInset = 48;
constexpr int kWheelStep = 20;

// An empty role list means any role may have changed, so it never counts as pictures only.
bool onlyPictures(const QList<int>& roles) {
    return !roles.isEmpty() && std::all_of(roles.cbegin(), roles.cend(), [](int role) {
        return role == FoodListModel::PicturePhaseRole || role == FoodListModel::PictureRole;
    });
}

} // namespace

// Above 400 a card is 400 wide, and rows may hold several; at 400 or below it is the room less 48,
// so it stands alone. For example, 808 of room gives two cards of 400 with the gap of 8 between
// them, and 400 gives a single card of 352.
int FoodGridView::cardWidth(int available) {
    return available > kMaxCardWidth ? kMaxCardWidth : std::max(0, available - kNarrowInset);
}

FoodGridView::FoodGridView(QWidget* parent)
    : QAbstractItemView(parent)
    , bar_(new QScrollBar(Qt::Vertical, this)) {
    installFoodGridAccessible();
    setFrameShape(QFrame::NoFrame);
    // The view's own bar would run beside the headers; the one it shows runs beside the cards.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Offsets are counted in pixels, which is what verticalOffset and the card rectangles are
    // added to.
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    // Without tracking, move events come only while a button is held, and hovering would not tint
    // the cards.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    bar_->setObjectName(QStringLiteral("foodCardsScrollBar"));
    bar_->hide();
    QScrollBar* inner = verticalScrollBar();
    // The inner bar holds the real offset and bar_ mirrors it both ways; the loop stops because
    // setValue with an unchanged value emits nothing.
    connect(inner, &QScrollBar::rangeChanged, bar_, &QScrollBar::setRange);
    connect(inner, &QScrollBar::valueChanged, bar_, &QScrollBar::setValue);
    connect(bar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
}

void FoodGridView::setHeaders(QWidget* floating, QWidget* pinned) {
    for (QWidget* header : {floating, pinned}) {
        if (!header)
            continue;
        // As children of the viewport, the headers lie over the cards instead of taking room
        // beside them.
        header->setParent(viewport());
        // The cards scroll under the headers.
        header->setAutoFillBackground(true);
        // The filter catches the headers' layout requests, so a header that changes its size lays
        // the view out again.
        header->installEventFilter(this);
        header->show();
    }
    floating_ = floating;
    pinned_ = pinned;
    // A new floating header starts fully shown.
    floatingShown_ = floatingHeight();
    relayout();
}

void FoodGridView::setBody(QWidget* body) {
    if (body_) {
        body_->hide();
        // Deleting a widget, hidden or not, draws the viewport again: the body that goes is kept
        // hidden until the next one goes, and deleted then, in a turn that draws anyway, so that
        // the cards that replace it are drawn once. It may be what called (its retry button), so
        // it is never the one deleted here.
        delete retired_;
        retired_ = body_;
    }
    body_ = body;
    if (body) {
        body->setParent(viewport());
        body->show();
    }
    // The cards under the mouse have changed, so the hover and its pointing cursor are dropped.
    setHovered({});
    relayout();
}

namespace {

// The height a layout would give the header: its hint within its own limits.
int headerHeight(const QWidget* header) {
    // Clamped as a layout would: a hint of 20 with a minimum of 32 gives 32.
    return header ? header->sizeHint()
                        .expandedTo(header->minimumSize())
                        .boundedTo(header->maximumSize())
                        .height()
                  : 0;
}

} // namespace

int FoodGridView::floatingHeight() const {
    return headerHeight(floating_);
}

int FoodGridView::pinnedHeight() const {
    return headerHeight(pinned_);
}

int FoodGridView::leadHeight() const {
    return floatingHeight() + pinnedHeight();
}

int FoodGridView::verticalOffset() const {
    return verticalScrollBar()->value();
}

// floatingShown_ is how much of the floating header still shows. With a floating header of 40
// showing 15 and a pinned one of 30, the open area begins 45 down.
QRect FoodGridView::openArea() const {
    const int top = floatingShown_ + pinnedHeight();
    return QRect(0, top, viewport()->width(), std::max(0, viewport()->height() - top));
}

// Only the left edge and the width are used. The bar's width is taken off only when the content
// scrolls; in right-to-left it sits on the left, so the grid starts past it.
QRect FoodGridView::gridArea(bool scrollable) const {
    const int width = viewport()->width();
    if (!scrollable)
        return QRect(0, 0, width, 0);
    const int bar = bar_->sizeHint().width();
    return QRect(layoutDirection() == Qt::RightToLeft ? bar : 0, 0, std::max(0, width - bar), 0);
}

int FoodGridView::bodyHeight(int width) const {
    // The body fills at least the room under the headers, and grows to what its layout needs at
    // the width, which then scrolls.
    const int room = std::max(0, viewport()->height() - leadHeight());
    const int needed = body_->layout() && body_->layout()->hasHeightForWidth()
                           ? body_->layout()->totalHeightForWidth(width)
                           : body_->minimumSizeHint().height();
    return std::max(room, needed);
}

int FoodGridView::measure(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The delegate derives the height from the width alone, so the rectangle's height is left at
    // 0.
    option.rect = QRect(0, 0, cardWidth_, 0);
    return itemDelegate()->sizeHint(option, model()->index(row, 0, rootIndex())).height();
}

int FoodGridView::guess(int row) const {
    // Without the card delegate, nameLine_ stays -1 and every card is guessed as high as the
    // first; with it, each card is sized but with the first card's name line.
    if (nameLine_ < 0)
        return heights_.at(0);
    return FoodCardDelegate::heightWithNameLine(model()->index(row, 0, rootIndex()), cardWidth_, nameLine_);
}

int FoodGridView::layCards(int width) {
    const int rows = model() && itemDelegate() ? model()->rowCount(rootIndex()) : 0;
    cardWidth_ = cardWidth(width - 2 * kGridMargin);
    // Heights are worked out afresh only when the card width or the row count changed; the model's
    // handlers set heightsWidth_ to -1 to force it.
    if (heightsWidth_ != cardWidth_ || heights_.size() != rows) {
        heights_.resize(rows);
        measured_.fill(false, rows);
        unmeasured_ = rows;
        heightsWidth_ = cardWidth_;
        nameLine_ = -1;
        if (rows > 0) {
            const QModelIndex first = model()->index(0, 0, rootIndex());
            if (qobject_cast<const FoodCardDelegate*>(itemDelegate()))
                nameLine_ = FoodCardDelegate::nameLineHeight(first, cardWidth_);
            // The first card is always measured, as guess falls back on its height.
            heights_[0] = measure(0);
            measured_[0] = true;
            --unmeasured_;
        }
        // The others are guessed until they come near the view or their batch measures them.
        for (int row = 1; row < rows; ++row)
            heights_[row] = guess(row);
    }
    // Cards are wrapped greedily into rows; with 808 of room and cards of 400, two fit (400 + 8 +
    // 400 = 808), and the third starts a new row.
    rects_.resize(rows);
    const int inner = std::max(0, width - 2 * kGridMargin);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = kGridTop;
    int rowStart = 0;
    int rowWidth = 0;
    int rowHeight = 0;
    // Places the row gathered so far, centred in the width.
    const auto flush = [&](int end) {
        // A row is centred: with 500 of room and one card of 400, it starts 50 in.
        int x = std::max(0, (inner - rowWidth) / 2);
        for (int row = rowStart; row < end; ++row) {
            // In right-to-left the row is mirrored within the margins, so its first card sits on
            // the right.
            const int left = rtl ? kGridMargin + inner - x - cardWidth_ : kGridMargin + x;
            rects_[row] = QRect(left, y, cardWidth_, heights_.at(row));
            x += cardWidth_ + kCardGap;
        }
        rowStart = end;
        rowWidth = 0;
    };
    for (int row = 0; row < rows; ++row) {
        if (row > rowStart && rowWidth + kCardGap + cardWidth_ > inner) {
            flush(row);
            y += rowHeight + kCardGap;
            rowHeight = 0;
        }
        rowWidth += (row > rowStart ? kCardGap : 0) + cardWidth_;
        rowHeight = std::max(rowHeight, heights_.at(row));
    }
    flush(rows);
    // Each row is as high as its tallest card; the grid height adds the top and bottom margins.
    return y + rowHeight + kGridBottom;
}

void FoodGridView::relayout(Repaint repaint) {
    // Setting the range and showing the bar can resize the viewport or scroll, which would call
    // back here; the flag stops that.
    if (layingOut_)
        return;
    layingOut_ = true;
    const auto placed = [this] {
        return std::tuple(rects_, contentHeight_, gridLeft_, floatingShown_, bar_->isVisible(),
                          verticalScrollBar()->maximum());
    };
    // For ifMoved, the placement is kept so that the viewport is drawn again only if something
    // moved.
    const auto before = repaint == Repaint::ifMoved ? placed() : decltype(placed()){};
    const int viewHeight = viewport()->height();
    const int lead = leadHeight();
    const auto contentFor = [&](bool scrollable) {
        const int width = gridArea(scrollable).width();
        if (body_)
            return lead + bodyHeight(width);
        int grid = layCards(width);
        // Measuring the cards in view can change their heights and so which cards are in view; up
        // to four passes let it settle.
        for (int pass = 0; pass < 4 && measureAround(); ++pass)
            grid = layCards(width);
        return lead + grid;
    };
    // As a scroll area does: the bar takes its room only when the content needs it.
    bool scrollable = false;
    // Laid out without the bar first; only content taller than the view brings the bar, and it is
    // laid out again at the narrower width.
    int content = contentFor(false);
    if (content > viewHeight) {
        scrollable = true;
        content = contentFor(true);
    }
    gridLeft_ = gridArea(scrollable).left();
    contentHeight_ = content;
    QScrollBar* inner = verticalScrollBar();
    inner->setSingleStep(kWheelStep);
    inner->setPageStep(viewHeight);
    // Content 1200 high in a view 500 high scrolls from 0 to 700.
    inner->setRange(0, std::max(0, content - viewHeight));
    bar_->setSingleStep(kWheelStep);
    bar_->setPageStep(viewHeight);
    bar_->setVisible(scrollable);
    // The floating header can never be more hidden than the content above it is scrolled: with a
    // header of 40 at offset 10, at least 30 shows.
    floatingShown_ =
        std::clamp(floatingShown_, std::max(0, floatingHeight() - inner->value()), floatingHeight());
    // The baseline scrollContentsBy measures the next move from.
    lastOffset_ = inner->value();
    placeOverlays();
    if (repaint == Repaint::always || placed() != before)
        viewport()->update();
    layingOut_ = false;
}

bool FoodGridView::remeasure(int row) {
    // Called only for rows not yet measured, so each row is counted off once; it returns whether
    // the guess was wrong.
    const int height = measure(row);
    measured_[row] = true;
    --unmeasured_;
    if (height == heights_.at(row))
        return false;
    heights_[row] = height;
    return true;
}

void FoodGridView::scheduleBatch() {
    // One queued batch at a time, and none while the body shows or once all are measured.
    if (unmeasured_ == 0 || batchPending_ || body_)
        return;
    batchPending_ = true;
    QMetaObject::invokeMethod(this, &FoodGridView::measureBatch, Qt::QueuedConnection);
}

bool FoodGridView::measureAround() {
    if (unmeasured_ == 0)
        return false;
    // The cards in view; the rest keep their guesses until they come into view or their batch
    // measures them.
    const int top = verticalOffset() - leadHeight();
    const int bottom = top + viewport()->height();
    bool changed = false;
    for (int row = 0; row < rects_.size(); ++row) {
        const QRect& rect = rects_.at(row);
        // The rows are ordered by top, so nothing after a card below the view can be in it.
        if (rect.top() > bottom)
            break;
        if (!measured_.at(row) && rect.bottom() >= top)
            changed = remeasure(row) || changed;
    }
    return changed;
}

void FoodGridView::measureBatch() {
    batchPending_ = false;
    if (body_ || heights_.isEmpty())
        return;
    // At most 100 measures a turn keeps each turn short; the next batch is queued until every card
    // is measured.
    constexpr int kBatch = 100;
    int done = 0;
    bool changed = false;
    for (int row = 0; row < heights_.size() && done < kBatch; ++row) {
        if (!measured_.at(row)) {
            changed = remeasure(row) || changed;
            ++done;
        }
    }
    // A card measured as guessed moves nothing: nothing to lay out or draw again.
    if (changed)
        relayout();
    scheduleBatch();
}

void FoodGridView::placeOverlays() {
    const int width = viewport()->width();
    const int offset = verticalOffset();
    const int floating = floatingHeight();
    const int pinned = pinnedHeight();
    if (body_) {
        const QRect area = gridArea(bar_->isVisible());
        // The body scrolls with the content below both headers, and is lowered so that the headers
        // cover it.
        body_->setGeometry(area.left(), floating + pinned - offset, area.width(),
                           contentHeight_ - floating - pinned);
        body_->lower();
    }
    if (floating_) {
        // At 0 shown the floating header sits wholly above the viewport; at its full height it
        // sits at the top.
        floating_->setGeometry(0, floatingShown_ - floating, width, floating);
        floating_->raise();
    }
    if (pinned_) {
        pinned_->setGeometry(0, floatingShown_, width, pinned);
        pinned_->raise();
    }
    const int top = floatingShown_ + pinned;
    const int barWidth = bar_->sizeHint().width();
    // The visible bar runs from the bottom of the headers down, on the left in right-to-left.
    bar_->setGeometry(layoutDirection() == Qt::RightToLeft ? 0 : this->width() - barWidth, top, barWidth,
                      std::max(0, height() - top));
    bar_->raise();
}

// Nothing is scrolled by copying pixels: overlays are placed again and the viewport is drawn anew.
void FoodGridView::scrollContentsBy(int, int) {
    const int offset = verticalOffset();
    const int floating = floatingHeight();
    // Down hides the floating bar as far as the content moved; up brings it back as far.
    floatingShown_ = std::clamp(floatingShown_ - (offset - lastOffset_), 0, floating);
    floatingShown_ = std::max(floatingShown_, floating - offset);
    lastOffset_ = offset;
    // Cards that come into view may have only guessed heights; if measuring them changes any, the
    // whole grid is laid out again, which also places the overlays.
    if (unmeasured_ > 0 && !layingOut_ && measureAround()) {
        relayout();
        return;
    }
    placeOverlays();
    viewport()->update();
}

QRect FoodGridView::visualRect(const QModelIndex& index) const {
    if (body_ || !index.isValid() || index.row() >= rects_.size())
        return {};
    // From grid to viewport coordinates: across by the bar's room, down by the headers, up by the
    // offset.
    return rects_.at(index.row()).translated(gridLeft_, leadHeight() - verticalOffset());
}

QModelIndex FoodGridView::indexAt(const QPoint& point) const {
    // A point under the headers hits no card, even one lying beneath them.
    if (body_ || !model() || !openArea().contains(point))
        return {};
    for (int row = 0; row < rects_.size(); ++row)
        if (visualRect(model()->index(row, 0, rootIndex())).contains(point))
            return model()->index(row, 0, rootIndex());
    return {};
}

void FoodGridView::scrollTo(const QModelIndex& index, ScrollHint) {
    const QRect card = visualRect(index);
    // A null rectangle means no card for the index (a body shows, or the row is out of range); the
    // scroll hint is not used.
    if (card.isNull())
        return;
    QScrollBar* inner = verticalScrollBar();
    const QRect open = openArea();
    if (card.top() < open.top()) {
        // Scrolling up brings the floating bar back with it: the card must clear both headers.
        inner->setValue(inner->value() - (leadHeight() - card.top()));
    } else if (card.bottom() > open.bottom()) {
        // The smaller of the two moves, so a card taller than the open area shows its top rather
        // than its bottom.
        const int down = std::min(card.bottom() - open.bottom(), card.top() - open.top());
        inner->setValue(inner->value() + std::max(0, down));
        // The floating bar went away as the content moved: the card may now clear less of the view.
        const QRect moved = visualRect(index);
        if (moved.bottom() > openArea().bottom())
            inner->setValue(inner->value() + std::min(moved.bottom() - openArea().bottom(),
                                                      std::max(0, moved.top() - openArea().top())));
    }
}

QModelIndex FoodGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    if (!model() || body_ || rects_.isEmpty())
        return {};
    const int last = int(rects_.size()) - 1;
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // Every result is clamped to the first or last card, so moving past an end stays there.
    const auto at = [this](int r) {
        return model()->index(std::clamp(r, 0, int(rects_.size()) - 1), 0, rootIndex());
    };
    // With no current card, any key starts at the first.
    if (row < 0)
        return at(0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The card of another line nearest to the current one's middle, lines of cards being dir away.
    const auto nearestIn = [&](int targetY) {
        int best = row;
        int bestScore = INT_MAX;
        for (int r = 0; r <= last; ++r) {
            const QRect& rect = rects_.at(r);
            // Distance between lines weighs four times the distance across: 10 rows of pixels away
            // scores like 40 across.
            const int score = std::abs(rect.top() - targetY) * 4 +
                              std::abs(rect.center().x() - rects_.at(row).center().x());
            if (r != row && score < bestScore) {
                best = r;
                bestScore = score;
            }
        }
        return best;
    };
    const auto lineAfter = [&](int step) {
        // The next line's top, up or down.
        const int top = rects_.at(row).top();
        int target = -1;
        for (int r = step > 0 ? row + 1 : row - 1; r >= 0 && r <= last; r += step) {
            // Cards of one line share a top, as the layout gives a whole row one y, so the next
            // line starts where the top changes.
            if (rects_.at(r).top() != top) {
                target = r;
                break;
            }
        }
        // With no line that way, the cursor stays on its card.
        return target < 0 ? row : nearestIn(rects_.at(target).top());
    };
    switch (action) {
    case MoveNext:
        return at(row + 1);
    case MovePrevious:
        return at(row - 1);
    case MoveRight:
        return at(rtl ? row - 1 : row + 1);
    case MoveLeft:
        return at(rtl ? row + 1 : row - 1);
    case MoveDown:
        return at(lineAfter(1));
    case MoveUp:
        return at(lineAfter(-1));
    case MoveHome:
        return at(0);
    case MoveEnd:
        return at(last);
    case MovePageDown:
    case MovePageUp: {
        const int step = action == MovePageDown ? 1 : -1;
        // The card whose top is nearest one open area's height away, up or down.
        const int target = rects_.at(row).top() + step * openArea().height();
        int best = row;
        for (int r = 0; r <= last; ++r)
            if (std::abs(rects_.at(r).top() - target) < std::abs(rects_.at(best).top() - target))
                best = r;
        return at(best);
    }
    }
    return current;
}

void FoodGridView::updateGeometries() {
    // The item view's own delayed layout after a reset finds everything where the reset put it.
    relayout(Repaint::ifMoved);
    QAbstractItemView::updateGeometries();
}

void FoodGridView::reset() {
    // Everything kept by row is dropped, including hover and press, and heightsWidth_ of -1 makes
    // layCards measure anew.
    QAbstractItemView::reset();
    heights_.clear();
    measured_.clear();
    unmeasured_ = 0;
    heightsWidth_ = -1;
    hovered_ = QPersistentModelIndex();
    pressed_ = QPersistentModelIndex();
    relayout();
    // The item view's own layout after a reset, done now rather than on a later turn, where its
    // repaint would draw the same cards a second time.
    executeDelayedItemsLayout();
    if (QAccessible::isActive()) {
        // Tells screen readers the cards have changed, so the grid's kept card interfaces are
        // asked for again.
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void FoodGridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // Only picture changes skip the layout; any other change may alter a card's height, so every
    // card is sized afresh.
    if (onlyPictures(roles))
        return; // a picture fills its box: nothing moves
    heightsWidth_ = -1;
    relayout();
}

void FoodGridView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    heightsWidth_ = -1;
    relayout();
}

void FoodGridView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // The rows are still in the model here, so the layout waits for the delayed pass that runs
    // after their removal.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    heightsWidth_ = -1;
    scheduleDelayedItemsLayout();
}

void FoodGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // Both cards are drawn again for the focus ring to move.
    viewport()->update(visualRect(previous));
    viewport()->update(visualRect(current));
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // The child number is the row, matching the grid interface's child numbering.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}

QStyleOptionViewItem FoodGridView::optionFor(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The base option's focus, hover and sunken states describe the view as a whole; each card's
    // come from this view's own hover, press and keyboard focus.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken);
    if (index == hovered_)
        option.state |= QStyle::State_MouseOver;
    if (index == pressed_)
        option.state |= QStyle::State_Sunken;
    // The focus ring shows only when the focus came by keyboard.
    if (keyboardFocus_ && hasFocus() && index == currentIndex())
        option.state |= QStyle::State_HasFocus;
    option.direction = layoutDirection();
    option.rect = visualRect(index);
    return option;
}

void FoodGridView::paintEvent(QPaintEvent* event) {
    if (body_ || !model())
        return;
    QPainter painter(viewport());
    auto* foods = qobject_cast<FoodListModel*>(model());
    const int bottom = viewport()->height();
    for (int row = 0; row < rects_.size(); ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        const QRect rect = visualRect(index);
        // Rows run top to bottom, so the first card below the viewport ends the drawing.
        if (rect.top() > bottom)
            break;
        if (!event->rect().intersects(rect))
            continue;
        // A picture is fetched when its card first shows.
        if (foods)
            foods->requestPicture(row);
        itemDelegate()->paint(&painter, optionFor(index), index);
    }
    // The cards out of view are measured once the ones in view are drawn.
    scheduleBatch();
}

void FoodGridView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    relayout();
}

bool FoodGridView::viewportEvent(QEvent* event) {
    // Leaving the viewport drops the hover tint and cursor.
    if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
        setHovered({});
    return QAbstractItemView::viewportEvent(event);
}

void FoodGridView::setHovered(const QModelIndex& index) {
    // Both the card losing hover and the one gaining it are drawn again.
    if (QModelIndex(hovered_) == index)
        return;
    viewport()->update(visualRect(hovered_));
    hovered_ = index;
    viewport()->update(visualRect(index));
    if (index.isValid())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void FoodGridView::mousePressEvent(QMouseEvent* event) {
    // A mouse press hides the keyboard focus ring until the next key.
    keyboardFocus_ = false;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        pressed_ = index;
        viewport()->update(visualRect(index));
    }
    QAbstractItemView::mousePressEvent(event);
}

void FoodGridView::mouseMoveEvent(QMouseEvent* event) {
    setHovered(indexAt(event->position().toPoint()));
    QAbstractItemView::mouseMoveEvent(event);
}

void FoodGridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex was = pressed_;
    pressed_ = QPersistentModelIndex();
    viewport()->update(visualRect(was));
    QAbstractItemView::mouseReleaseEvent(event);
    // A card is chosen only if the release is over the card that was pressed; dragging off it
    // cancels.
    if (event->button() == Qt::LeftButton && was.isValid() && indexAt(event->position().toPoint()) == was)
        choose(was);
}

void FoodGridView::keyPressEvent(QKeyEvent* event) {
    // Any key brings the focus ring back.
    keyboardFocus_ = true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Return, Enter and Space choose the current card, as a tap would; with no current card
        // they go to the base view.
        if (currentIndex().isValid()) {
            choose(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
    viewport()->update(visualRect(currentIndex()));
}

void FoodGridView::focusInEvent(QFocusEvent* event) {
    // Only Tab or Backtab focus shows the ring; a click or a programmatic focus does not.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractItemView::focusInEvent(event);
}

void FoodGridView::choose(const QModelIndex& index) {
    // An index from another model is ignored.
    if (index.isValid() && index.model() == model())
        emit chosen(index);
}

bool FoodGridView::eventFilter(QObject* watched, QEvent* event) {
    // A header's layout request means its height may have changed, which moves the cards and the
    // bar.
    if ((watched == floating_ || watched == pinned_) && event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractItemView::eventFilter(watched, event);
}

} // namespace orvane
