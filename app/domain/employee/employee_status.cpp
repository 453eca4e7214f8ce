/*
 * Reads the two carrier counts; an absent or null count gives 0, not an error.
 */
#include "domain/employee/employee_status.h"

#include "domain/json_read.h"

namespace orvane {

EmployeeStatus EmployeeStatus::fromJson(const nlohmann::json& json) {
    using namespace jsonread;
    return EmployeeStatus{intOrZero(json, "busy_carriers"), intOrZero(json, "free_carriers")};
}

} // namespace orvane
