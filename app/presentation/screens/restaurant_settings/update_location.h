#pragma once

#include "domain/user/place_info.h"

#include "presentation/components/surface_box.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kit {
class OneShotTimer;
}

namespace orvane {

class AppElevatedButton;
class PillButton;
class MapCubit;
class VendorCubit;
struct MapState;

// The restaurant's location editor: the saved position in the web map, a place search that waits
// for the typing to stop, the device's own position, the place found and the button that hands it
// to the owner.
class UpdateLocation : public SurfaceBox {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 400;

    // timer: the pending search's; a Qt timer when none is given (tests fire their own).
    UpdateLocation(std::function<void(const PlaceInfo&)> onLocationSelected, QWidget* parent = nullptr,
                   std::unique_ptr<kit::OneShotTimer> timer = nullptr);
    ~UpdateLocation() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSavedLocation(const AppTheme& theme);
    void buildSearch(const AppTheme& theme);
    void buildPlace(const AppTheme& theme);
    void onSearchChanged(const QString& text);
    void showVendor();
    void showMap(const MapState& state);

    std::function<void(const PlaceInfo&)> onLocationSelected_;
    std::unique_ptr<kit::OneShotTimer> searchTimer_;
    VendorCubit& vendors_;
    MapCubit& map_;
    QVBoxLayout* column_;
    PillButton* savedLocation_;
    QLineEdit* search_;
    QPushButton* useMyLocation_;
    QLabel* error_;
    QLabel* placeIcon_;
    QLabel* placeAddress_;
    QLabel* placeCoordinates_;
    AppElevatedButton* update_;
};

} // namespace orvane
