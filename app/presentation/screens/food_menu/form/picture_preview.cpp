/*
 * Paints a picture that covers its widget: first the placeholder surface, then the image scaled to
 * fill the whole area, centred and clipped to the surface's rounded corners. setImage stores the
 * image and schedules a repaint.
 */
#include "presentation/screens/food_menu/form/picture_preview.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PicturePreview::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const SurfaceStyle& ground = getLightTheme().styles.picturePlaceholder;
    paintSurface(painter, QRectF(rect()), ground);
    if (image_.isNull())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), ground.radius, ground.radius);
    painter.setClipPath(clip);
    // Expanding scaling overfills one side. For example, a 200x100 image in a 100x100 widget stays
    // 200x100 and is placed at x = -50, then cropped by the clip.
    const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.drawImage(target, image_);
}

} // namespace orvane
