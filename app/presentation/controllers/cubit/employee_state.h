#pragma once

#include "domain/employee/employee.h"
#include "domain/employee/employee_status.h"
#include "domain/employee/free_employee.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// Progress of the carrier holder's last operation; every operation shares it.
enum class EmployeeRequest {
    initial,
    loading,
    loaded,
    error,
    searching,
    searchFailed,
    searched,
    otpSent,
    otpVerified,
    deleting,
    deleted,
};

// The vendor's carriers as the carrier holder publishes them.
struct EmployeeState {
    EmployeeRequest request = EmployeeRequest::initial;
    QString errorMessage;
    EmployeeStatus employeeStatus;
    QList<FreeEmployee> freeEmployees;
    QList<Employee> employees;
    std::optional<Employee> selectedEmployee; // the carrier found by the last search

    // The same state at another request; the caller then changes the fields its step names.
    EmployeeState copyWith(EmployeeRequest newRequest) const;
    // The same state without the carrier found.
    EmployeeState clearSelection() const;

    // Every field, the counts and each carrier's live tracking and position included, so that a
    // reload that changes only those is still published.
    bool operator==(const EmployeeState& other) const;
};

} // namespace orvane
