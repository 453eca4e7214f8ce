/*
 * Shows the menu as a grid of food cards filtered by the search text, drawn by a model and
 * delegate in one FoodGridView that also carries the search bar and header. Each state the holder
 * emits, and each edit of the search text, runs buildFoodGrid. It picks loading, error, empty or
 * cards and replaces the body only when that choice or the error text changes. The menu loads on
 * construction and reloads on pull, from the empty and error views, after the food form closes
 * with true and after the discounts page closes.
 */
#include "presentation/screens/food_menu/screen_food_menu.h"

#include "presentation/components/empty_state.h"
#include "presentation/components/error_state.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/pull_to_refresh.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/food_card_delegate.h"
#include "presentation/screens/food_menu/food_grid_view.h"
#include "presentation/screens/food_menu/food_list_model.h"
#include "presentation/screens/food_menu/form/screen_food_menu_form.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kHeaderHeight = 120;
constexpr int kSearchMaxWidth = 500;

} // namespace

int ScreenFoodMenu::cardWidth(int available) {
    // Delegates to the grid view so callers and the view use the same width.
    return FoodGridView::cardWidth(available);
}

QList<Food> ScreenFoodMenu::matching(const QList<Food>& foods, const QString& query) {
    // An empty query returns the full list; a query of spaces still filters on those spaces.
    if (query.isEmpty())
        return foods;
    // Both sides are lower-cased, so "as" and "AS" both match "Pasta".
    const QString lower = query.toLower();
    QList<Food> shown;
    for (const Food& food : foods)
        if (food.name.toLower().contains(lower))
            shown << food;
    return shown;
}

ScreenFoodMenu::ScreenFoodMenu(QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<FoodCubit>(this)) {
    setObjectName(QStringLiteral("screenFoodMenu"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar({.title = AppStrings::foodMenuTitle(),
                                    .back = TitleBar::Back::whenPushed,
                                    .look = TitleBar::Look::page},
                                   this));
    // This must run before the connects below, since it creates search_ through buildSearchBar.
    buildCards();
    column->addWidget(cards_, 1);

    // Typing refilters from the holder's current state without a reload.
    connect(search_, &QLineEdit::textChanged, this, [this] { buildFoodGrid(cubit_.state()); });
    kit::bindBuilder(cubit_, this, [this](const FoodState& state) { buildFoodGrid(state); });
    // The first load starts at once and is not awaited.
    kit::detach(cubit_.loadAllFoods());
}

void ScreenFoodMenu::buildCards() {
    cards_ = new FoodGridView(this);
    cards_->setObjectName(QStringLiteral("foodCards"));
    // The delegate and model are parented to the view, so they live as long as it.
    cards_->setItemDelegate(new FoodCardDelegate(cards_));
    model_ = new FoodListModel(cards_);
    cards_->setModel(model_);
    // The search bar scrolls away with the cards and comes back on the way up; the header stays.
    cards_->setHeaders(buildSearchBar(), buildHeader());
    connect(cards_, &FoodGridView::chosen, this, [this](const QModelIndex& index) {
        // The card's id role picks the food to edit.
        openFoodForm(index.data(FoodListModel::FoodIdRole).toLongLong());
    });
    // The reload is not waited for; a pull while one runs starts no second one.
    new PullToRefresh(
        cards_, [this] { return cubit_.state().status == FoodStatus::loading; }, [this] { refresh(); });
}

QWidget* ScreenFoodMenu::buildSearchBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("foodSearchBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 4);
    const FieldStyle& field = getLightTheme().styles.searchField;
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("foodSearchField"));
    search_->setPlaceholderText(AppStrings::foodSearchHint());
    search_->setMaximumWidth(kSearchMaxWidth);
    search_->setClearButtonEnabled(true);
    search_->addAction(kit::glyphIcon(kit::Glyph::Search, field.icon), QLineEdit::LeadingPosition);
    search_->setStyleSheet(fieldSheet("QLineEdit", field));
    row->addWidget(search_);
    return bar;
}

