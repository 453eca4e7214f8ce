#pragma once

#include <QAbstractButton>
#include <QColor>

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

} // namespace orvane
