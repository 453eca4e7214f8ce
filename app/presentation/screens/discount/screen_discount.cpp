/*
 * Shows the FoodCubit's discounts as fixed-size cards in a horizontally scrolling strip, with a
 * header and add button above it. When there are no discounts it shows an empty-state card, or a
 * spinner while loading. The cubit's builder binding calls build for each state, and resizeEvent
 * calls it again when the size changes. build throws away the body's contents and rebuilds them
 * from the state, saving the strip's scroll value first and restoring it on a zero-delay timer.
 * Toggling a discount and removing a food go straight to the cubit. Creating, deleting and adding
 * a food go through coroutine flows that await a dialog and act only if the screen still exists
 * and the user chose something. A listener binding turns error states that carry a message into a
 * snack bar.
 */
#include "presentation/screens/discount/screen_discount.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/discount/busy_cover.h"
#include "presentation/components/discount/discount_card.h"
#include "presentation/components/discount/discount_form_dialog.h"
#include "presentation/components/discount/food_selector.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/spinner.h>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvane {

namespace {

// The space between cards in the strip, also added to a card's width to make one arrow step.
constexpr int kCardGap = 16;
// The strip's scroll bar (8 high) and a gap run under the cards, not over their lower edge.
constexpr int kBarRoom = 12;
// Below this window width the cards shrink to a share of the window and the arrows are hidden.
constexpr int kNarrowWindow = 600;

// Runs a flow that waits on dialogs; its failures cannot reach anyone, so it has none.
QCoro::Task<> createFlow(QPointer<ScreenDiscount> self, FoodCubit* cubit) {
    // self is a QPointer, so the check after the dialog returns can tell whether the screen was
    // destroyed while the dialog was open. cubit is used only after that check passes.
    const std::optional<DiscountFormResult> result = co_await showDiscountFormDialog(
        self, AppStrings::discountCreateTitle(), AppStrings::discountAmountLabel(),
        AppStrings::discountAmountHint(), AppStrings::discountDeadlineLabel(),
        AppStrings::discountEnableImmediately(), AppStrings::discountFormSave(), AppStrings::cancel());
    // A null result means the form was cancelled or dismissed, and then nothing is created.
    if (!self || !result)
        co_return;
    Discount discount;
    // The new discount's id is the current time in milliseconds since the epoch.
    discount.id = QDateTime::currentMSecsSinceEpoch();
    discount.amount = result->amount;
    discount.deadline = result->deadline;
    discount.isActive = result->isActive;
    // The cubit call goes to kit::detach rather than being awaited here; the screen sees its
    // outcome through the cubit's state bindings.
    kit::detach(cubit->addDiscount(discount));
}

QCoro::Task<> deleteFlow(QPointer<ScreenDiscount> self, FoodCubit* cubit, qint64 discountId) {
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::discountDeleteConfirmAction();
    options.cancelLabel = AppStrings::cancel();
    options.isDestructive = true;
    const std::optional<bool> confirmed =
        co_await showConfirmationDialog(self, AppStrings::discountDeleteConfirmTitle(),
                                        AppStrings::discountDeleteConfirmDescription(), options);
    // The comparison with true also rejects an empty optional, so a dismissed dialog counts the
    // same as a cancel.
    if (!self || confirmed != true)
        co_return;
    kit::detach(cubit->deleteDiscount(discountId));
}

// candidates is taken by value, so the list lives in the coroutine frame across the suspension
// while the sheet is open.
QCoro::Task<> addFoodFlow(QPointer<ScreenDiscount> self, FoodCubit* cubit, QList<Food> candidates,
                          qint64 discountId) {
    const std::optional<Food> chosen = co_await showFoodSelectorBottomSheet(
        self, candidates, AppStrings::discountSelectFoodTitle(), AppStrings::discountSelectFoodDescription(),
        AppStrings::discountSelectFoodConfirm(), AppStrings::discountNoFoodsAvailable());
    if (!self || !chosen)
        co_return;
    kit::detach(cubit->addFoodToDiscount(chosen->id, discountId));
}

} // namespace

