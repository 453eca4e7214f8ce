/*
 * Scripts two repositories for tests, one for lotteries and one for payout accounts. Each records
 * every call as a line in its own calls and answers from its own Scripts, so their steps queues
 * are independent of each other. Calls without a result wait on steps, and the reads draw from
 * lists, foods or accounts.
 */
#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_lottary.h>
#include <applications/repositories/repo_payout.h>

#include <QStringList>

namespace testsupport {

// A RepoLottary that answers from scripts and records every call by name.
class FakeRepoLottary : public orvane::RepoLottary {
public:
    using Foods = std::pair<QList<orvane::LottaryFood>, qint64>;

    QCoro::Task<QList<orvane::Lottary>> fetchLottaries() override {
        calls << QStringLiteral("fetchLottaries");
        return lists.next();
    }
    QCoro::Task<> createLottary(orvane::Lottary lottary) override {
        // Logs the lottery's title, so a test can tell creations apart.
        calls << QStringLiteral("createLottary ") + lottary.title;
        co_await steps.next();
    }
    QCoro::Task<> deleteLottary(qint64 id) override {
        calls << QStringLiteral("deleteLottary %1").arg(id);
        co_await steps.next();
    }
    // Answers with a pair of the lottery foods and a number, both queued together in foods.
    QCoro::Task<Foods> fetchLottaryFoods() override {
        calls << QStringLiteral("fetchLottaryFoods");
        return foods.next();
    }

    Script<QList<orvane::Lottary>> lists;
    Script<Foods> foods;
    Script<bool> steps;
    QStringList calls;
};

// A RepoPayout that answers from scripts and records every call by name.
class FakeRepoPayout : public orvane::RepoPayout {
public:
    QCoro::Task<> removeHesabPayAccount() override {
        calls << QStringLiteral("removeHesabPayAccount");
        co_await steps.next();
    }
    QCoro::Task<> addHesabPayAccount(QString account) override {
        calls << QStringLiteral("addHesabPayAccount ") + account;
        co_await steps.next();
    }
    // Answers from accounts, whose queued values may be empty optionals.
    QCoro::Task<std::optional<QString>> fetchHesabPayAccount() override {
        calls << QStringLiteral("fetchHesabPayAccount");
        return accounts.next();
    }

    Script<std::optional<QString>> accounts;
    Script<bool> steps;
    QStringList calls;
};

} // namespace testsupport
