/*
 * The estimate's own JSON goes under "data", next to the type's name.
 */
#include "infrastructure/services/socker_models/vendor_status_message.h"

namespace orvane {

nlohmann::ordered_json VendorStatusMessage::toJson() const {
    return SocketEventEx::envelope(type, data.toJson());
}

} // namespace orvane
