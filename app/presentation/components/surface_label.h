#pragma once

#include "presentation/themes/app_theme.h"

#include <QLabel>

namespace orvane {

// A label drawn on a theme surface (fill, line, rounded corners) without a style sheet: a status
// chip, an icon on a tinted circle. Its contents margins are the room between the surface's edge
// and the text or picture.
class SurfaceLabel : public QLabel {
public:
    explicit SurfaceLabel(const SurfaceStyle& surface, QWidget* parent = nullptr);
    SurfaceLabel(const SurfaceStyle& surface, const QString& text, QWidget* parent = nullptr);

    void setSurface(const SurfaceStyle& surface);
    const SurfaceStyle& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceStyle surface_;
};

} // namespace orvane
