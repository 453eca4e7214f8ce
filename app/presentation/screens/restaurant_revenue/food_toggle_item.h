#pragma once

#include "presentation/components/tap_frame.h"

#include <QColor>

class QLabel;

namespace orvane {

class FoodCheck;

// One food of the legend: its check box, its colour, its name cut to the room it has and, while
// its bar shows, an eye. A tap anywhere on it toggles the food.
class FoodToggleItem : public TapFrame {
    Q_OBJECT
public:
    // nameAlignment: the legend's reading start.
    FoodToggleItem(const QString& name, const QColor& color, Qt::Alignment nameAlignment,
                   std::function<void()> onToggle, QWidget* parent);

    void setShown(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* buildName(const QString& name, Qt::Alignment alignment);
    // The name cut with an ellipsis to the room its label has now.
    void fitName();

    QColor color_;
    bool shown_ = false;
    FoodCheck* check_;
    QLabel* name_ = nullptr;
    QLabel* eye_ = nullptr;
};

} // namespace orvane
