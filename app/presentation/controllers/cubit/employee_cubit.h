#pragma once

#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/employee_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>

namespace orvane {

class RepoEmployee;

// The vendor's carriers: the full list with its counts, the carriers free right now and the
// steps of adding one. Operations publish their progress and failures; none gives a result.
class EmployeeCubit : public kit::Cubit<EmployeeState>, public AccountScope {
public:
    explicit EmployeeCubit(RepoEmployee& repository, QObject* parent = nullptr);

    QCoro::Task<> loadCarriers();
    QCoro::Task<> fetchFreeEmployees();
    QCoro::Task<> searchCarrier(QString phoneNumber);
    void clearSelection();
    QCoro::Task<> sendOtp(QString phoneNumber);
    QCoro::Task<> verifyCarrier(QString phoneNumber, QString code);
    QCoro::Task<> toggleEmployeeOnline(qint64 id);
    QCoro::Task<> toggleEmployeeStatus(qint64 id);
    QCoro::Task<> deleteCarrier(qint64 id);
    void reset();
    // Forgets the signed-in account: answers still on their way are dropped, the initial state
    // is published.
    void clearAccount();

private:
    void publishError(const QString& message);
    // A switch, then a reload that runs on by itself.
    QCoro::Task<> toggle(qint64 id, bool liveTracking);
    void startReload();

    RepoEmployee& repository_;
};

} // namespace orvane
