#pragma once

#include <domain/order/order.h>

#include <QStringList>

namespace testsupport {

// Every field of an order, the payment type too, in one line: for comparing orders read two ways
// and for failure messages.
inline QString orderText(const orvane::Order& o) {
    QStringList items;
    for (const orvane::OrderItem& i : o.items)
        items << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(i.image, i.foodName)
                     .arg(i.quantity)
                     .arg(i.price)
                     .arg(i.subtotal);
    QStringList destination;
    for (double d : o.destination)
        destination << QString::number(d, 'g', 17);
    return QStringLiteral("id=%1 name=%2 type=%3 phone=%4 dest=[%5] items=%6 total=%7 delivery=%8 status=%9 "
                          "paid=%10 created=%11 user=%12 lines=[%13]")
        .arg(o.id)
        .arg(o.customerName, QString::number(int(o.orderType)), o.userPhone, destination.join(','))
        .arg(o.totalItems)
        .arg(o.totalPrice, 0, 'g', 17)
        .arg(o.deliveryCost, orvane::OrderStatusEx::wireName(o.status), o.paid ? "paid" : "unpaid",
             o.createdAt ? o.createdAt->toString(Qt::ISODateWithMs) : QStringLiteral("none"))
        .arg(o.user)
        .arg(items.join(';'));
}

} // namespace testsupport
