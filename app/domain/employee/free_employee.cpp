/*
 * Reads a free carrier. It first checks that "id" and "return_time" are present integers and that
 * "name" is present, so an absent key throws instead of becoming 0 or empty text.
 */
#include "domain/employee/free_employee.h"

#include "domain/json_read.h"

namespace orvane {

FreeEmployee FreeEmployee::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    for (const char* key : {"id", "return_time"}) {
        const nlohmann::json* value = field(json, key);
        if (!value || !value->is_number_integer())
            throw JsonReadError(std::string("free carrier: \"") + key + "\" must be an integer");
    }
    if (!field(json, "name"))
        throw JsonReadError("free carrier: \"name\" is required");
    // A "return_time" above the qint64 range still throws here.
    intOrZero(json, "return_time"); // in range, though not kept
    FreeEmployee e;
    e.id = intOrZero(json, "id");
    e.profile = text(json, "profile");
    e.name = text(json, "name");
    return e;
}

} // namespace orvane
