#pragma once

#include "domain/vendor/top_sale_food.h"

#include <QAbstractButton>
#include <QFrame>
#include <QList>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace orvane {

// A check box filled with the food's colour when checked.
class FoodCheck : public QAbstractButton {
    Q_OBJECT
public:
    FoodCheck(const QColor& color, QWidget* parent);
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_;
};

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
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeItem(const TopSaleFood& food, QWidget* parent);
    // The name cut with an ellipsis to the room its label has now.
    static void fitName(QLabel* label);
    QToolButton* makeScrollButton(bool left);
    void placeScrollButtons();

    Params params_;
    QLabel* chip_;
    QToolButton* selectAll_;
    QScrollArea* strip_;
    QToolButton* scrollLeft_ = nullptr;
    QToolButton* scrollRight_ = nullptr;
    QList<QWidget*> items_;
    bool canScrollLeft_ = false;
    bool canScrollRight_ = false;
};

} // namespace orvane
