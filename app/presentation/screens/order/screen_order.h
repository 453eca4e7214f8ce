#pragma once

#include "presentation/controllers/cubit/order/order_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollArea;
class QStackedLayout;

namespace orvane {

class EmployeeCubit;
class OrderCubit;
class PlainLabel;

// One order in full ("/order/:id"): status, date, lines, amounts, payment and customer, a button
// to the web map and, while the order is prepared, the hand-over to a free carrier. It shows only
// the order its id names; everything else comes from the order state holder.
class ScreenOrder : public QWidget {
    Q_OBJECT
public:
    explicit ScreenOrder(QString id, QWidget* parent = nullptr);

    const QString& id() const { return id_; }
    // The router shows another order in this screen: that one is loaded, the carriers are not.
    void setId(QString id);
    // The order the id names, when the state holds it; the order loaded before never counts.
    static const Order* orderNamed(const OrderState& state, const QString& id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopBar();
    // What the screen draws from a state; a publication that changes none of it is not redrawn.
    struct Shown {
        OrderStatusRequest request = OrderStatusRequest::initial;
        std::optional<Order> order;
        QString errorMessage;
        bool operator==(const Shown&) const = default;
    };
    Shown shownFrom(const OrderState& state) const;
    void build(const OrderState& state);
    void buildOrder(const Order& order);
    void followWindowWidth();
    void close();

    OrderCubit& orders_;
    EmployeeCubit& carriers_;
    QString id_;
    std::optional<Shown> built_;
    QWidget* topBar_ = nullptr;
    PlainLabel* title_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* holder_ = nullptr; // the error, the not-found text or the order
    QPointer<QWidget> watchedWindow_;
};

} // namespace orvane
