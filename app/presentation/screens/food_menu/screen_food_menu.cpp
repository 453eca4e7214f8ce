#include "presentation/screens/food_menu/screen_food_menu.h"

#include "presentation/components/empty_state.h"
#include "presentation/components/error_state.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/food_card.h"
#include "presentation/screens/food_menu/form/screen_food_menu_form.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/flow_layout.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kGridMargin = 16;
constexpr int kHeaderHeight = 120;

} // namespace

int ScreenFoodMenu::cardWidth(int available) {
    return available > 400 ? 400 : std::max(0, available - 48);
}

QList<Food> ScreenFoodMenu::matching(const QList<Food>& foods, const QString& query) {
    if (query.isEmpty())
        return foods;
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

    // The search bar goes away while the vendor scrolls down and comes back on the way up.
    searchBar_ = new QWidget(this);
    searchBar_->setObjectName(QStringLiteral("foodSearchBar"));
    auto* searchRow = new QHBoxLayout(searchBar_);
    searchRow->setContentsMargins(16, 12, 16, 4);
    search_ = new QLineEdit(searchBar_);
    search_->setObjectName(QStringLiteral("foodSearchField"));
    search_->setPlaceholderText(AppStrings::foodSearchHint());
    search_->setMaximumWidth(500);
    search_->setClearButtonEnabled(true);
    search_->addAction(kit::glyphIcon(kit::Glyph::Search, colors::grey700), QLineEdit::LeadingPosition);
    search_->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1; border-radius: 14px;"
                       " padding: 10px 12px; }")
            .arg(colors::grey400.name()));
    searchRow->addWidget(search_);
    column->addWidget(searchBar_);
    column->addWidget(buildHeader());

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("foodMenuScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_ = new QWidget(scroll_);
    grid_->setObjectName(QStringLiteral("foodGrid"));
    new QVBoxLayout(grid_);
    grid_->layout()->setContentsMargins(kGridMargin, 8, kGridMargin, 24);
    scroll_->setWidget(grid_);
    scroll_->viewport()->installEventFilter(this);
    column->addWidget(scroll_, 1);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value > lastScroll_ && value > 0)
            searchBar_->hide();
        else if (value < lastScroll_ || value == 0)
            searchBar_->show();
        lastScroll_ = value;
    });

    connect(search_, &QLineEdit::textChanged, this, [this] {
        shownKey_.clear();
        buildFoodGrid(cubit_.state());
    });
    kit::bindBuilder(cubit_, this, [this](const FoodState& state) { buildFoodGrid(state); });
    kit::detach(cubit_.loadAllFoods());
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
    kit::Navigator::of(this).pushForResult(
        foodId ? ScreenFoodMenuForm::editPath(*foodId) : QStringLiteral("/food-menu/form"),
        [self](const QVariant& result) {
            if (self && result.typeId() == QMetaType::Bool && result.toBool())
                self->refresh();
        });
}

void ScreenFoodMenu::openDiscountPage() {
    QPointer<ScreenFoodMenu> self(this);
    kit::Navigator::of(this).pushForResult(QStringLiteral("/discounts"), [self](const QVariant&) {
        if (self)
            self->refresh();
    });
}

bool ScreenFoodMenu::eventFilter(QObject* watched, QEvent* event) {
    // The cards' width follows the width the grid gets.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().width() != resize->size().width())
            buildFoodGrid(cubit_.state());
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenFoodMenu::buildFoodGrid(const FoodState& state) {
    enum class Rule { loading, error, empty, cards };
    Rule rule = Rule::cards;
    if (state.foods.isEmpty()) {
        rule = state.status == FoodStatus::loading ? Rule::loading
               : state.status == FoodStatus::error ? Rule::error
                                                   : Rule::empty;
    }
    const QList<Food> shown = rule == Rule::cards ? matching(state.foods, search_->text()) : QList<Food>();
    const int width = cardWidth(scroll_->viewport()->width() - 2 * kGridMargin);
    // A reload while cards show changes nothing until what they show changes.
    QString key = QString::number(int(rule)) + u':' + QString::number(width);
    if (rule == Rule::error)
        key += u':' + state.errorMessage.value_or(QString());
    if (key == shownKey_ && shown == shownFoods_)
        return;
    shownKey_ = key;
    shownFoods_ = shown;
    kit::clearChildren(grid_);
    delete grid_->layout();
    switch (rule) {
    case Rule::loading: {
        auto* column = new QVBoxLayout(grid_);
        auto* loading = new LoadingState(grid_);
        loading->setObjectName(QStringLiteral("foodMenuLoading"));
        column->addWidget(loading);
        return;
    }
    case Rule::error: {
        auto* column = new QVBoxLayout(grid_);
        auto* error = new ErrorState(
            {state.errorMessage.value_or(QString()), [this] { refresh(); }, kit::Glyph::ErrorOutline}, grid_);
        error->setObjectName(QStringLiteral("foodMenuError"));
        column->addWidget(error);
        return;
    }
    case Rule::empty: {
        auto* column = new QVBoxLayout(grid_);
        EmptyState::Params params;
        params.icon = kit::Glyph::Fastfood;
        params.description = AppStrings::foodEmptyStateMessage();
        params.onRefresh = [this] { refresh(); };
        auto* empty = new EmptyState(std::move(params), grid_);
        empty->setObjectName(QStringLiteral("foodMenuEmpty"));
        empty->setFixedHeight(std::max(0, window()->height() * 6 / 10));
        column->addWidget(empty);
        column->addStretch(1);
        return;
    }
    case Rule::cards:
        break;
    }
    auto* flow = new kit::FlowLayout(grid_, 8, 8);
    flow->setCentered(true);
    flow->setContentsMargins(kGridMargin, 8, kGridMargin, 24);
    for (const Food& food : shown) {
        auto* card = new FoodCard(food, width, grid_);
        const qint64 id = food.id;
        connect(card, &FoodCard::tapped, this, [this, id] { openFoodForm(id); });
        flow->addWidget(card);
    }
}

} // namespace orvane
