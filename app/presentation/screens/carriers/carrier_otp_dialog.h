#pragma once

#include "presentation/controllers/cubit/employee_state.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace kit {
class OtpBoxes;
} // namespace kit

namespace orvane {

class EmployeeCubit;

// The code dialog of adding a carrier: the service calls the carrier and tells a six-digit code,
// which the vendor types here. A tap outside does not close it; only cancel does, while no check runs.
class CarrierOtpDialog : public QWidget {
    Q_OBJECT
public:
    CarrierOtpDialog(QString number, EmployeeCubit& cubit, std::function<void(QString code)> onCompleted,
                     QWidget* parent = nullptr);
    kit::OtpBoxes* boxes() const { return boxes_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Closes the layer that holds the dialog.
    void dismiss();

private:
    QWidget* buildBody();
    void build(const EmployeeState& state);

    QString number_;
    kit::OtpBoxes* boxes_ = nullptr;
    QWidget* spinner_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

} // namespace orvane
