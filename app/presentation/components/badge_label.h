#pragma once

#include "presentation/themes/app_theme.h"

#include <QLabel>

namespace orvane {

// A label on a rounded ground drawn from a theme ChipStyle, without a style sheet: a count or a
// mark stuck on a chip or a tab.
class BadgeLabel : public QLabel {
public:
    BadgeLabel(const ChipStyle& look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChipStyle look_;
};

} // namespace orvane
