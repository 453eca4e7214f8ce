#pragma once

#include "domain/order/order.h"
#include "presentation/controllers/cubit/employee_state.h"
#include "presentation/controllers/cubit/order/order_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace orvane {

class EmployeeCubit;
class OrderCubit;

// The dialogs of the order details.
class OrderDialogs {
public:
    OrderDialogs() = delete;
    // Lets the vendor hand the order to one of its carriers free right now; completes when the
    // dialog closes.
    static QCoro::Task<> packOrderAndAssignEmployee(QWidget* context, Order order);

    // The width of the carrier list for a window width: 40 % from 950 up, else 80 %.
    static int listWidth(int windowWidth);
};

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
