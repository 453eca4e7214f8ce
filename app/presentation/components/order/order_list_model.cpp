#include "presentation/components/order/order_list_model.h"

#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/initials.h"
#include "presentation/utils/outside_text.h"

#include <QHash>

#include <algorithm>

namespace orvane {

namespace {

// Equal by value, payment type included (the order's own equality leaves it out, the card shows it).
bool sameOrder(const Order& a, const Order& b) {
    return a == b && a.orderType == b.orderType;
}

QString itemText(const QString& foodName, qint64 quantity) {
    return foodName + QStringLiteral(" \u00D7") + QString::number(quantity);
}

} // namespace

OrderListModel::OrderListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int OrderListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(stepping_ ? stepFront_ + stepRows_.size() + stepBack_ : orders_.size());
}

const Order& OrderListModel::steppingAt(int row) const {
    if (row < stepFront_)
        return orders_[row];
    const qsizetype middle = row - stepFront_;
    if (middle < stepRows_.size())
        return *stepRows_[middle];
    return orders_[orders_.size() - (stepFront_ + stepRows_.size() + stepBack_ - row)];
}

int OrderListModel::rowOf(qint64 orderId) const {
    const int rows = rowCount();
    for (int i = 0; i < rows; ++i)
        if (orderAt(i).id == orderId)
            return i;
    return -1;
}

bool OrderListModel::anyProcessing() const {
    for (qint64 id : decisions_)
        if (rowOf(id) >= 0)
            return true;
    return false;
}

void OrderListModel::sync(const kit::SharedList<Order>& orders, const QSet<qint64>& decisions) {
    // Only what changed is told. The front and the back that the list still shares with the shown
    // one are known equal without comparing their orders, so a page costs the same however long
    // the list; past them, rows are matched by order id.
    const kit::SharedList<Order>& previous = orders_;
    const qsizetype shown = previous.size();
    const qsizetype wanted = orders.size();
    QList<qsizetype> changed; // rows of orders that kept their id and changed
    qsizetype front = std::min({orders.sharedPrefix(previous), shown, wanted});
    for (; front < shown && front < wanted && previous[front].id == orders[front].id; ++front)
        if (!sameOrder(previous[front], orders[front]))
            changed << front;
    qsizetype back = std::min(orders.sharedSuffix(previous), std::min(shown, wanted) - front);
    for (; back < shown - front && back < wanted - front &&
           previous[shown - 1 - back].id == orders[wanted - 1 - back].id;
         ++back)
        if (!sameOrder(previous[shown - 1 - back], orders[wanted - 1 - back]))
            changed << wanted - 1 - back;
    const qsizetype removed = shown - back - front;
    const qsizetype inserted = wanted - back - front;
    // A row shows its new content only once it is told changed: then the rows around a removal or
    // an insertion read the same before and after it.
    if ((removed > 0 && inserted > 0) || (!changed.isEmpty() && (removed > 0 || inserted > 0))) {
        syncMiddle(orders, front, back, changed);
    } else if (removed > 0) {
        beginRemoveRows({}, int(front), int(front + removed - 1));
        orders_ = orders;
        endRemoveRows();
    } else if (inserted > 0) {
        beginInsertRows({}, int(front), int(front + inserted - 1));
        orders_ = orders;
        endInsertRows();
    } else {
        orders_ = orders;
    }
    std::sort(changed.begin(), changed.end());
    for (qsizetype i = 0; i < changed.size();) {
        qsizetype last = i;
        while (last + 1 < changed.size() && changed[last + 1] == changed[last] + 1)
            ++last;
        emit dataChanged(index(int(changed[i])), index(int(changed[last])));
        i = last + 1;
    }
    if (decisions == decisions_)
        return;
    // Only the rows whose spinner starts or stops.
    QSet<qint64> spinning = decisions;
    spinning.unite(decisions_);
    for (qint64 id : decisions)
        if (decisions_.contains(id))
            spinning.remove(id);
    decisions_ = decisions;
    for (qint64 id : std::as_const(spinning))
        if (const int row = rowOf(id); row >= 0)
            emit dataChanged(index(row), index(row), {ProcessingRole, DecidableRole});
}

void OrderListModel::syncMiddle(const kit::SharedList<Order>& orders, qsizetype front, qsizetype back,
                                QList<qsizetype>& changed) {
    const kit::SharedList<Order>& previous = orders_; // until every step is told
    const qsizetype oldCount = previous.size() - back - front;
    const qsizetype newCount = orders.size() - back - front;
    QHash<qint64, qsizetype> newPlace;
    newPlace.reserve(newCount);
    for (qsizetype i = 0; i < newCount; ++i)
        if (const qint64 id = orders[front + i].id; !newPlace.contains(id))
            newPlace.insert(id, i);
    // The orders of both that keep their order among themselves (a longest run of old rows whose
    // new places rise) stay in their rows; every other old one leaves its row, and a new or moved
    // one comes in at its new row.
    QList<qsizetype> place(oldCount);
    QList<qsizetype> tails;                // the last row of the best rising run of each length
    QList<qsizetype> before(oldCount, -1); // the row before each one in its run
    for (qsizetype j = 0; j < oldCount; ++j) {
        place[j] = newPlace.value(previous[front + j].id, -1);
        if (place[j] < 0)
            continue;
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), place[j],
                             [&place](qsizetype row, qsizetype value) { return place[row] < value; });
        if (at != tails.begin())
            before[j] = *(at - 1);
        if (at == tails.end())
            tails.append(j);
        else
            *at = j;
    }
    QList<bool> stays(oldCount, false);
    QList<bool> kept(newCount, false);
    for (qsizetype j = tails.isEmpty() ? -1 : tails.last(); j >= 0; j = before[j]) {
        stays[j] = true;
        kept[place[j]] = true;
    }

    stepRows_.clear();
    stepRows_.reserve(std::max(oldCount, newCount));
    for (qsizetype j = 0; j < oldCount; ++j)
        stepRows_.append(&previous[front + j]);
    stepFront_ = front;
    stepBack_ = back;
    stepping_ = true;
    // From the bottom up, so that the rows above a removal keep their numbers.
    for (qsizetype j = oldCount - 1; j >= 0; --j) {
        if (stays[j])
            continue;
        qsizetype first = j;
        while (first > 0 && !stays[first - 1])
            --first;
        beginRemoveRows({}, int(front + first), int(front + j));
        stepRows_.remove(first, j - first + 1);
        endRemoveRows();
        j = first;
    }
    // From the top down: every row above an insertion stands where it ends.
    for (qsizetype i = 0; i < newCount; ++i) {
        if (kept[i]) {
            if (!sameOrder(*stepRows_[i], orders[front + i]))
                changed << front + i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < newCount && !kept[last + 1])
            ++last;
        beginInsertRows({}, int(front + i), int(front + last));
        stepRows_.insert(i, last - i + 1, nullptr);
        for (qsizetype k = i; k <= last; ++k)
            stepRows_[k] = &orders[front + k];
        endInsertRows();
        i = last;
    }
    stepping_ = false;
    stepRows_ = {};
    orders_ = orders;
}

QVariant OrderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Order& order = orderAt(index.row());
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
            texts << itemText(item.foodName, item.quantity);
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
        // Read out as the card shows it: the service's texts without their direction controls.
        QStringList parts{outsideText(order.customerName), OrderStatusEx::toLongString(order.status)};
        const QString when = data(index, CreatedAtTextRole).toString();
        if (!when.isEmpty())
            parts << when;
        for (const OrderItem& item : order.items)
            parts << itemText(outsideText(item.foodName), item.quantity);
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