// Examples: a width of 500 gives 400 and 599 gives 479 (599 * 8 / 10 in integers), while 600 and
// above give 400. The max guards against a negative width.
int ScreenDiscount::cardWidthFor(int windowWidth) {
    return windowWidth < kNarrowWindow ? std::max(0, windowWidth * 8 / 10) : 400;
}

// For example, an 800-wide window with a single discount shows no arrows, since there is nothing
// to step to.
bool ScreenDiscount::showsArrows(int windowWidth, qsizetype discounts) {
    return windowWidth >= kNarrowWindow && discounts >= 2;
}

// Example with card 400 (step 416) and maximum 1000: from 100, forward gives 516, and backward
// gives -316, which is bounded to 0. The max on maximum keeps the bounds ordered when the scroll
// range is empty or negative.
int ScreenDiscount::scrollTarget(int current, int cardWidth, bool forward, int maximum) {
    const int step = cardWidth + kCardGap;
    return qBound(0, forward ? current + step : current - step, std::max(0, maximum));
}

ScreenDiscount::ScreenDiscount(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<FoodCubit>(this)) {
    setObjectName(QStringLiteral("screenDiscount"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar({.title = AppStrings::discountManagementTitle(),
                                    .back = TitleBar::Back::whenPushed,
                                    .look = TitleBar::Look::page},
                                   this));
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("discountBody"));
    // build adds to this layout and clears the body's children, so the body itself and its layout
    // survive each rebuild.
    new QVBoxLayout(body_);
    body_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body_, 1);

    // A snack bar shows only for the error status with a message that is present and not empty.
    kit::bindListener(cubit_, this, [this](const FoodState& state) {
        if (state.status == FoodStatus::error && state.errorMessage && !state.errorMessage->isEmpty())
            SnackBarHelper::showError(this, *state.errorMessage);
    });
    kit::bindBuilder(cubit_, this, [this](const FoodState& state) { build(state); });
    // The zero-delay timer starts the loads on the next event-loop turn, after construction has
    // returned. Discounts are always fetched, and foods only when none are held yet.
    QTimer::singleShot(0, this, [this] {
        kit::detach(cubit_.getAllDiscounts());
        if (cubit_.state().foods.isEmpty())
            kit::detach(cubit_.loadAllFoods()); // the food selector offers them
    });
}

// The card width, strip height and arrows all depend on the window size, so a real change of size
// rebuilds the page.
void ScreenDiscount::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->oldSize() != event->size())
        build(cubit_.state());
}

