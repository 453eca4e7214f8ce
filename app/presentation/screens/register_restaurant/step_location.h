#pragma once

#include <QWidget>

namespace orvane {

// Step 2: the place from the location holder, without a save action.
class StepLocation : public QWidget {
    Q_OBJECT
public:
    explicit StepLocation(QWidget* parent = nullptr);
};

} // namespace orvane
