/*
 * sampleOrder builds a fixed order from an id. The name, price, lines and creation time all follow
 * from the id, or from variant when variant is given. samplePage fills a page with the orders of
 * consecutive ids.
 */
#pragma once

#include <applications/models/paginated_response.h>
#include <domain/order/order.h>

#include <QStringList>

namespace testsupport {

// Orders as a Kabul restaurant sees them: Dari, Pashto and English names, a few lines each.
inline orvane::Order sampleOrder(qint64 id, orvane::OrderStatus status = orvane::OrderStatus::wait,
                                 int variant = -1) {
    static const QStringList names = {
        QStringLiteral("احمد ولی کریمی"),    QStringLiteral("Sarah Johnson"),
        QStringLiteral("ګل مکۍ زدران"),      QStringLiteral("فریبا نوری"),
        QStringLiteral("Mohammad Yusuf"),    QStringLiteral("زرمینه احمدزۍ"),
        QStringLiteral("Ali Reza Hosseini"), QStringLiteral("مرسل حبیبی"),
    };
    static const QStringList foods = {QStringLiteral("قابلی پلو"), QStringLiteral("Mantu"),
                                      QStringLiteral("بولانی"),    QStringLiteral("Chicken Kabob"),
                                      QStringLiteral("آش"),        QStringLiteral("شیریخ")};
    // The variant v is the id (or variant) modulo the eight names. For example, id 10 gives v=2.
    const int v = int((variant < 0 ? id : variant) % names.size());
    orvane::Order order;
    order.id = id;
    order.customerName = names[v];
    order.status = status;
    // The total follows v, not the lines: v=2 gives 450.
    order.totalPrice = 350 + 50 * v;
    order.deliveryCost = QStringLiteral("50");
    // Each id is ten minutes older. Id 10 is created at 10:50 on the base day.
    order.createdAt = QDateTime(QDate(2025, 5, 12), QTime(12, 30)).addSecs(-600 * id);
    // The order has v%3+1 lines. For v=2 these are three lines with foods 2, 3 and 4, quantities
    // 3, 1 and 2, and subtotals 450, 150 and 300.
    for (int line = 0; line <= v % 3; ++line) {
        orvane::OrderItem item;
        item.foodName = foods[(v + line) % foods.size()];
        item.quantity = 1 + (v + line) % 3;
        item.price = 150;
        item.subtotal = item.price * item.quantity;
        order.items.append(item);
    }
    // This counts lines, not quantities.
    order.totalItems = order.items.size();
    return order;
}

// The page of ids first..first+size-1, pointing at a next page when next is given.
inline orvane::PaginatedResponse<orvane::Order>
samplePage(qint64 first, int size, std::optional<QString> next = std::nullopt,
           orvane::OrderStatus status = orvane::OrderStatus::wait) {
    orvane::PaginatedResponse<orvane::Order> page;
    for (int i = 0; i < size; ++i)
        page.results.append(sampleOrder(first + i, status));
    // count is this page's size, not a total across pages.
    page.count = size;
    page.next = std::move(next);
    return page;
}

} // namespace testsupport
