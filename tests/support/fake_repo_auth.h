/*
 * Scripts the sign-in repository for tests. Each call is logged as a line in calls, with the
 * phone, code or type it was given, and is answered from a Script, so a test both sets the outcome
 * and checks the order of calls. Operations with a result draw from logins or users. All the
 * others share the single steps queue, so answers queued there are consumed in call order across
 * those operations, whatever each one is.
 */
#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_auth.h>

#include <QStringList>

namespace testsupport {

// A RepoAuth that answers from scripts and records every call with what it was given.
class FakeRepoAuth : public orvane::RepoAuth {
public:
    QCoro::Task<orvane::AuthResponse> authenticate(QString phoneNumber) override {
        calls << QStringLiteral("authenticate ") + phoneNumber;
        // Hands back the Script's own task, so a queued failure or gate applies to this very call.
        return logins.next();
    }
    QCoro::Task<> completeAuth(orvane::ParamsRegister params) override {
        calls << QStringLiteral("completeAuth");
        // Kept before the step is awaited, so the parameters are recorded even when the scripted
        // step fails.
        completions.append(params);
        co_await steps.next();
    }
    QCoro::Task<> verifyOTP(orvane::ParamsVerifyOtp params) override {
        calls << QStringLiteral("verifyOTP ") + params.phone + QLatin1Char(' ') + QString::number(params.otp);
        co_await steps.next();
    }
    QCoro::Task<> resendOtp(QString phoneNumber, orvane::AuthType type) override {
        // Any AuthType other than newUser is logged as " existing".
        calls << QStringLiteral("resendOtp ") + phoneNumber +
                     (type == orvane::AuthType::newUser ? QStringLiteral(" new")
                                                        : QStringLiteral(" existing"));
        co_await steps.next();
    }
    QCoro::Task<orvane::User> fetchCurrentUserData() override {
        calls << QStringLiteral("fetchCurrentUserData");
        return users.next();
    }
    QCoro::Task<> updateProfile(orvane::UpdatePofileFormData data) override {
        calls << QStringLiteral("updateProfile");
        updates.append(data);
        co_await steps.next();
    }
    QCoro::Task<> deleteAccount() override {
        calls << QStringLiteral("deleteAccount");
        co_await steps.next();
    }

    Script<orvane::AuthResponse> logins;
    Script<orvane::User> users;
    Script<bool> steps; // every operation without an answer; the value is not used
    QList<orvane::ParamsRegister> completions;
    QList<orvane::UpdatePofileFormData> updates;
    QStringList calls;
};

} // namespace testsupport