// The order matters: the strip's scroll value is read before the old widgets are cleared, and
// strip_ is nulled so that no pointer to the old strip outlives the clear.
void ScreenDiscount::build(const FoodState& state) {
    if (strip_)
        stripPosition_ = strip_->horizontalScrollBar()->value();
    strip_ = nullptr;
    kit::clearChildren(body_);
    QLayout* layout = body_->layout();
    // With no discounts there is no header or strip: a spinner while loading, otherwise the
    // empty-state card.
    if (state.discounts.isEmpty()) {
        if (state.status == FoodStatus::loading) {
            auto* spinner = new kit::Spinner(body_, 36, 3);
            spinner->setObjectName(QStringLiteral("discountLoading"));
            layout->addWidget(spinner);
            layout->setAlignment(spinner, Qt::AlignCenter);
        } else {
            layout->addWidget(buildEmptyState(body_));
        }
        return;
    }
    auto* scroll = new QScrollArea(body_);
    scroll->setObjectName(QStringLiteral("discountPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    // The bottom margin of 48 leaves extra room under the strip at the end of the page.
    column->setContentsMargins(16, 16, 16, 48);
    column->setSpacing(16);
    column->addWidget(buildHeader(content));
    column->addWidget(buildStrip(state, content));
    column->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll);
    // With discounts on screen, loading keeps them visible; the cards are also built busy further
    // down.
    if (state.status == FoodStatus::loading)
        new BusyCover(body_, 90); // takes every tap until the holder answers
}

QWidget* ScreenDiscount::buildHeader(QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("discountHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    const AppTheme& theme = getLightTheme();
    auto* description = new QLabel(AppStrings::discountManagementDescription(), header);
    description->setWordWrap(true);
    description->setTextFormat(Qt::PlainText);
    applyTextStyle(description, theme, theme.styles.largeNote);
    row->addWidget(description, 1);
    QPushButton* add = glyphButton(kit::Glyph::Add, AppStrings::discountAddNew(), QString(), header);
    add->setObjectName(QStringLiteral("discountAddNew"));
    connect(add, &QPushButton::clicked, this, [this] { handleCreateDiscount(); });
    row->addWidget(add);
    return header;
}

// The card is capped at 420 wide and centred both ways by the stretches on either side. Its add
// button runs the same handler as the header's.
QWidget* ScreenDiscount::buildEmptyState(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* centre = new QVBoxLayout(holder);
    QFrame* card = menuCard(holder, "discountEmpty", 20);
    card->setMaximumWidth(420);
    QVBoxLayout* column = cardColumn(card, 24, 12);
    auto* icon = new QLabel(card);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Percent, 64, getLightTheme().colorScheme.primary));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* title = cardTitle(AppStrings::discountsEmptyTitle(), card, 20);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* text = cardText(AppStrings::discountsEmptyDescription(), card);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* add = new QPushButton(AppStrings::discountAddNew(), card);
    add->setObjectName(QStringLiteral("discountAddNew"));
    connect(add, &QPushButton::clicked, this, [this] { handleCreateDiscount(); });
    column->addWidget(add);
    centre->addStretch(1);
    centre->addWidget(card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    return holder;
}

// Sizes come from the top-level window, not this screen. For example, an 800 × 1000 window gives a
// card width of 400, a strip height of 700 and a card height of 688.
QWidget* ScreenDiscount::buildStrip(const FoodState& state, QWidget* parent) {
    const int windowWidth = window()->width();
    const int cardWidth = cardWidthFor(windowWidth);
    const int height = std::max(0, window()->height() * 7 / 10);
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (showsArrows(windowWidth, state.discounts.size())) {
        auto* arrows = new QHBoxLayout;
        arrows->addStretch(1);
        const AppTheme& theme = getLightTheme();
        // Builds one arrow button: forward means toward the strip's end and is the right-hand
        // button of the pair.
        const auto arrow = [this, holder, &theme](bool forward, const char* name, const char* tip) {
            auto* button = new PillButton(theme.styles.roundIconAction, holder);
            button->setObjectName(QLatin1String(name));
            button->setToolTip(QLatin1String(tip));
            // Each arrow points the way it moves the strip, in the reading direction.
            const int size = theme.styles.roundIconAction.iconSize;
            button->setIcon(QIcon(kit::directedGlyphPixmap(
                kit::Glyph::ChevronRight, forward, layoutDirection(), size, theme.colorScheme.onSurface)));
            // A click animates the strip by one card step through scrollStrip.
            connect(button, &QAbstractButton::clicked, this, [this, forward] { scrollStrip(forward); });
            return button;
        };
        auto* left = arrow(false, "scrollLeft", "Scroll left");
        auto* right = arrow(true, "scrollRight", "Scroll right");
        arrows->addWidget(left);
        arrows->addWidget(right);
        column->addLayout(arrows);
    }
    strip_ = new QScrollArea(holder);
    strip_->setObjectName(QStringLiteral("discountStrip"));
    strip_->setFrameShape(QFrame::NoFrame);
    // The fixed height with the vertical bar off leaves the strip scrolling only sideways; the
    // cards are kBarRoom shorter so the horizontal bar sits under them.
    strip_->setFixedHeight(height);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setWidgetResizable(true);
    auto* cards = new QWidget(strip_);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCardGap);
    // While the cubit is loading, each card is built in its busy form.
    const bool busy = state.status == FoodStatus::loading;
    const DiscountCard::Texts texts{AppStrings::discountAmountLabel(),  AppStrings::discountDeadlineLabel(),
                                    AppStrings::discountDeadlineNone(), AppStrings::discountFoodsLabel(),
                                    AppStrings::discountNoFoodsLabel(), AppStrings::discountAddFoodLabel(),
                                    AppStrings::discountDeleteLabel()};
    // Each action captures the id, or a copy of the discount, by value, so it stays valid after
    // the next build replaces the state's list.
    for (const Discount& discount : state.discounts) {
        const qint64 id = discount.id;
        DiscountCard::Actions actions;
        actions.onToggle = [this, id](bool on) { kit::detach(cubit_.toggleFoodDiscount(id, on)); };
        actions.onAddFood = [this, discount] { handleAddFoodToDiscount(discount); };
        actions.onDelete = [this, discount] { handleDeleteDiscount(discount); };
        actions.onRemoveFood = [this, id](const DiscountFood& food) {
            kit::detach(cubit_.removeFoodFromDiscount(food.id, id));
        };
        auto* card = new DiscountCard(discount, texts, busy, std::move(actions), cards);
        card->setFixedSize(cardWidth, std::max(0, height - kBarRoom));
        row->addWidget(card);
    }
    // The trailing stretch keeps the cards at the start of the row when they do not fill the
    // strip.
    row->addStretch(1);
    strip_->setWidget(cards);
    // The restore is deferred so it runs after the new strip has been laid out. The timer is tied
    // to strip_ and the QPointer is checked, so a strip replaced or deleted before the timer fires
    // is never touched.
    QPointer<QScrollArea> strip(strip_);
    const int position = stripPosition_;
    QTimer::singleShot(0, strip_, [strip, position] {
        if (strip)
            strip->horizontalScrollBar()->setValue(position);
    });
    column->addWidget(strip_);
    return holder;
}

