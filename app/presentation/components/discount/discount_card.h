#pragma once

#include "domain/food/discount.h"

#include <QFrame>

#include <functional>

class QVBoxLayout;

namespace orvane {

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildTop(const Discount& discount, bool busy, const Actions& actions);
    void buildDeadline(const Discount& discount);
    void buildFoods(const Discount& discount, bool busy, const Actions& actions);
    void buildDelete(bool busy, const Actions& actions);

    const Texts texts_;
    QVBoxLayout* column_ = nullptr;
};

} // namespace orvane
