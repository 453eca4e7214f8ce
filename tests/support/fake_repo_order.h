#pragma once

#include "support/gate.h"

#include <applications/repositories/repo_order.h>
#include <domain/app_exception.h>
#include <presentation/controllers/cubit/order/order_channel.h>

#include <QList>

#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace testsupport {

// The answers of one repository operation: queued ones in order, then the fallback. Each answer
// comes at once or once its gate opens, as a value or as a failure with a text.
template <typename T> class Script {
public:
    struct Answer {
        T value{};
        QString failure; // empty: the value
        std::shared_ptr<Gate> gate;
        orvane::AppErrorKind kind = orvane::AppErrorKind::generic;
    };

    void answer(T value) { queued_.push_back(Answer{std::move(value), {}, nullptr}); }
    void fail(QString text, orvane::AppErrorKind kind = orvane::AppErrorKind::generic) {
        queued_.push_back(Answer{T{}, std::move(text), nullptr, kind});
    }
    std::shared_ptr<Gate> answerLater(T value) {
        auto gate = std::make_shared<Gate>();
        queued_.push_back(Answer{std::move(value), {}, gate});
        return gate;
    }
    std::shared_ptr<Gate> failLater(QString text, orvane::AppErrorKind kind = orvane::AppErrorKind::generic) {
        auto gate = std::make_shared<Gate>();
        queued_.push_back(Answer{T{}, std::move(text), gate, kind});
        return gate;
    }

    QCoro::Task<T> next() {
        ++calls;
        Answer answer = fallback;
        if (!queued_.empty()) {
            answer = std::move(queued_.front());
            queued_.pop_front();
        }
        if (answer.gate)
            co_await answer.gate->wait();
        if (!answer.failure.isEmpty())
            throw orvane::AppException(answer.failure, answer.kind);
        co_return T(answer.value);
    }

    Answer fallback;
    int calls = 0;
    std::size_t queued() const { return queued_.size(); }

private:
    std::deque<Answer> queued_;
};

// A RepoOrder that answers from scripts and records every call.
class FakeRepoOrder : public orvane::RepoOrder {
    template <typename T> static QCoro::Task<T> answered(T value, std::shared_ptr<Gate> gate) {
        if (gate)
            co_await gate->wait();
        co_return value;
    }

public:
    using Page = orvane::PaginatedResponse<orvane::Order>;
    struct ListCall {
        orvane::OrderStatus status;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        std::optional<QString> nextPageUrl;
        Cancel cancel; // whether the holder gave the request up: cancel && cancel->isCancelled()
    };

    QCoro::Task<Page> fetchOrders(orvane::OrderStatus status, std::optional<QDateTime> start,
                                  std::optional<QDateTime> end, std::optional<QString> nextPageUrl,
                                  Cancel cancel = {}) override {
        listCalls.append(ListCall{status, start, end, nextPageUrl, cancel});
        if (pageFor && pages.queued() == 0)
            return answered(pageFor(listCalls.last()), std::exchange(holdNextPage, nullptr));
        return pages.next();
    }
    QCoro::Task<orvane::OrderDashboardStats> fetchOrderDailyReport(Cancel cancel = {}) override {
        countersCancels.append(cancel);
        return counters.next();
    }
    QCoro::Task<orvane::Order> fetchOrderDetails(qint64 orderId) override {
        detailCalls.append(orderId);
        return details.next();
    }
    QCoro::Task<orvane::OrderCalculation> estimateOrderTime(qint64 orderId, bool accepted) override {
        estimateCalls.append({orderId, accepted});
        return estimates.next();
    }
    QCoro::Task<> assignToCarrier(qint64 orderId, qint64 carrierId) override {
        assignCalls.append({orderId, carrierId});
        co_await assignments.next();
    }

    // Once the queued pages are used up, the page for each request, when set.
    std::function<Page(const ListCall&)> pageFor;
    // When set, the next such page waits for this gate.
    std::shared_ptr<Gate> holdNextPage;
    Script<Page> pages;
    Script<orvane::OrderDashboardStats> counters;
    Script<orvane::Order> details;
    Script<orvane::OrderCalculation> estimates;
    Script<bool> assignments; // the value is not used
    QList<ListCall> listCalls;
    QList<Cancel> countersCancels;
    QList<qint64> detailCalls;
    QList<std::pair<qint64, bool>> estimateCalls;
    QList<std::pair<qint64, qint64>> assignCalls;
};

// A realtime channel the test feeds; its sends succeed until okSends of them went out.
class FakeOrderChannel : public orvane::OrderChannel {
public:
    bool send(const nlohmann::ordered_json& message) override {
        if (int(sent.size()) >= okSends) {
            ++failedSends;
            return false;
        }
        sent.push_back(message);
        return true;
    }
    void deliver(const nlohmann::json& message) { emit messageReceived(message); }
    // A channel opened after the first one, its subscription sent.
    void reopen() { emit reopened(); }

    int okSends = INT_MAX;
    int failedSends = 0;
    std::vector<nlohmann::ordered_json> sent;
};

} // namespace testsupport