// There is no strip while the page is empty or the spinner shows, so the arrows do nothing then.
void ScreenDiscount::scrollStrip(bool forward) {
    if (!strip_)
        return;
    QScrollBar* bar = strip_->horizontalScrollBar();
    const int target = scrollTarget(bar->value(), cardWidthFor(window()->width()), forward, bar->maximum());
    // The animation is parented to the scroll bar and deleted when it stops. Only on finish does
    // stripPosition_ take the target; a rebuild during the animation saves the bar's current value
    // instead.
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(target);
    connect(animation, &QPropertyAnimation::finished, this, [this, target] { stripPosition_ = target; });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScreenDiscount::handleCreateDiscount() {
    kit::detach(createFlow(this, &cubit_));
}

void ScreenDiscount::handleDeleteDiscount(const Discount& discount) {
    kit::detach(deleteFlow(this, &cubit_, discount.id));
}

void ScreenDiscount::handleAddFoodToDiscount(const Discount& discount) {
    QList<Food> candidates;
    // The candidates are the foods whose id is not already among the discount's foods. With none
    // left, an info message shows and no sheet opens.
    for (const Food& food : cubit_.state().foods) {
        const bool covered = std::any_of(discount.foods.begin(), discount.foods.end(),
                                         [&food](const DiscountFood& item) { return item.id == food.id; });
        if (!covered)
            candidates << food;
    }
    if (candidates.isEmpty()) {
        SnackBarHelper::showInfo(this, AppStrings::discountNoFoodsAvailable());
        return;
    }
    kit::detach(addFoodFlow(this, &cubit_, candidates, discount.id));
}

} // namespace orvane
