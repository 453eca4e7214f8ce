#include "presentation/components/order/order_list_model.h"

#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/initials.h"

#include <algorithm>

namespace orvane {

namespace {

// Equal by value, payment type included (the order's own equality leaves it out, the card shows it).
bool sameOrder(const Order& a, const Order& b) {
    return a == b && a.orderType == b.orderType;
}

QString itemText(const OrderItem& item) {
    return item.foodName + QStringLiteral(" \u00D7") + QString::number(item.quantity);
}

} // namespace

OrderListModel::OrderListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int OrderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(orders_.size());
}

int OrderListModel::rowOf(qint64 orderId) const {
    for (qsizetype i = 0; i < orders_.size(); ++i)
        if (orders_[i].id == orderId)
            return int(i);
    return -1;
}

bool OrderListModel::anyProcessing() const {
    for (qint64 id : decisions_)
        if (rowOf(id) >= 0)
            return true;
    return false;
}

void OrderListModel::sync(const kit::SharedList<Order>& orders, const QSet<qint64>& decisions) {
    // Only what changed is told: a new page adds its rows, a new order one row, a decided one
    // takes one away. The front and the back that the list still shares with the shown one are
    // known equal without comparing their orders, so a page costs the same however long the list.
    const qsizetype shown = orders_.size();
    const qsizetype wanted = orders.size();
    qsizetype prefix = std::min({orders.sharedPrefix(orders_), shown, wanted});
    while (prefix < shown && prefix < wanted && sameOrder(orders_[prefix], orders[prefix]))
        ++prefix;
    qsizetype suffix = std::min(orders.sharedSuffix(orders_), std::min(shown, wanted) - prefix);
    while (suffix < shown - prefix && suffix < wanted - prefix &&
           sameOrder(orders_[shown - 1 - suffix], orders[wanted - 1 - suffix]))
        ++suffix;
    const qsizetype removed = shown - suffix - prefix;
    const qsizetype inserted = wanted - suffix - prefix;
    // Rows changed in place keep their place: the view keeps their neighbours where they are.
    const qsizetype replaced = std::min(removed, inserted);
    if (removed > replaced) {
        beginRemoveRows({}, int(prefix + replaced), int(prefix + removed - 1));
        orders_ = orders;
        endRemoveRows();
    } else if (inserted > replaced) {
        beginInsertRows({}, int(prefix + replaced), int(prefix + inserted - 1));
        orders_ = orders;
        endInsertRows();
    } else {
        orders_ = orders;
    }
    if (replaced > 0)
        emit dataChanged(index(int(prefix)), index(int(prefix + replaced - 1)));
    if (decisions == decisions_)
        return;
    // Only the rows whose spinner starts or stops.
    QSet<qint64> changed = decisions;
    changed.unite(decisions_);
    for (qint64 id : decisions)
        if (decisions_.contains(id))
            changed.remove(id);
    decisions_ = decisions;
    for (qint64 id : std::as_const(changed))
        if (const int row = rowOf(id); row >= 0)
            emit dataChanged(index(row), index(row), {ProcessingRole, DecidableRole});
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Order& order = orders_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case CustomerNameRole:
        return order.customerName;
    case OrderIdRole:
        return order.id;
    case StatusRole:
        return OrderStatusEx::wireName(order.status);
    case StatusTextRole:
        return OrderStatusEx::toLongString(order.status);
    case CreatedAtTextRole:
        return order.status == OrderStatus::wait || !order.createdAt
                   ? QString()
                   : Formatting::toReadableString2(*order.createdAt);
    case ItemsRole: {
        QStringList texts;
        for (const OrderItem& item : order.items)
            texts << itemText(item);
        return texts;
    }
    case LotteryRole:
        return order.orderType == OrderType::diridPayment;
    case InitialsRole:
        return initialsOf(order.customerName, 2);
    case ProcessingRole:
        return isProcessing(index.row());
    case DecidableRole:
        return !isProcessing(index.row()) && order.status == OrderStatus::wait;
    case Qt::AccessibleTextRole: {
        QStringList parts{order.customerName, OrderStatusEx::toLongString(order.status)};
        const QString when = data(index, CreatedAtTextRole).toString();
        if (!when.isEmpty())
            parts << when;
        parts << data(index, ItemsRole).toStringList();
        return parts.join(QStringLiteral(", "));
    }
    case Qt::AccessibleDescriptionRole:
        // Fixed English labels, as the controls show them.
        return data(index, DecidableRole).toBool() ? QStringLiteral("Cancel, Accept") : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    const std::pair<int, const char*> mine[] = {
        {OrderIdRole, "orderId"},       {CustomerNameRole, "customerName"}, {StatusRole, "status"},
        {StatusTextRole, "statusText"}, {CreatedAtTextRole, "createdAt"},   {ItemsRole, "items"},
        {LotteryRole, "lottery"},       {InitialsRole, "initials"},         {ProcessingRole, "processing"},
        {DecidableRole, "decidable"}};
    for (const auto& [role, name] : mine)
        names.insert(role, name);
    return names;
}

} // namespace orvane
