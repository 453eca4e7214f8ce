#pragma once

#include "domain/food/discount.h"

#include <QFrame>

#include <functional>

namespace orvane {

// A dark translucent cover with a progress circle over its whole parent; it takes every tap.
class BusyCover : public QWidget {
    Q_OBJECT
public:
    BusyCover(QWidget* parent, int alpha);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    int alpha_;
};

// One discount: amount and switch, deadline, the covered foods with their remove marks, the
// add-food and delete actions. While busy nothing on it acts and a cover lies over it.
class DiscountCard : public QFrame {
    Q_OBJECT
public:
    struct Texts {
        QString amountLabel, deadlineLabel, noDeadline, foodsLabel, noFoods, addFoodLabel, deleteLabel;
    };
    struct Actions {
        std::function<void(bool active)> onToggle;
        std::function<void()> onAddFood;
        std::function<void()> onDelete;
        std::function<void(const DiscountFood&)> onRemoveFood;
    };
    DiscountCard(const Discount& discount, const Texts& texts, bool busy, Actions actions,
                 QWidget* parent = nullptr);

    // The deadline's day in the locale's full date form, or noDeadline.
    static QString deadlineDay(const std::optional<QDateTime>& deadline, const QString& noDeadline);
};

} // namespace orvane
