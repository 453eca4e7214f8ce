#pragma once

#include "domain/food/food.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLineEdit;
class QScrollArea;

namespace orvane {

class FoodCubit;
struct FoodState;

// The restaurant's menu: a search over the foods, a card per food, and the ways to the food form and
// the discounts. It keeps only the search text; the foods are the menu holder's.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void openFoodForm(std::optional<qint64> foodId = std::nullopt);
    void openDiscountPage();
    void buildFoodGrid(const FoodState& state);
    QWidget* buildHeader();

    FoodCubit& cubit_;
    QLineEdit* search_ = nullptr;
    QWidget* searchBar_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    // What the grid shows now, to keep it while nothing it shows changed.
    QString shownKey_;
    QList<Food> shownFoods_;
    int lastScroll_ = 0;
};

} // namespace orvane
