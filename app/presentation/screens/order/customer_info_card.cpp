#include "presentation/screens/order/customer_info_card.h"

#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/order_detail_parts.h"
#include "presentation/screens/order/phone_pill.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane::orderdetails {

QWidget* buildCustomerInfo(const Order& order, QWidget* parent) {
    const NamedStyles& styles = getLightTheme().styles;
    SurfaceBox* frame = detailCard(QStringLiteral("customerInfo"), parent);
    QVBoxLayout* column = columnOf(frame);
    column->addWidget(sectionTitle(AppStrings::customerTitle(), QStringLiteral("customerTitle"), frame));
    column->addWidget(detailLabel(AppStrings::customerNameLabel(), {}, styles.detailNote, frame));
    column->addWidget(detailLabel(outsideText(order.customerName), QStringLiteral("customerName"),
                                  styles.detailStrong, frame));
    if (!order.userPhone.isEmpty()) {
        // The pill reads left to right inside; a row of the card's own direction puts it at the
        // card's reading start (an alignment on the pill would resolve against its direction).
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new PhonePill(order.userPhone, frame));
        row->addStretch(1);
        column->addLayout(row);
    }
    return frame;
}

} // namespace orvane::orderdetails
