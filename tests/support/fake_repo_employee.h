/*
 * Scripts the carrier and employee repository for tests. Every call appends its name to calls,
 * with the phone, code or id it got, and takes its answer from the Script of that operation. Reads
 * draw from freeEmployees, searches or lists. The code steps, the two switches and the deletion
 * all share steps, so one failure queued there meets whichever of them runs first.
 */
#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_emplyee.h>

#include <QStringList>

namespace testsupport {

// A RepoEmployee that answers from scripts and records every call by name.
class FakeRepoEmployee : public orvane::RepoEmployee {
public:
    using Carriers = std::pair<QList<orvane::Employee>, orvane::EmployeeStatus>;

    QCoro::Task<QList<orvane::FreeEmployee>> fetchFreeEmployees() override {
        calls << QStringLiteral("fetchFreeEmployees");
        return freeEmployees.next();
    }
    QCoro::Task<> verifyCarrierOtp(QString phoneNumber, QString code) override {
        calls << QStringLiteral("verifyCarrierOtp ") + phoneNumber + QLatin1Char(' ') + code;
        co_await steps.next();
    }
    QCoro::Task<> sendOtpToCarrier(QString phoneNumber) override {
        calls << QStringLiteral("sendOtpToCarrier ") + phoneNumber;
        co_await steps.next();
    }
    QCoro::Task<orvane::Employee> searchCarrier(QString phoneNumber) override {
        calls << QStringLiteral("searchCarrier ") + phoneNumber;
        return searches.next();
    }
    // Answers with a pair of the employee list and an EmployeeStatus, both queued together in
    // lists.
    QCoro::Task<Carriers> fetchAllEmployees() override {
        calls << QStringLiteral("fetchAllEmployees");
        return lists.next();
    }
    QCoro::Task<> toggleEmployeeOnline(qint64 id) override {
        // The id is written in decimal: toggleEmployeeOnline(42) logs "toggleEmployeeOnline 42",
        // so a test tells the switches and the deletion apart by prefix.
        calls << QStringLiteral("toggleEmployeeOnline ") + QString::number(id);
        co_await steps.next();
    }
    QCoro::Task<> toggleEmployeeStatus(qint64 id) override {
        calls << QStringLiteral("toggleEmployeeStatus ") + QString::number(id);
        co_await steps.next();
    }
    QCoro::Task<> deleteCarrier(qint64 id) override {
        calls << QStringLiteral("deleteCarrier ") + QString::number(id);
        co_await steps.next();
    }

    Script<QList<orvane::FreeEmployee>> freeEmployees;
    Script<orvane::Employee> searches;
    Script<Carriers> lists;
    Script<bool> steps; // the code steps, the switches and the deletion; the value is not used
    QStringList calls;
};

} // namespace testsupport
