#pragma once

#include "presentation/components/surface_box.h"

#include <functional>

class QBoxLayout;

namespace orvane {

class PillButton;

// The food form's delete card: a warning panel with its button, at the end of the row when wider
// than kButtonEndWidth, else at the start. While deleting, the button spins and waits.
class FoodDeleteCard : public SurfaceBox {
public:
    static constexpr int kButtonEndWidth = 600;

    struct Params {
        bool deleting = false;
        bool enabled = true; // a delete waits while a save runs
        std::function<void()> onDelete;
    };
    FoodDeleteCard(Params params, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QBoxLayout* column);
    void buildButton(QBoxLayout* column, const Params& params);

    QBoxLayout* buttonRow_ = nullptr;
};

} // namespace orvane