QWidget* ScreenFoodMenu::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("foodHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    QLabel* description = cardText(AppStrings::foodMenuDescription(), header, 2);
    description->setAlignment(Qt::AlignHCenter);
    column->addWidget(description);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QPushButton* add = glyphButton(kit::Glyph::Fastfood, AppStrings::foodAddButton(), QString(), header);
    add->setObjectName(QStringLiteral("addFoodButton"));
    add->setFixedHeight(42);
    // With no id, the form opens in create mode.
    connect(add, &QPushButton::clicked, this, [this] { openFoodForm(); });
    buttons->addWidget(add);
    QPushButton* discounts = glyphButton(kit::Glyph::Percent, AppStrings::foodMenuDiscountsButton(),
                                         QStringLiteral("outlined"), header);
    discounts->setObjectName(QStringLiteral("discountsButton"));
    discounts->setFixedHeight(42);
    connect(discounts, &QPushButton::clicked, this, [this] { openDiscountPage(); });
    buttons->addWidget(discounts);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    return header;
}

void ScreenFoodMenu::refresh() {
    kit::detach(cubit_.loadAllFoods());
}

void ScreenFoodMenu::openFoodForm(std::optional<qint64> foodId) {
    QPointer<ScreenFoodMenu> self(this);
    // Only a bool true, which the form sends after a save or a delete, reloads the menu; any other
    // result, including none, leaves it as it is.
    kit::Navigator::of(this).pushForResult(
        foodId ? ScreenFoodMenuForm::editPath(*foodId) : QStringLiteral("/food-menu/form"),
        [self](const QVariant& result) {
            if (self && result.typeId() == QMetaType::Bool && result.toBool())
                self->refresh();
        });
}

void ScreenFoodMenu::openDiscountPage() {
    QPointer<ScreenFoodMenu> self(this);
    // The menu reloads whatever the discounts page returns.
    kit::Navigator::of(this).pushForResult(QStringLiteral("/discounts"), [self](const QVariant&) {
        if (self)
            self->refresh();
    });
}

void ScreenFoodMenu::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The empty view takes a share of the window's height.
    if (shownRule_ == Rule::empty) {
        // Resetting to none makes buildFoodGrid build the empty view again at the new window
        // height.
        shownRule_ = Rule::none;
        buildFoodGrid(cubit_.state());
    }
}

void ScreenFoodMenu::buildFoodGrid(const FoodState& state) {
    Rule rule = Rule::cards;
    // Any foods mean cards, even while loading or after an error; the state views show only for an
    // empty list.
    if (state.foods.isEmpty()) {
        rule = state.status == FoodStatus::loading ? Rule::loading
               : state.status == FoodStatus::error ? Rule::error
                                                   : Rule::empty;
    }
    // A reload while cards show changes nothing until what they show changes.
    if (rule == Rule::cards) {
        // The model is refilled on every call, so a new search text or food list always shows.
        model_->setFoods(matching(state.foods, search_->text()));
        // The body is cleared only on the switch to cards, dropping the state view.
        if (shownRule_ != Rule::cards)
            cards_->setBody(nullptr);
        shownRule_ = rule;
        return;
    }
    const QString error = rule == Rule::error ? state.errorMessage.value_or(QString()) : QString();
    // The same state view with the same error text is kept rather than rebuilt.
    if (rule == shownRule_ && error == shownError_)
        return;
    shownRule_ = rule;
    shownError_ = error;
    // The model is emptied so no old cards stay under a state view.
    model_->setFoods({});
    cards_->setBody(stateBody(rule, state));
}

QWidget* ScreenFoodMenu::stateBody(Rule rule, const FoodState& state) {
    // The body is made without a parent; setBody takes it.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    switch (rule) {
    case Rule::loading: {
        auto* loading = new LoadingState(body);
        loading->setObjectName(QStringLiteral("foodMenuLoading"));
        column->addWidget(loading);
        break;
    }
    case Rule::error: {
        auto* error = new ErrorState(
            {state.errorMessage.value_or(QString()), [this] { refresh(); }, kit::Glyph::ErrorOutline}, body);
        error->setObjectName(QStringLiteral("foodMenuError"));
        column->addWidget(error);
        break;
    }
    default: {
        EmptyState::Params params;
        params.icon = kit::Glyph::Fastfood;
        params.description = AppStrings::foodEmptyStateMessage();
        params.onRefresh = [this] { refresh(); };
        auto* empty = new EmptyState(std::move(params), body);
        empty->setObjectName(QStringLiteral("foodMenuEmpty"));
        // The empty view takes 60% of the window's height; for example, an 800-pixel window gives
        // 480.
        empty->setFixedHeight(std::max(0, window()->height() * 6 / 10));
        column->addWidget(empty);
        column->addStretch(1);
        break;
    }
    }
    return body;
}

} // namespace orvane
