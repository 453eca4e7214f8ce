#pragma once

#include "presentation/components/tap_frame.h"

#include <QColor>
#include <QPixmap>

class QLabel;
class QVariantAnimation;

namespace orvane {

class FoodCheck;

// One food of the legend: its check box, its colour, its name cut to the room it has and, while
// its bar shows, an eye. A tap anywhere on it toggles the food; its tint, line, name and eye then
// change over kFadeMs.
class FoodToggleItem : public TapFrame {
    Q_OBJECT
public:
    // nameAlignment: the legend's reading start.
    FoodToggleItem(const QString& name, const QColor& color, Qt::Alignment nameAlignment,
                   std::function<void()> onToggle, QWidget* parent);

    // The first state, and any change while the item is not on screen, shows at once.
    void setShown(bool shown);

    static constexpr int kFadeMs = 200;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* buildName(const QString& name, Qt::Alignment alignment);
    // The name cut with an ellipsis to the room its label has now.
    void fitName();
    // Draws the look shownness_ stands for; at 0 and 1 exactly the hidden and the shown look.
    void applyShownness();

    QColor color_;
    bool shown_ = false;
    bool placed_ = false; // a first state has been set
    qreal shownness_ = 0; // how far towards the shown look: 0 hidden, 1 shown
    FoodCheck* check_;
    QLabel* name_ = nullptr;
    QLabel* eye_ = nullptr;
    QPixmap eyePixmap_;
    QVariantAnimation* fade_;
};

} // namespace orvane
