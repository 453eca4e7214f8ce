#pragma once

#include "domain/order/order.h"

#include <kit/core/state/shared_list.h>

#include <QAbstractListModel>
#include <QSet>

namespace orvane {

// The orders of the live list, one row each, shared with the order state they come from (a new
// page or a new order copies nothing), and the decisions under way on them. sync() tells the view
// only what changed, matching rows by order id: an order that is gone is a removed row, one that
// is new (or moved) an inserted row, and only an order that keeps its id and changes its content,
// or its spinner, a changed row. So an order that takes another's place under the pointer is
// never told as the same card changing.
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

    const Order& orderAt(int row) const { return stepping_ ? steppingAt(row) : orders_[row]; }
    bool isProcessing(int row) const { return decisions_.contains(orderAt(row).id); }
    // Whether any listed order's decision runs; costs the decisions in flight, not the list.
    bool anyProcessing() const;
    // The row of the order with this id, or -1.
    int rowOf(qint64 orderId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Tells the rows between the front and the back that kept their orders in steps, the removed
    // ones first, then the inserted ones; meanwhile the rows read as the view has been told them.
    void syncMiddle(const kit::SharedList<Order>& orders, qsizetype front, qsizetype back,
                    QList<qsizetype>& changed);
    const Order& steppingAt(int row) const;

    kit::SharedList<Order> orders_;
    QSet<qint64> decisions_;
    // While syncMiddle() runs, orders_ still holds the orders shown before; the rows read as its
    // first stepFront_, then the orders of stepRows_ (old and new), then its last stepBack_.
    QList<const Order*> stepRows_;
    qsizetype stepFront_ = 0;
    qsizetype stepBack_ = 0;
    bool stepping_ = false;
};

} // namespace orvane
