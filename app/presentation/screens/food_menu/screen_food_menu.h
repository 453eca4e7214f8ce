#pragma once

#include "domain/food/food.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLineEdit;

namespace orvane {

class FoodCubit;
class FoodGridView;
class FoodListModel;
struct FoodState;

// The restaurant's menu: a search over the foods, a card per food, and the ways to the food form and
// the discounts. It keeps only the search text; the foods are the menu holder's. The cards are rows
// of a model drawn by a delegate in one view, which also carries the search bar and the header.
class ScreenFoodMenu : public QWidget {
    Q_OBJECT
public:
    explicit ScreenFoodMenu(QWidget* parent = nullptr);

    // A card's width for the width the grid has: 400 above 400, else that width less 48, never
    // below 0.
    static int cardWidth(int available);
    // The foods whose lower-case name holds the lower-case query (not trimmed), in their order.
    static QList<Food> matching(const QList<Food>& foods, const QString& query);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Rule { none, loading, error, empty, cards };

    QWidget* buildSearchBar();
    QWidget* buildHeader();
    void buildCards();
    void refresh();
    void openFoodForm(std::optional<qint64> foodId = std::nullopt);
    void openDiscountPage();
    void buildFoodGrid(const FoodState& state);
    // The loading, error or empty view under the headers, as the page's body.
    QWidget* stateBody(Rule rule, const FoodState& state);

    FoodCubit& cubit_;
    QLineEdit* search_ = nullptr;
    FoodGridView* cards_ = nullptr;
    FoodListModel* model_ = nullptr;
    // What the body shows now, to keep it while nothing it shows changed.
    Rule shownRule_ = Rule::none;
    QString shownError_;
};

} // namespace orvane
