#pragma once

#include "domain/food/discount.h"

#include <QWidget>

class QScrollArea;
class QToolButton;

namespace orvane {

class FoodCubit;
struct FoodState;

// The restaurant's percentage discounts as cards in a horizontal strip: create, switch, delete, and
// add or remove the foods each covers. All data is the menu holder's; the screen keeps only the
// strip's scroll position.
class ScreenDiscount : public QWidget {
    Q_OBJECT
public:
    explicit ScreenDiscount(QWidget* parent = nullptr);

    // 80% of the window below 600 wide, else 400.
    static int cardWidthFor(int windowWidth);
    // The arrows show on a window at least 600 wide with at least 2 discounts.
    static bool showsArrows(int windowWidth, qsizetype discounts);
    // Where an arrow press takes the strip: a card and its gap further, inside the scroll range.
    static int scrollTarget(int current, int cardWidth, bool forward, int maximum);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const FoodState& state);
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildEmptyState(QWidget* parent);
    QWidget* buildStrip(const FoodState& state, QWidget* parent);
    void scrollStrip(bool forward);
    void handleCreateDiscount();
    void handleDeleteDiscount(const Discount& discount);
    void handleAddFoodToDiscount(const Discount& discount);

    FoodCubit& cubit_;
    QWidget* body_ = nullptr;
    QScrollArea* strip_ = nullptr;
    int stripPosition_ = 0; // kept across rebuilds
};

} // namespace orvane
