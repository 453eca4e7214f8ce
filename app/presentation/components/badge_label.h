#pragma once

#include "presentation/components/plain_label.h"
#include "presentation/themes/app_theme.h"

namespace orvane {

// A label on a rounded ground drawn from a theme ChipStyle, without a style sheet: a count or a
// mark stuck on a chip or a tab.
class BadgeLabel : public PlainLabel {
public:
    BadgeLabel(const ChipStyle& look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChipStyle look_;
};

} // namespace orvane
