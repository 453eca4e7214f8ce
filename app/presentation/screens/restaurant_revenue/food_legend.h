#pragma once

#include "domain/vendor/top_sale_food.h"

#include <QFrame>
#include <QList>

#include <functional>

class QAbstractButton;
class QLabel;
class QLayout;
class QScrollArea;

namespace orvane {

class FoodToggleItem;

// The foods of the top-foods chart, each with a check box that shows or hides its bar, a chip
// with how many are shown, a button that shows them all, and (wide) buttons that scroll the list.
class FoodLegend : public QFrame {
    Q_OBJECT
public:
    struct Params {
        QList<TopSaleFood> foods; // all of them, in received order
        bool wide = false;
        std::function<QColor(const QString&)> colorOf;
        std::function<void(const QString&)> onToggle;
        std::function<void()> onSelectAll;
    };
    FoodLegend(Params params, QWidget* parent = nullptr);

    // Checks the items of the visible foods; the chip counts visibleCount of all foods.
    void setVisibleFoods(const QStringList& visible, int visibleCount);
    // Animates the list by delta pixels, towards the left edge for a negative delta.
    void scrollLegendBy(int delta);
    void updateScrollIndicators();
    bool canScrollLeft() const { return canScrollLeft_; }
    bool canScrollRight() const { return canScrollRight_; }
    QScrollArea* strip() const { return strip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* buildHeader();
    QLayout* buildStrip();
    FoodToggleItem* makeItem(const TopSaleFood& food, QWidget* parent);
    QAbstractButton* makeScrollButton(bool left);
    void placeScrollButtons();

    Params params_;
    QLabel* chip_ = nullptr;
    QAbstractButton* selectAll_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QAbstractButton* scrollLeft_ = nullptr;
    QAbstractButton* scrollRight_ = nullptr;
    QList<FoodToggleItem*> items_;
    bool canScrollLeft_ = false;
    bool canScrollRight_ = false;
};

} // namespace orvane
