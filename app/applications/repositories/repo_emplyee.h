#pragma once

#include "domain/employee/employee.h"
#include "domain/employee/employee_status.h"
#include "domain/employee/free_employee.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <utility>

namespace orvane {

// The vendor's carriers on the service. Every operation fails with an AppException holding the
// translated text to show.
class RepoEmployee {
public:
    virtual ~RepoEmployee() = default;

    // The carriers free right now, for handing over an order.
    virtual QCoro::Task<QList<FreeEmployee>> fetchFreeEmployees() = 0;
    // Confirms the code the service called out to the carrier; the carrier is then added.
    virtual QCoro::Task<> verifyCarrierOtp(QString phoneNumber, QString code) = 0;
    // Asks the service to call the carrier's phone with a code.
    virtual QCoro::Task<> sendOtpToCarrier(QString phoneNumber) = 0;
    // The carrier account with this phone number (international form).
    virtual QCoro::Task<Employee> searchCarrier(QString phoneNumber) = 0;
    // All the vendor's carriers, with the busy and free counts.
    virtual QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> fetchAllEmployees() = 0;
    // Each switch flips the current value on the service.
    virtual QCoro::Task<> toggleEmployeeOnline(qint64 id) = 0;
    virtual QCoro::Task<> toggleEmployeeStatus(qint64 id) = 0;
    virtual QCoro::Task<> deleteCarrier(qint64 id) = 0;
};

} // namespace orvane
