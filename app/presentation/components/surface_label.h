#pragma once

#include "presentation/themes/app_theme.h"

#include <QLabel>

namespace orvane {

// A label on a theme surface (fill, line, rounded corners), without a style sheet: a badge, a chip,
// an icon on a tinted ground. The padding is the label's contents margins.
class SurfaceLabel : public QLabel {
public:
    explicit SurfaceLabel(const SurfaceStyle& surface, QWidget* parent = nullptr);
    // A chip: its ground, its text's font and ink, and its padding.
    SurfaceLabel(const AppTheme& theme, const ChipStyle& chip, QWidget* parent = nullptr);

    void setSurface(const SurfaceStyle& surface);
    const SurfaceStyle& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceStyle surface_;
};

} // namespace orvane
