/*
 * Paints a surface under a widget from an event filter. install reuses a direct-child backdrop or
 * creates one parented to the widget, and each Paint event draws the surface over the widget's
 * rect before the widget paints itself.
 */
#include "presentation/components/surface_backdrop.h"

#include "presentation/components/surface_box.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace orvane {

SurfaceBackdrop* SurfaceBackdrop::install(QWidget* widget, const SurfaceStyle& surface) {
    // Only a direct child counts, so a backdrop installed on a child widget is left alone.
    if (auto* existing = widget->findChild<SurfaceBackdrop*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setSurface(surface);
        return existing;
    }
    return new SurfaceBackdrop(widget, surface);
}

SurfaceBackdrop::SurfaceBackdrop(QWidget* widget, const SurfaceStyle& surface)
    : QObject(widget)
    , widget_(widget)
    , surface_(surface) {
    widget->installEventFilter(this);
    widget->update();
}

void SurfaceBackdrop::setSurface(const SurfaceStyle& surface) {
    surface_ = surface;
    widget_->update();
}

bool SurfaceBackdrop::eventFilter(QObject* watched, QEvent* event) {
    // The paint event reaches the filter inside the widget's paint pass, before its own paintEvent.
    if (watched == widget_ && event->type() == QEvent::Paint) {
        QPainter painter(widget_);
        paintSurface(painter, QRectF(widget_->rect()), surface_);
    }
    // The event is not consumed, so the widget's own paintEvent and its children still draw on
    // top.
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
