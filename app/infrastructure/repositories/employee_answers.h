#pragma once

#include "domain/employee/employee.h"
#include "domain/employee/employee_status.h"
#include "domain/employee/free_employee.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <utility>

namespace orvane::employeeanswers {

// The carrier answers, apart from the requests so that they can be tried on any input. Each
// throws JsonReadError for an answer it cannot accept.

// The carriers free now: an object whose "carriers" is a list of objects.
QList<FreeEmployee> readFreeEmployees(const nlohmann::json& body);
// One carrier found by phone number: an object.
Employee readCarrier(const nlohmann::json& body);
// The vendor's carriers and their counts: an object whose "carriers" is a list of objects.
std::pair<QList<Employee>, EmployeeStatus> readEmployees(const nlohmann::json& body);

} // namespace orvane::employeeanswers
