#pragma once

#include "domain/food/food.h"

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QLabel>

namespace orvane {

class AppImage;

// The picture shown in a card while its image loads or when it fails: the icon on a plain box.
class ImagePlaceholder : public QLabel {
    Q_OBJECT
public:
    ImagePlaceholder(kit::Glyph icon, QWidget* parent = nullptr);
};

// One food of the menu: picture with its availability badge, name, discount and price chips. The
// whole card is the tap target.
class FoodCard : public QFrame {
    Q_OBJECT
public:
    FoodCard(const Food& food, int width, QWidget* parent = nullptr);
    const Food& food() const { return food_; }

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Food food_;
    QWidget* picture_ = nullptr;
    QLabel* badge_ = nullptr;
};

} // namespace orvane
