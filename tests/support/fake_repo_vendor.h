#pragma once

#include "support/fake_repo_order.h"

#include <applications/repositories/repo_vendor.h>

#include <QList>

namespace testsupport {

// A RepoVendor that answers from scripts and keeps every request it was given.
class FakeRepoVendor : public orvane::RepoVendor {
public:
    struct Sent {
        QString operation;
        orvane::RequestCreateVendor request;
    };

    QCoro::Task<> createVendor(orvane::RequestCreateVendor request) override {
        sent.append(Sent{QStringLiteral("createVendor"), std::move(request)});
        co_await steps.next();
    }
    QCoro::Task<orvane::VendorOverview> fetchVendorOverview() override { return overviews.next(); }
    QCoro::Task<> updateVendor(orvane::RequestCreateVendor request) override {
        sent.append(Sent{QStringLiteral("updateVendor"), std::move(request)});
        co_await steps.next();
    }
    QCoro::Task<orvane::Vendor> fetchVendors() override { return vendors.next(); }
    QCoro::Task<> updateVendorLocation(orvane::RequestCreateVendor request) override {
        sent.append(Sent{QStringLiteral("updateVendorLocation"), std::move(request)});
        co_await steps.next();
    }

    Script<orvane::Vendor> vendors;
    Script<orvane::VendorOverview> overviews;
    Script<bool> steps; // create, update and location update; the value is not used
    QList<Sent> sent;
};

} // namespace testsupport
