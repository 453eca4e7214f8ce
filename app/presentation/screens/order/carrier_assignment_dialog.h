#pragma once

#include "domain/order/order.h"
#include "presentation/controllers/cubit/employee_state.h"
#include "presentation/controllers/cubit/order/order_state.h"

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace orvane {

class EmployeeCubit;
class OrderCubit;

// The content of the carrier-assignment dialog. It closes on the outcome of an assignment started
// here only: an outcome the order holder still keeps from an earlier one is not this dialog's.
class CarrierAssignmentDialog : public QWidget {
    Q_OBJECT
public:
    CarrierAssignmentDialog(Order order, OrderCubit& orders, EmployeeCubit& carriers,
                            QWidget* parent = nullptr);

    QAbstractButton* cancelButton() const { return cancel_; }

private:
    // What the content shows; a publication that changes none of it is not redrawn.
    struct Shown {
        EmployeeRequest request = EmployeeRequest::initial;
        QString errorMessage;
        QList<FreeEmployee> carriers;
        bool assigning = false;
        bool operator==(const Shown& other) const;
    };
    Shown shownFrom(const EmployeeState& carriers, const OrderState& orders) const;
    void build();
    void buildList(const QList<FreeEmployee>& carriers, bool assigning);
    void onOrderState(const OrderState& previous, const OrderState& next);
    void assign(qint64 carrierId);
    void finish(bool success, const QString& message);

    Order order_;
    OrderCubit& orders_;
    EmployeeCubit& carriers_;
    QWidget* content_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    std::optional<Shown> built_;
    bool started_ = false; // an assignment was started here
    bool finished_ = false;
};

} // namespace orvane
