#pragma once

#include "presentation/themes/app_theme.h"

#include <QWidget>

namespace orvane {

// A box that paints a theme surface (fill, line, rounded corners) behind its children, without a
// style sheet: a card, a panel, a badge's ground.
class SurfaceBox : public QWidget {
public:
    explicit SurfaceBox(const SurfaceStyle& surface, QWidget* parent = nullptr);

    void setSurface(const SurfaceStyle& surface);
    const SurfaceStyle& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceStyle surface_;
};

// Paints surface filling rect: the shared drawing of SurfaceBox, for widgets that paint their own.
void paintSurface(QPainter& painter, const QRectF& rect, const SurfaceStyle& surface);

} // namespace orvane
