#pragma once

#include "presentation/themes/app_theme.h"

#include <QObject>

class QWidget;

namespace orvane {

// Paints a theme surface behind a widget that some other code made (a dialog card handed in by its
// caller), without a style sheet: the widget's own painting and its children come on top.
class SurfaceBackdrop : public QObject {
    Q_OBJECT
public:
    // Lives as long as widget; a second call on the same widget replaces the surface.
    static SurfaceBackdrop* install(QWidget* widget, const SurfaceStyle& surface);

    void setSurface(const SurfaceStyle& surface);
    const SurfaceStyle& surface() const { return surface_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SurfaceBackdrop(QWidget* widget, const SurfaceStyle& surface);

    QWidget* widget_;
    SurfaceStyle surface_;
};

} // namespace orvane
