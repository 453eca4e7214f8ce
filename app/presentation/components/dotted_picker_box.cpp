/*
 * Builds and paints a dashed, rounded upload box. Its content is chosen once, at construction,
 * from its Params: a picture decoded from a file path or from bytes, a network image child, or a
 * centred icon and text. choose ranks the sources. The constructor then loads the picture or
 * creates the child widget, and falls back to the document view when a path or bytes fail to
 * decode. resizeEvent keeps the child widgets covering the box, and paintEvent draws the tint, the
 * clipped picture and the dashed border.
 */
#include "presentation/components/dotted_picker_box.h"

#include "presentation/components/app_image.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/painting.h>

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {
constexpr qreal kRadius = 16;

// Turns the rounded rectangle into a polygon region so the network image child can be masked to
// the box's corners; the region has integer precision, unlike the antialiased path painted in
// paintEvent.
QRegion roundedRegion(const QRect& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kRadius, kRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}
} // namespace

// Order decides ties: a file with both a path and bytes counts as file, and a file with neither
// falls through to the address, e.g. an empty path, no bytes and a non-empty imageUrl give
// network.
DottedPickerBox::Shows DottedPickerBox::choose(const Params& params) {
    if (params.file && !params.file->path.isEmpty())
        return Shows::file;
    if (params.file && params.file->bytes)
        return Shows::memory;
    if (!params.imageUrl.isEmpty())
        return Shows::network;
    return Shows::invitation;
}

DottedPickerBox::DottedPickerBox(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , shows_(choose(params_)) {
    setFixedHeight(params_.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AppTheme& theme = getLightTheme();
    switch (shows_) {
    case Shows::file:
        picture_ = QImage(params_.file->path);
        break;
    case Shows::memory:
        picture_ = QImage::fromData(*params_.file->bytes);
        break;
    case Shows::network: {
        AppImage::Params image;
        image.imageUrl = params_.imageUrl;
        network_ = new AppImage(image, this);
        break;
    }
    case Shows::invitation:
    case Shows::document:
        break;
    }
    // A path or bytes that don't decode become the document view, which shows the picked file's
    // name; params_.file is set in both these cases, so the name lookup below has a file to read.
    if ((shows_ == Shows::file || shows_ == Shows::memory) && picture_.isNull())
        shows_ = Shows::document;
    if (shows_ == Shows::invitation || shows_ == Shows::document) {
        const bool document = shows_ == Shows::document;
        invitation_ = new QWidget(this);
        auto* column = new QVBoxLayout(invitation_);
        column->setAlignment(Qt::AlignCenter);
        auto* icon = new QLabel(invitation_);
        icon->setObjectName(document ? QStringLiteral("pickerFileIcon") : QStringLiteral("pickerUploadIcon"));
        icon->setPixmap(kit::glyphPixmap(document ? kit::Glyph::Document : kit::Glyph::Upload, 40,
                                         theme.colorScheme.primary));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* label = new QLabel(document ? params_.file->name : params_.label, invitation_);
        label->setObjectName(document ? QStringLiteral("pickerFileName") : QStringLiteral("pickerLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Only the ink: the text keeps the font it inherits.
        QPalette ink = label->palette();
        ink.setColor(QPalette::WindowText,
                     document ? theme.colorScheme.onSurface : theme.styles.pickerInvitation);
        label->setPalette(ink);
        column->addWidget(label);
    }
}

void DottedPickerBox::resizeEvent(QResizeEvent*) {
    if (network_) {
        // The network image is a separate child widget, so paintEvent's clip path does not reach
        // it; the mask rounds its corners instead and is rebuilt on every resize to match the new
        // size.
        network_->setGeometry(rect());
        network_->setMask(roundedRegion(rect()));
    }
    if (invitation_)
        invitation_->setGeometry(rect());
}

void DottedPickerBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = getLightTheme();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    QColor tint = theme.colorScheme.primary;
    tint.setAlphaF(0.04);
    painter.fillPath(box, tint);
    // Only the file and memory cases leave picture_ non-null, so the other views paint just the
    // tint and the border.
    if (!picture_.isNull()) {
        painter.save();
        painter.setClipPath(box);
        kit::drawImageCover(painter, rect(), picture_);
        painter.restore();
    }
    // The border goes on last, over the tint and any picture.
    kit::drawDashedRoundedRect(painter, rect(), kRadius, theme.colorScheme.primary, 1, 4, 4);
}

} // namespace orvane
