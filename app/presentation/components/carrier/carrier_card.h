#pragma once

#include "domain/employee/employee.h"
#include "presentation/components/carrier/status_chip.h"
#include "presentation/components/surface_box.h"

#include <functional>

class QVBoxLayout;

namespace orvane {

// One carrier: picture with its status mark, name, phone number, the status, live-tracking and map
// chips, and a delete button. The card only reports taps; the screen asks and acts.
class CarrierCard : public SurfaceBox {
    Q_OBJECT
public:
    struct Params {
        Employee employee;
        std::function<void()> onToggleStatus;
        std::function<void()> onToggleLiveTracking;
        std::function<void()> onViewMap;
        std::function<void()> onDelete;
    };
    explicit CarrierCard(Params params, QWidget* parent = nullptr);

    const Employee& employee() const { return params_.employee; }
    // A carrier without an active flag counts as inactive.
    static bool isActive(const Employee& employee) { return employee.isActive.value_or(false); }

private:
    QWidget* buildAvatar();
    QWidget* buildStatusMark(QWidget* holder);
    void buildNameAndPhone(QVBoxLayout* column);
    QWidget* buildChips();
    QWidget* buildDeleteButton();

    Params params_;
};

} // namespace orvane
