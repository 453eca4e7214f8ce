/*
 * Draws the restaurant header. At the top is a fixed-height pictures area: the cover spans its
 * width, and a round logo on a ring sits across the cover's lower edge. Below it come a centred
 * name row with the verified mark and a city line. The constructor builds the fixed parts.
 * setVendor() rebuilds the cover, ring, logo and name whenever the vendor or the width mode
 * changes. pictures_ has no layout, so place() positions the cover and ring by hand after each
 * setVendor() and each resize.
 */
#include "presentation/templates/vendor_header.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/app_image.h"
#include "presentation/components/elided_label.h"
#include "presentation/components/plain_label.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The pictures area is 180 + 70 = 250 px tall. The 70 px below the cover hold the ring's lower
// half, which is at most (130 + 8) / 2 = 69 px when wide.
constexpr int kCoverHeight = 180;
constexpr int kAfterCover = 70;
constexpr int kRing = 4;

} // namespace

VendorHeader::VendorHeader(QWidget* parent)
    : SurfaceBox(getLightTheme().styles.framePanel, parent) {
    setObjectName(QStringLiteral("vendorHeader"));
    const AppTheme& theme = getLightTheme();
    // Inside the line, as a framed box lays out its content.
    setContentsMargins(QMargins(1, 1, 1, 1) * surface().borderWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(4);
    pictures_ = new QWidget(this);
    pictures_->setFixedHeight(kCoverHeight + kAfterCover);
    column->addWidget(pictures_);

    nameRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(nameRow_);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(6);
    row->addStretch(1);
    // The name label is made in setVendor() and inserted at index 1, between the two stretches and
    // before the verified mark.
    name_ = nullptr;
    verified_ = new QLabel(nameRow_);
    verified_->setObjectName(QStringLiteral("verifiedBadge"));
    verified_->setPixmap(kit::glyphPixmap(kit::Glyph::Verified, 22, theme.colorScheme.primary));
    row->addWidget(verified_);
    row->addStretch(1);
    column->addWidget(nameRow_);
    city_ = new PlainLabel(this);
    city_->setObjectName(QStringLiteral("vendorCity"));
    city_->setAlignment(Qt::AlignCenter);
    applyTextStyle(city_, theme, theme.styles.quietNote);
    column->addWidget(city_);
}

void VendorHeader::setVendor(const Vendor& vendor, bool wide) {
    // Repeating the same vendor at the same width keeps the existing widgets and returns early.
    // The city is compared on its own as well as through ==.
    const bool same = shown_ && *shown_ == vendor && shown_->city == vendor.city && wide_ == wide;
    if (same)
        return;
    shown_ = vendor;
    wide_ = wide;
    // The logo is 130 px wide and 100 px narrow, so the ring is 138 or 108 px across.
    logoSize_ = wide ? 130 : 100;
    // Removes the previous cover and ring, with the logo inside it, before new ones are made.
    kit::clearChildren(pictures_);
    cover_ = new AppImage(
        {.imageUrl = vendor.image, .fallbackText = outsideText(vendor.name), .height = kCoverHeight},
        pictures_);
    cover_->setObjectName(QStringLiteral("vendorCover"));
    const AppTheme& theme = getLightTheme();
    const int ring = logoSize_ + 2 * kRing;
    // A radius of half the side makes the ring a circle in the scaffold colour, with no line.
    logoRing_ = new SurfaceBox(SurfaceStyle{theme.scaffoldBackground, QColor(), 0, ring / 2}, pictures_);
    logoRing_->setObjectName(QStringLiteral("vendorLogoRing"));
    logoRing_->setFixedSize(ring, ring);
    logo_ = new AppCircleImage(vendor.logo, outsideText(vendor.name), logoSize_, logoRing_);
    logo_->setObjectName(QStringLiteral("vendorLogo"));
    // Inset by kRing, so 4 px of ring show around the logo on every side.
    logo_->move(kRing, kRing);
    // Children added to an already visible parent stay hidden until shown.
    for (QWidget* part : {static_cast<QWidget*>(cover_), logoRing_})
        part->show();

    auto* row = static_cast<QHBoxLayout*>(nameRow_->layout());
    // The old name leaves the row before deleteLater(), so the row never holds two names.
    if (name_) {
        row->removeWidget(name_);
        name_->deleteLater();
    }
    const TextStyle& nameStyle = wide ? theme.styles.heroTitle : theme.textTheme.headlineSmall;
    name_ = new ElidedLabel(outsideText(vendor.name), theme.font(nameStyle), nameStyle.color, nameRow_);
    name_->setObjectName(QStringLiteral("vendorName"));
    row->insertWidget(1, name_, 0);
    verified_->setVisible(vendor.isApproved);
    city_->setText(outsideText(vendor.city));
    place();
}

void VendorHeader::resizeEvent(QResizeEvent* event) {
    SurfaceBox::resizeEvent(event);
    place();
}

void VendorHeader::place() {
    // Nothing to place before the first setVendor().
    if (!cover_)
        return;
    cover_->setGeometry(0, 0, pictures_->width(), kCoverHeight);
    const int ring = logoSize_ + 2 * kRing;
    // The logo's centre on the cover's lower edge.
    logoRing_->move((pictures_->width() - ring) / 2, kCoverHeight - ring / 2);
    // Keeps the ring above the cover it overlaps.
    logoRing_->raise();
}

} // namespace orvane
