#pragma once

#include "domain/order/order.h"

#include <kit/core/state/shared_list.h>

#include <QAbstractListModel>
#include <QSet>

namespace orvane {

// The orders of the live list, one row each, shared with the order state they come from (a new
// page or a new order copies nothing), and the decisions under way on them. sync() tells the view
// only what changed: the rows inserted or removed, the rows whose order or spinner changed.
class OrderListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        OrderIdRole = Qt::UserRole + 1,
        CustomerNameRole,
        StatusRole,        // the wire name
        StatusTextRole,    // the translated label of the status chip
        CreatedAtTextRole, // empty while the order waits (the card shows no date then)
        ItemsRole,         // the texts of the items' pills
        LotteryRole,       // from a food lottery: the red frame and the banner
        InitialsRole,
        ProcessingRole, // a decision runs: the spinner in place of the controls
        DecidableRole,  // the reject and accept controls show
    };

    explicit OrderListModel(QObject* parent = nullptr);

    // Takes the orders and the decisions under way, telling the view what changed.
    void sync(const kit::SharedList<Order>& orders, const QSet<qint64>& decisions);

    const Order& orderAt(int row) const { return orders_[row]; }
    bool isProcessing(int row) const { return decisions_.contains(orders_[row].id); }
    // Whether any listed order's decision runs; costs the decisions in flight, not the list.
    bool anyProcessing() const;
    // The row of the order with this id, or -1.
    int rowOf(qint64 orderId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    kit::SharedList<Order> orders_;
    QSet<qint64> decisions_;
};

} // namespace orvane
