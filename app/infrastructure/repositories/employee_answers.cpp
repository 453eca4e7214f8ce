/*
 * Reads the three carrier answers into domain records. The two list answers share carrierList,
 * which checks the body's shape and its elements up front, before any record is built. A bad
 * element therefore fails the whole answer instead of producing a partial list.
 */
#include "infrastructure/repositories/employee_answers.h"

#include "domain/json_read.h"

namespace orvane::employeeanswers {

namespace {

using nlohmann::json;

// The "carriers" list of an answer object, each element an object.
const json& carrierList(const json& body) {
    if (!body.is_object())
        throw JsonReadError(std::string("carriers: expected an object, got ") + body.type_name());
    const json* list = jsonread::field(body, "carriers");
    // An absent or null "carriers" is refused in the same way as one that is not a list; there is
    // no empty default.
    if (!list || !list->is_array())
        throw JsonReadError("carriers: \"carriers\" must be a list");
    jsonread::requireObjects(*list, "carriers");
    return *list;
}

} // namespace

QList<FreeEmployee> readFreeEmployees(const json& body) {
    QList<FreeEmployee> carriers;
    for (const auto& element : carrierList(body))
        carriers.append(FreeEmployee::fromJson(element));
    return carriers;
}

Employee readCarrier(const json& body) {
    if (!body.is_object())
        throw JsonReadError(std::string("carrier: expected an object, got ") + body.type_name());
    return Employee::fromJson(body);
}

std::pair<QList<Employee>, EmployeeStatus> readEmployees(const json& body) {
    QList<Employee> carriers;
    for (const auto& element : carrierList(body))
        carriers.append(Employee::fromJson(element));
    // The counts are read from the same body object as the list, by EmployeeStatus::fromJson.
    return {carriers, EmployeeStatus::fromJson(body)};
}

} // namespace orvane::employeeanswers
