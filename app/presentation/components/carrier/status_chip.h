#pragma once

#include "presentation/components/pill_button.h"

#include <kit/gui/widgets/glyph.h>

#include <functional>

namespace orvane {

// One of the chips of a carrier card: icon and label in its colour on a pill tinted with it.
class StatusChip : public PillButton {
    Q_OBJECT
public:
    StatusChip(kit::Glyph icon, const QString& label, const QColor& color, std::function<void()> onTap,
               QWidget* parent = nullptr);
    QColor color() const { return color_; }

private:
    QColor color_;
};

} // namespace orvane
