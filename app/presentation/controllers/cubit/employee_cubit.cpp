/*
 * Drives the carrier screens: each operation publishes a progress request, awaits the carrier
 * repository and publishes the outcome or an error message on the shared state. Every awaited
 * answer is checked against the account held when the operation began (SameAccount), so after
 * clearAccount a late answer publishes nothing. Switches and deletes start a carrier reload that
 * is not awaited, so the list on screen comes from the service rather than from a local edit.
 */
#include "presentation/controllers/cubit/employee_cubit.h"

#include "applications/repositories/repo_emplyee.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

// Reads the exception in flight, so it works only inside a catch block; unlike the shared
// failureText it uses kit::errorText for every failure.
QString failureText() {
    return kit::errorText(std::current_exception());
}

} // namespace

EmployeeCubit::EmployeeCubit(RepoEmployee& repository, QObject* parent)
    : kit::Cubit<EmployeeState>(EmployeeState{}, parent)
    , repository_(repository) {}

void EmployeeCubit::publishError(const QString& message) {
    EmployeeState next = state().copyWith(EmployeeRequest::error);
    next.errorMessage = message;
    publish(std::move(next));
}

QCoro::Task<> EmployeeCubit::loadCarriers() {
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::loading));
    try {
        auto [employees, status] = co_await repository_.fetchAllEmployees();
        if (!self)
            co_return;
        EmployeeState next = state().copyWith(EmployeeRequest::loaded);
        next.employees = std::move(employees);
        next.employeeStatus = status;
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishError(failureText());
    }
}

QCoro::Task<> EmployeeCubit::fetchFreeEmployees() {
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::loading));
    try {
        auto free = co_await repository_.fetchFreeEmployees();
        if (!self)
            co_return;
        EmployeeState next = state().copyWith(EmployeeRequest::loaded);
        next.freeEmployees = std::move(free);
        publish(std::move(next));
    } catch (...) {
        if (self)
            publishError(failureText());
    }
}

QCoro::Task<> EmployeeCubit::searchCarrier(QString phoneNumber) {
    const SameAccount self(this);
    EmployeeState searching = state().copyWith(EmployeeRequest::searching);
    // A new search drops the previous error message but keeps the earlier selection until an
    // answer arrives.
    searching.errorMessage.clear();
    publish(std::move(searching));
    try {
        Employee found = co_await repository_.searchCarrier(phoneNumber);
        if (!self)
            co_return;
        EmployeeState next = state().copyWith(EmployeeRequest::searched);
        next.selectedEmployee = std::move(found);
        publish(std::move(next));
    } catch (...) {
        if (!self)
            co_return;
        // The carrier of an earlier search stays selected.
        EmployeeState next = state().copyWith(EmployeeRequest::searchFailed);
        next.errorMessage = failureText();
        publish(std::move(next));
    }
}

void EmployeeCubit::clearSelection() {
    publish(state().clearSelection());
}

QCoro::Task<> EmployeeCubit::sendOtp(QString phoneNumber) {
    // Only an empty number is refused here, before any request and with no loading state
    // published.
    if (phoneNumber.isEmpty()) {
        publishError(AppStrings::phoneErrorInvalid());
        co_return;
    }
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::loading));
    try {
        co_await repository_.sendOtpToCarrier(phoneNumber);
        if (self)
            publish(state().copyWith(EmployeeRequest::otpSent));
    } catch (...) {
        if (self)
            publishError(failureText());
    }
}

QCoro::Task<> EmployeeCubit::verifyCarrier(QString phoneNumber, QString code) {
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::loading));
    try {
        co_await repository_.verifyCarrierOtp(phoneNumber, code);
        if (!self)
            co_return;
        // Listeners see otpVerified once; the initial state right after also drops the lists, the
        // selection and the counts.
        publish(state().copyWith(EmployeeRequest::otpVerified));
        publish(EmployeeState{});
    } catch (...) {
        if (self)
            publishError(failureText());
    }
}

QCoro::Task<> EmployeeCubit::toggle(qint64 id, bool liveTracking) {
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::loading));
    try {
        if (liveTracking)
            co_await repository_.toggleEmployeeOnline(id);
        else
            co_await repository_.toggleEmployeeStatus(id);
    } catch (...) {
        // A failed switch skips the reload, so the error stays published; on success the state
        // stays at loading until the reload answers.
        if (self)
            publishError(failureText());
        co_return;
    }
    if (self)
        startReload();
}

QCoro::Task<> EmployeeCubit::toggleEmployeeOnline(qint64 id) {
    co_await toggle(id, true);
}

QCoro::Task<> EmployeeCubit::toggleEmployeeStatus(qint64 id) {
    co_await toggle(id, false);
}

QCoro::Task<> EmployeeCubit::deleteCarrier(qint64 id) {
    const SameAccount self(this);
    publish(state().copyWith(EmployeeRequest::deleting));
    try {
        co_await repository_.deleteCarrier(id);
    } catch (...) {
        if (self)
            publishError(failureText());
        co_return;
    }
    if (!self)
        co_return;
    publish(state().copyWith(EmployeeRequest::deleted));
    // Listeners see deleted, then the reload's own loading and its outcome.
    startReload();
}

void EmployeeCubit::startReload() {
    // Not awaited: the task runs on by itself and handles its own failure.
    [[maybe_unused]] auto reload = loadCarriers();
}

// Unlike clearAccount this keeps the account, so answers still on their way can publish again over
// the initial state.
void EmployeeCubit::reset() {
    publish(EmployeeState{});
}

void EmployeeCubit::clearAccount() {
    // The account ends before the publication, so no answer that arrives afterwards can overwrite
    // the initial state.
    endAccount();
    publish(EmployeeState{});
}

} // namespace orvane
