#pragma once

#include "presentation/components/plain_label.h"
#include "presentation/themes/app_theme.h"

namespace orvane {

// A label drawn on a theme surface (fill, line, rounded corners) without a style sheet: a badge, a
// status chip, an icon on a tinted ground. Its contents margins are the room between the surface's
// edge and the text or picture. Its text is plain, as every label's of the app.
class SurfaceLabel : public PlainLabel {
public:
    explicit SurfaceLabel(const SurfaceStyle& surface, QWidget* parent = nullptr);
    SurfaceLabel(const SurfaceStyle& surface, const QString& text, QWidget* parent = nullptr);
    // A chip: its ground, its text's font and ink, and its padding.
    SurfaceLabel(const AppTheme& theme, const ChipStyle& chip, QWidget* parent = nullptr);

    void setSurface(const SurfaceStyle& surface);
    const SurfaceStyle& surface() const { return surface_; }
    // The room between the surface's edge and the text, and an "x" of the font more across, half
    // of it on the side the text is aligned to, as a padded label's text has: set the font and the
    // alignment first.
    void setPadding(const QMargins& padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceStyle surface_;
};

} // namespace orvane
