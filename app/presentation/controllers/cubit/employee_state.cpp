/*
 * Gives the carrier state its copies and a field-by-field equality that compares carriers with
 * sameInEveryField rather than with their own equality.
 */
#include "presentation/controllers/cubit/employee_state.h"

#include <algorithm>

namespace orvane {

namespace {

template <typename T> bool sameLists(const QList<T>& a, const QList<T>& b) {
    // Both ranges are given, so lists of different lengths are unequal; the order of the carriers
    // matters.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const T& x, const T& y) { return x.sameInEveryField(y); });
}

} // namespace

EmployeeState EmployeeState::copyWith(EmployeeRequest newRequest) const {
    EmployeeState copy = *this;
    copy.request = newRequest;
    return copy;
}

EmployeeState EmployeeState::clearSelection() const {
    EmployeeState copy = *this;
    copy.selectedEmployee.reset();
    return copy;
}

bool EmployeeState::operator==(const EmployeeState& o) const {
    // Two empty selections are equal; an empty one and a held one are not; two held ones must
    // match in every field.
    const bool sameSelection = selectedEmployee.has_value() == o.selectedEmployee.has_value() &&
                               (!selectedEmployee || selectedEmployee->sameInEveryField(*o.selectedEmployee));
    return request == o.request && errorMessage == o.errorMessage && employeeStatus == o.employeeStatus &&
           sameLists(freeEmployees, o.freeEmployees) && sameLists(employees, o.employees) && sameSelection;
}

} // namespace orvane
