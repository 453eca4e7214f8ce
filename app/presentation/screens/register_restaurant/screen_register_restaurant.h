#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QHBoxLayout;
class QStackedLayout;

namespace kit {
class StepIndicator;
}

namespace orvane {

class AppElevatedButton;
class MapCubit;
class StepBasicInfo;
class StepImportantInfo;
class StepPages;
class VendorCubit;
struct MapState;

// Registers the signed-in account's restaurant in three steps (basic information, location,
// important information); a welcome dialog leads home once this page's registration went through.
class ScreenRegisterRestaurant : public QWidget {
    Q_OBJECT
public:
    explicit ScreenRegisterRestaurant(QWidget* parent = nullptr);

    int currentStep() const { return currentStep_; }
    kit::StepIndicator* indicator() const { return indicator_; }
    StepPages* pages() const { return pages_; }
    // Moves to page step; the current step follows the pages' position.
    void moveTo(int step);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildSteps(QWidget* holder);
    kit::StepIndicator* buildIndicator();
    void buildActions();
    void _buildActionsButtons();
    void step1Handler();
    void step2Handler();
    void step3Handler();
    QCoro::Task<> _showWelcomeDialog();
    void startRegistration();

    void build(const VendorState& previous, const VendorState& state);
    void followPlace(const MapState& state);
    void followPosition(qreal position);
    void dropFocus();

    VendorCubit& vendor_;
    MapCubit& map_;
    int currentStep_ = 0;
    // This page sent the registration and has not seen it end yet, or saw it fail.
    bool ownRegistration_ = false;
    bool ownFailure_ = false;
    QStackedLayout* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QWidget* steps_ = nullptr;
    kit::StepIndicator* indicator_ = nullptr;
    StepPages* pages_ = nullptr;
    StepBasicInfo* basic_ = nullptr;
    StepImportantInfo* important_ = nullptr;
    QHBoxLayout* actions_ = nullptr;
    AppElevatedButton* next_ = nullptr;
    AppElevatedButton* register_ = nullptr;
};

} // namespace orvane
