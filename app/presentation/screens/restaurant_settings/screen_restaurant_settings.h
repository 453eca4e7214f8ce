#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kit {
class OneShotTimer;
}

namespace orvane {

class VendorCubit;
struct VendorState;

// The restaurant-edit tab: the profile form over the location editor, and a toast for each
// outcome of the vendor holder's operations while the tab is shown.
class ScreenRestaurantSettings : public QWidget {
    Q_OBJECT
public:
    // searchTimer: for the location editor's search; tests pass their own.
    explicit ScreenRestaurantSettings(QWidget* parent = nullptr,
                                      std::function<std::unique_ptr<kit::OneShotTimer>()> searchTimer = {});

private:
    void showLocation(const VendorState& state);
    void toast(const VendorState& state);

    VendorCubit& cubit_;
    std::function<std::unique_ptr<kit::OneShotTimer>()> searchTimer_;
    QWidget* locationSlot_;
    QWidget* location_ = nullptr;
};

} // namespace orvane
