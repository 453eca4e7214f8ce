/*
 * A fixed-size round picture: an AppImage filling a margin-free layout, with the whole widget
 * masked to an ellipse so both the picture and its one-letter fallback show round.
 */
#include "presentation/components/app_circle_image.h"

#include "presentation/components/app_image.h"
#include "presentation/utils/initials.h"

#include <QRegion>
#include <QVBoxLayout>

namespace orvane {

QString AppCircleImage::fallbackFor(const QString& name) {
    return initialsOf(name, 1);
}

AppCircleImage::AppCircleImage(const QString& imageUrl, const QString& name, int size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size, size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppImage::Params params;
    params.imageUrl = imageUrl;
    params.fallbackText = fallbackFor(name);
    // The fallback letter is half the diameter, 20 at a size of 40.
    params.fallbackFontSize = size / 2.0;
    params.width = size;
    params.height = size;
    image_ = new AppImage(params, this);
    layout->addWidget(image_);
    setMask(QRegion(0, 0, size, size, QRegion::Ellipse));
}

} // namespace orvane
