/*
 * Builds the restaurant-edit tab as one column: a heading with the profile form, then a heading
 * over a centred slot that holds the location editor, then fixed space and a stretch at the foot.
 * Two bindings on the vendor holder drive the tab. One swaps the location slot only when the
 * status enters or leaves updatingLocation. The other raises a toast on any change of status or
 * error message. The editor's chosen place goes back, detached, to the holder's updateLocation,
 * and the injected factory gives each new editor its own search timer.
 */
#include "presentation/screens/restaurant_settings/screen_restaurant_settings.h"

#include "presentation/components/alert_helper.h"
#include "presentation/components/loading_state.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_settings/form_update_resturant.h"
#include "presentation/screens/restaurant_settings/settings_parts.h"
#include "presentation/screens/restaurant_settings/update_location.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/one_shot_timer.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

ScreenRestaurantSettings::ScreenRestaurantSettings(
    QWidget* parent, std::function<std::unique_ptr<kit::OneShotTimer>()> searchTimer)
    : QWidget(parent)
    , cubit_(kit::lookup<VendorCubit>(this))
    , searchTimer_(std::move(searchTimer)) {
    setObjectName(QStringLiteral("screenRestaurantSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(sectionHeading(AppStrings::restaurantSettingsUpdateInfo(), "updateInfoTitle", this));
    column->addWidget(new FormUpdateResturant(this));
    column->addWidget(
        sectionHeading(AppStrings::restaurantSettingsUpdateLocation(), "updateLocationHeading", this));
    auto* centre = new QHBoxLayout;
    locationSlot_ = slotIn(this);
    // 520 wide, or the whole width on a narrower window.
    locationSlot_->setMaximumWidth(520);
    locationSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    centre->addWidget(locationSlot_, 100); // takes the room up to its 520, the rest goes to the sides
    centre->addStretch(1);
    column->addLayout(centre);
    column->addSpacing(200);
    column->addStretch(1);
    // The builder runs only when the test below is true, so a move between two statuses that are
    // both other than updatingLocation keeps the same editor, along with whatever was typed into
    // its search.
    kit::bindBuilder(
        cubit_, this, [this](const VendorState& state) { showLocation(state); },
        [](const VendorState& previous, const VendorState& next) {
            // Example: updated to failedUpdate gives false != false, so nothing is rebuilt;
            // updatingLocation to updatedLocation gives true != false, so a fresh editor replaces
            // the loading state.
            return (previous.status == VendorStatusRequest::updatingLocation) !=
                   (next.status == VendorStatusRequest::updatingLocation);
        });
    kit::bindListener(
        cubit_, this, [this](const VendorState& state) { toast(state); },
        [](const VendorState& previous, const VendorState& next) {
            // Either part changing counts: two failures in a row with different messages each get
            // a toast, while the same status and message published twice give only one.
            return previous.status != next.status || previous.errorMessage != next.errorMessage;
        });
}

void ScreenRestaurantSettings::showLocation(const VendorState& state) {
    // While the location is being saved the slot shows a loading state; in every other status it
    // gets a newly made editor.
    if (state.status == VendorStatusRequest::updatingLocation) {
        location_ = new LoadingState(locationSlot_);
    } else {
        // Made anew after a save, so its search starts empty.
        QPointer<ScreenRestaurantSettings> self(this);
        location_ = new UpdateLocation(
            [self](const PlaceInfo& place) {
                if (self)
                    kit::detach(self->cubit_.updateLocation(place));
            },
            locationSlot_, searchTimer_ ? searchTimer_() : nullptr);
    }
    // replaceIn hides the previous editor or loading state and defers its deletion.
    replaceIn(locationSlot_, location_);
}

void ScreenRestaurantSettings::toast(const VendorState& state) {
    // Each outcome maps to one alert. The two failure cases prefer the holder's message and fall
    // back to a fixed text when it is empty. The plain error status shows nothing without a
    // message, and the remaining statuses, the busy ones included, stay silent.
    switch (state.status) {
    case VendorStatusRequest::updated:
        AlertHelper::show(this, AppStrings::restaurantSettingsUpdateSuccess(), AlertType::success);
        break;
    case VendorStatusRequest::updatedLocation:
        AlertHelper::show(this, AppStrings::restaurantSettingsLocationSuccess(), AlertType::success);
        break;
    case VendorStatusRequest::failedUpdate:
        AlertHelper::show(this,
                          state.errorMessage.isEmpty() ? AppStrings::restaurantSettingsUpdateError()
                                                       : state.errorMessage,
                          AlertType::error);
        break;
    case VendorStatusRequest::failedUpdateLocation:
        AlertHelper::show(this,
                          state.errorMessage.isEmpty() ? AppStrings::restaurantSettingsLocationError()
                                                       : state.errorMessage,
                          AlertType::error);
        break;
    case VendorStatusRequest::error:
        if (!state.errorMessage.isEmpty())
            AlertHelper::show(this, state.errorMessage, AlertType::error);
        break;
    default:
        break;
    }
}

} // namespace orvane
