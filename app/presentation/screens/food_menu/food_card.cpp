/*
 * Builds a widget card for one food: a 16:9 image with loading and failure placeholders, and an
 * availability badge floated over the image's top right. Below the image come the elided name, an
 * optional discount line and price chips that wrap. The card keeps its own copy of the food and
 * emits tapped on a left-button release inside its bounds. The badge is outside the layout, so
 * resizeEvent places it by hand.
 */
#include "presentation/screens/food_menu/food_card.h"

#include "presentation/components/app_image.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/gui/widgets/flow_layout.h>

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Fixed colours for the available badge and the discount line; the unavailable badge uses the
// theme's error colour instead.
const QColor kAvailableGreen(0x2E, 0x7D, 0x32);
const QColor kDiscountRed(0xE5, 0x39, 0x35);

} // namespace

ImagePlaceholder::ImagePlaceholder(kit::Glyph icon, QWidget* parent)
    : QLabel(parent) {
    // The box falls back to the surface colour when surfaceContainerHighest is not set, and the
    // icon is drawn at 40% opacity.
    const AppTheme theme = getLightTheme();
    const QColor box = theme.colorScheme.surfaceContainerHighest.isValid()
                           ? theme.colorScheme.surfaceContainerHighest
                           : theme.colorScheme.surface;
    QColor iconColour = theme.colorScheme.onSurface;
    iconColour.setAlphaF(0.4);
    setAlignment(Qt::AlignCenter);
    setPixmap(kit::glyphPixmap(icon, 48, iconColour));
    setStyleSheet(QStringLiteral("background: %1;").arg(box.name()));
}

FoodCard::FoodCard(const Food& food, int width, QWidget* parent)
    : QFrame(parent)
    , food_(food) {
    setObjectName(QStringLiteral("foodCard"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("QFrame#foodCard { background: white; border: 1px solid %1; border-radius: 20px; }")
            .arg(colors::grey200.name()));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);

    AppImage::Params params;
    params.imageUrl = food.image.value_or(QString());
    params.fallbackText = food.name;
    // Subtracting 2 leaves one pixel on each side for the card's 1-pixel border. For example, a
    // width of 302 gives a 300 × 168 image, since 300 * 9 / 16 truncates 168.75.
    params.width = width - 2;
    params.height = (width - 2) * 9 / 16;
    params.placeholder = new ImagePlaceholder(kit::Glyph::MenuBook);
    params.errorWidget = new ImagePlaceholder(kit::Glyph::BrokenImage);
    auto* image = new AppImage(std::move(params), this);
    image->setObjectName(QStringLiteral("foodCardImage"));
    picture_ = image;
    column->addWidget(image, 0, Qt::AlignHCenter);

    const bool available = food.isAvailable;
    const QColor badgeColour = available ? kAvailableGreen : getLightTheme().colorScheme.error;
    badge_ =
        new QLabel(available ? AppStrings::foodCardAvailable() : AppStrings::foodCardUnavailable(), this);
    badge_->setObjectName(QStringLiteral("availabilityBadge"));
    // arg with two strings fills %1 with the text colour and %2 with the same colour at 0.15
    // opacity as the background.
    badge_->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px;"
                       " font-size: 12px; font-weight: 600; }")
            .arg(badgeColour.name(), cssColor(badgeColour, 0.15)));
    // adjustSize fixes the badge's width, which resizeEvent needs to place it. raise keeps it
    // drawn above the image.
    badge_->adjustSize();
    badge_->raise();

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(12, 0, 12, 0);
    texts->setSpacing(6);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("foodCardName"));
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: black;"));
    // The name is elided to the card width minus the 24 pixels of side margins, and the full name
    // goes in the tooltip.
    name->setText(name->fontMetrics().elidedText(food.name, Qt::ElideRight, width - 24));
    // A Latin name starts where the card's reading starts, as its prices do.
    name->setAlignment(leadingAlignment(this));
    name->setToolTip(food.name);
    texts->addWidget(name);
    // The discount line shows only when the food has a discount; a value of 15 reads "15% "
    // followed by the localised "off" text.
    if (food.discount) {
        auto* discount = new QLabel(
            QString::number(*food.discount) + QStringLiteral("% ") + AppStrings::foodCardDiscountOff(), this);
        discount->setObjectName(QStringLiteral("foodCardDiscount"));
        discount->setStyleSheet(
            QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(kDiscountRed.name()));
        texts->addWidget(discount);
    }
    auto* chips = new QWidget(this);
    auto* flow = new kit::FlowLayout(chips, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // One chip is made per price, each formatted by Formatting::toAfghaniString; the flow layout
    // wraps them onto further lines when they do not fit the width.
    for (double price : food.prices) {
        auto* chip = new QLabel(Formatting::toAfghaniString(price), chips);
        chip->setObjectName(QStringLiteral("foodCardPrice"));
        chip->setStyleSheet(
            QStringLiteral("background: %1; color: black; border-radius: 12px; padding: 4px 10px;"
                           " font-size: 13px;")
                .arg(colors::grey100.name()));
        flow->addWidget(chip);
    }
    texts->addWidget(chips);
    column->addLayout(texts);
}

// The release must land inside the card, so pressing and dragging off it does not count as a tap.
// The base handler still runs in either case.
void FoodCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QFrame::mouseReleaseEvent(event);
}

void FoodCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // 8 from the top and from the right edge, in either reading direction.
    badge_->move(width() - badge_->width() - 8, 8);
}

} // namespace orvane
