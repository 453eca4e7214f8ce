#pragma once

#include "presentation/components/surface_box.h"

#include <kit/gui/widgets/glyph.h>

class QLabel;

namespace orvane {

// One of the carriers page's two count cards: the icon on a circle tinted with the count's colour,
// the count's name in grey and the count in bold in its colour (or in the ink given for it).
class CarrierCountCard : public SurfaceBox {
public:
    CarrierCountCard(const QString& name, const QString& title, const QColor& color, kit::Glyph icon,
                     QWidget* parent = nullptr);

    void setCount(qint64 count);
    // The count's colour where the card's own would not read on white.
    void setFigureInk(const QColor& ink);

private:
    QLabel* count_ = nullptr;
};

} // namespace orvane
