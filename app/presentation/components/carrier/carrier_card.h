#pragma once

#include "domain/employee/employee.h"

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QPushButton>

#include <functional>

class QToolButton;

namespace orvane {

// One of the chips of a carrier card: icon and label in its colour on a pill tinted with it.
class StatusChip : public QPushButton {
    Q_OBJECT
public:
    StatusChip(kit::Glyph icon, const QString& label, const QColor& color, std::function<void()> onTap,
               QWidget* parent = nullptr);
    QColor color() const { return color_; }

private:
    QColor color_;
};

// One carrier: picture with its status mark, name, phone number, the status, live-tracking and map
// chips, and a delete button. The card only reports taps; the screen asks and acts.
class CarrierCard : public QFrame {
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

    static const QColor kGreen;
    static const QColor kOrange;
    static const QColor kBlue;

private:
    QWidget* buildAvatar();

    Params params_;
};

} // namespace orvane
