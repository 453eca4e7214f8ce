/*
 * Builds an Employee from a carrier record of the service, checking each field's JSON type through
 * the jsonread helpers; fromJson throws JsonReadError at the first field it refuses. The two
 * comparisons differ only in whether live tracking and the position count.
 */
#include "domain/employee/employee.h"

#include "domain/json_read.h"

namespace orvane {

Employee Employee::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    const nlohmann::json* id = field(json, "id");
    // An absent or null "id" has to be caught here, because intOrZero would give 0 for it instead
    // of failing.
    if (!id || !id->is_number_integer())
        throw JsonReadError("carrier: \"id\" must be an integer");
    Employee e;
    e.id = intOrZero(json, "id");
    // isActive stays none when the key is absent or null, and only then does it differ from false.
    if (field(json, "is_active"))
        e.isActive = flagOrFalse(json, "is_active");
    e.isOnline = flagOrFalse(json, "is_online");
    // An absent or null list leaves lastLocation empty.
    if (const auto* location = optionalList(json, "last_location")) {
        for (const auto& element : *location) {
            // A coordinate written as an integer is refused, as the service never sends one.
            if (!element.is_number_float())
                throw JsonReadError(std::string("\"last_location\": expected reals, got ") +
                                    element.type_name());
            e.lastLocation.append(element.get<double>());
        }
    }
    e.vendor = intOrZero(json, "vendor");
    e.user = intOrZero(json, "user");
    e.image = text(json, "image");
    e.phoneNumber = text(json, "phone_number");
    e.name = text(json, "name");
    return e;
}

bool Employee::operator==(const Employee& o) const {
    return id == o.id && isActive == o.isActive && vendor == o.vendor && user == o.user && image == o.image &&
           phoneNumber == o.phoneNumber && name == o.name;
}

bool Employee::sameInEveryField(const Employee& o) const {
    return *this == o && isOnline == o.isOnline && lastLocation == o.lastLocation;
}

} // namespace orvane
