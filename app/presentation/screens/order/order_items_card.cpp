/*
 * Builds the card that lists an order's lines. buildOrderItems takes a card frame and its column
 * from the shared detail parts, then adds the section title, a divider and one row per item, in
 * the order's own sequence. orderLine makes each row from three parts: the square from picture()
 * at the start, the name and quantity in a column that takes the spare width, and the price and
 * subtotal in a column at the end. An order with no items yields the title and divider alone.
 */
#include "presentation/screens/order/order_items_card.h"

#include "presentation/components/app_image.h"
#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/order_detail_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane::orderdetails {

namespace {

// Side of the square picture in pixels. It is used for the image's requested size and for both
// fixed sizes, so the remote image and the placeholder tile take the same room in every row.
constexpr int kPicture = 50;

// An item with an image address gets a remote image. An item with an empty address gets a tile
// with the restaurant glyph, so each row still starts with a square of the same size.
QWidget* picture(const OrderItem& item, QWidget* parent) {
    if (!item.image.isEmpty()) {
        AppImage::Params params;
        params.imageUrl = item.image;
        params.width = kPicture;
        params.height = kPicture;
        auto* image = new AppImage(params, parent);
        image->setObjectName(QStringLiteral("itemPicture"));
        image->setFixedSize(kPicture, kPicture);
        return image;
    }
    const NamedStyles& styles = getLightTheme().styles;
    auto* tile = new SurfaceBox(styles.pictureTile, parent);
    tile->setObjectName(QStringLiteral("itemTile"));
    tile->setFixedSize(kPicture, kPicture);
    auto* centre = new QVBoxLayout(tile);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(tile);
    icon->setAlignment(Qt::AlignCenter);
    // The glyph is drawn at the tile's device pixel ratio, so the 24-pixel icon is not blurred on
    // high-density screens.
    icon->setPixmap(
        kit::glyphPixmap(kit::Glyph::Restaurant, 24, styles.pictureTileIcon, tile->devicePixelRatioF()));
    centre->addWidget(icon);
    return tile;
}

QWidget* orderLine(const OrderItem& item, QWidget* parent) {
    const NamedStyles& styles = getLightTheme().styles;
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("orderLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    // This part has stretch 0 and the names column below has stretch 1. The names therefore take
    // any spare width, while the picture and the amounts keep their natural widths.
    row->addWidget(picture(item, line), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(
        detailLabel(outsideText(item.foodName), QStringLiteral("lineName"), styles.detailStrong, line));
    names->addWidget(detailLabel(AppStrings::orderQuantity(QString::number(item.quantity)),
                                 QStringLiteral("lineQuantity"), styles.detailNote, line));
    row->addLayout(names, 1);
    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(2);
    QLabel* price = detailLabel(Formatting::toAfghaniString(item.price), QStringLiteral("linePrice"),
                                styles.detailStrong, line);
    QLabel* subtotal = detailLabel(AppStrings::orderSubtotal(Formatting::toAfghaniString(item.subtotal)),
                                   QStringLiteral("lineSubtotal"), styles.detailSmallNote, line);
    // Both amounts stay on one line and align to the trailing edge. In a right-to-left window they
    // therefore line up on the left, the row's far end.
    for (QLabel* amount : {price, subtotal}) {
        amount->setWordWrap(false);
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        amounts->addWidget(amount);
    }
    row->addLayout(amounts);
    return line;
}

} // namespace

QWidget* buildOrderItems(const Order& order, QWidget* parent) {
    SurfaceBox* frame = detailCard(QStringLiteral("orderItems"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::orderItems(), QStringLiteral("itemsTitle"), frame));
    column->addWidget(divider(frame));
    for (const OrderItem& item : order.items)
        column->addWidget(orderLine(item, frame));
    return frame;
}

} // namespace orvane::orderdetails
