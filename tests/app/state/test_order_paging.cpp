/*
 * Checks that the order cubit, while paging a tab and taking decisions, cancellations and
 * NEW_ORDER messages, ends up listing every waiting order exactly once. ServiceModel implements
 * RepoOrder over in-memory tabs. It cuts pages of three when asked, can hold replies behind gates,
 * and can apply the vendor's decisions only after the next list request. ModelChannel carries the
 * cubit's decisions into the model and the model's messages back to the cubit. Run feeds both one
 * script word at a time, then settles the model, pages the shown tab to its end and compares it
 * with the model's tab. Two tests drive Run: one from fixed scripts and one from seeded random
 * events.
 */
#include "support/fake_channels.h"
#include "support/gate.h"

#include <applications/repositories/repo_order.h>
#include <domain/app_exception.h>
#include <kit/core/support/audio_player.h>
#include <presentation/controllers/cubit/order/order_channel.h>
#include <presentation/controllers/cubit/order/order_cubit.h>

#include <QtTest>

#include <deque>
#include <functional>
#include <random>

using namespace orvane;
using nlohmann::json;
using testsupport::Gate;

namespace {

using Page = PaginatedResponse<Order>;

// Builds an order from JSON with only an id, a name, the status under its wire name and a fixed
// price.
Order orderOf(qint64 id, OrderStatus status) {
    return Order::fromJson(json{{"id", id},
                                {"customer_name", "Customer"},
                                {"status", OrderStatusEx::wireName(status).toStdString()},
                                {"total_price", 100.0}});
}

// The service as the holder meets it: each tab's orders newest first, pages of three cut when
// they are asked, decisions read from the channel and applied at once or only after the next
// list request was cut (a REST worker ahead of the channel's), orders that leave with no message.
class ServiceModel : public RepoOrder {
public:
    static constexpr qsizetype kPage = 3;

    // The date range and cancel arguments are not used. Without a link the first page of the named
    // tab is cut.
    QCoro::Task<Page> fetchOrders(OrderStatus status, std::optional<QDateTime>, std::optional<QDateTime>,
                                  std::optional<QString> link, Cancel) override {
        // A link is followed as given: its own tab and page, whatever tab the holder names.
        if (link)
            status =
                OrderStatusEx::fromString(link->section(QStringLiteral("status="), 1).section('&', 0, 0));
        // A missing or unreadable page number gives 0, so the slice below starts at a negative
        // index only if a link carries no page.
        const qsizetype number = link ? link->section(QStringLiteral("page="), 1).toInt() : 1;
        const QList<qint64>& listed = tabs[status];
        Page page;
        // count is the whole tab's size, not the page's.
        page.count = listed.size();
        // Page n covers indexes (n-1)*3 up to n*3, clipped to the tab. With 9 waiting orders 9..1,
        // page 1 holds 9,8,7 and page 3 holds 3,2,1.
        for (qsizetype at = (number - 1) * kPage; at < std::min(number * kPage, listed.size()); ++at)
            page.results << orderOf(listed[at], status);
        // The next link names this tab and page n+1, and only while orders remain past this page.
        // For 9 orders page 2 links page 3, and page 3 links nothing.
        if (number * kPage < listed.size())
            page.next = QStringLiteral("http://service/api/vendor/vendor-orders/?status=%1&page=%2")
                            .arg(OrderStatusEx::wireName(status))
                            .arg(number + 1);
        // An empty first page is an empty tab. An empty later page fails, but only once any gate
        // opens.
        const bool pastTheEnd = number > 1 && page.results.isEmpty();
        // Late decisions land after the page above is cut, so the next page's offsets already see
        // the moved orders. std::exchange empties the queue before applying.
        for (const Decision& decision : std::exchange(afterNextCut, {}))
            apply(decision);
        // Each held request gets its own gate, queued so that releaseOne opens them oldest first.
        std::shared_ptr<Gate> gate;
        if (holdNext > 0) {
            --holdNext;
            gate = std::make_shared<Gate>();
            held.push_back(gate);
        }
        // fetchOrders itself never suspends: the page is cut and decisions are applied when it is
        // called, and only the returned reply waits on the gate.
        return answered(std::move(page), pastTheEnd, std::move(gate));
    }
    QCoro::Task<OrderDashboardStats> fetchOrderDailyReport(Cancel) override {
        co_return OrderDashboardStats{};
    }
    QCoro::Task<Order> fetchOrderDetails(qint64 orderId) override {
        co_return orderOf(orderId, OrderStatus::wait);
    }
    QCoro::Task<OrderCalculation> estimateOrderTime(qint64 orderId, bool) override {
        // Counts down, so failEstimates = 1 fails exactly the next estimate, and the exception
        // surfaces when the task is awaited.
        if (failEstimates > 0) {
            --failEstimates;
            throw AppException(QStringLiteral("estimate down"));
        }
        co_return OrderCalculation{35, 50.0, 20, 620, 670, orderId, 35};
    }
    QCoro::Task<> assignToCarrier(qint64, qint64) override { co_return; }

    // A decision read from the channel.
    void decide(qint64 orderId, bool accepted) {
        // decideLate, set by the script, picks between applying now and queueing until after the
        // next list request is cut.
        if (decideLate)
            afterNextCut.append({orderId, accepted});
        else
            apply({orderId, accepted});
    }
    // Used by the random test to avoid announcing again an order whose decision is still queued.
    bool decisionPending(qint64 orderId) const {
        return std::any_of(afterNextCut.cbegin(), afterNextCut.cend(),
                           [orderId](const Decision& decision) { return decision.id == orderId; });
    }
    // A no-op when nothing is held.
    void releaseOne() {
        if (held.empty())
            return;
        const std::shared_ptr<Gate> gate = held.front();
        held.pop_front();
        gate->open();
    }
    // No request waits, no decision is left to apply.
    void settle() {
        // Zeroed first, so no list request made after this point waits on a gate.
        holdNext = 0;
        while (!held.empty())
            releaseOne();
        for (const Decision& decision : std::exchange(afterNextCut, {}))
            apply(decision);
    }

    // Each list is newest first. operator[] creates an empty list for a status not yet seen.
    QMap<OrderStatus, QList<qint64>> tabs;
    // Placed orders whose NEW_ORDER has not gone out yet, and how it goes out.
    QList<qint64> unannounced;
    std::function<void(qint64)> announce;
    // Never cleared. settleAndCheck lets these still show on the waiting tab, since no message
    // told the holder they left.
    QSet<qint64> leftSilently;
    bool decideLate = false;
    // Each hold adds one, so two holds gate the next two list requests.
    int holdNext = 0; // the next list requests wait for releaseOne
    int failEstimates = 0;

private:
    struct Decision {
        qint64 id;
        bool accepted;
    };
    // The gate is awaited before the past-the-end check, so a held request fails only when
    // released.
    static QCoro::Task<Page> answered(Page page, bool pastTheEnd, std::shared_ptr<Gate> gate) {
        if (gate)
            co_await gate->wait();
        if (pastTheEnd)
            throw AppException(QStringLiteral("no such page"), AppErrorKind::notFound);
        co_return page;
    }
    // The announcement still goes out when the order has already left the waiting tab. The move
    // happens only if the order is still waiting, so a second decision for the same order changes
    // nothing.
    void apply(const Decision& decision) {
        // The service announces an order before it moves it on.
        if (unannounced.removeOne(decision.id))
            announce(decision.id);
        if (tabs[OrderStatus::wait].removeOne(decision.id))
            tabs[decision.accepted ? OrderStatus::preparing : OrderStatus::cancelled].prepend(decision.id);
    }

    // Decisions queued while decideLate is set, applied by the next fetchOrders or by settle.
    QList<Decision> afterNextCut;
    // Gates of held list requests, oldest at the front.
    std::deque<std::shared_ptr<Gate>> held;
};

// The channel between the two: the holder's decisions reach the model, the model's messages the
// holder.
class ModelChannel : public OrderChannel {
public:
    // Keeps a reference, so the model must outlive the channel.
    explicit ModelChannel(ServiceModel& service)
        : service_(service) {}
    // Only acceptance and rejection reach the model, read from data.orderId. Every message,
    // forwarded or not, reports success.
    bool send(const nlohmann::ordered_json& message) override {
        const std::string type = message.value("type", std::string());
        if (type == "VENDOR_ACCEPTED" || type == "VENDOR_REJECTED")
            service_.decide(message["data"]["orderId"].get<qint64>(), type == "VENDOR_ACCEPTED");
        return true;
    }
    // Emits messageReceived, so the cubit gets the message the same way it gets one from the real
    // channel.
    void deliver(const json& message) { emit messageReceived(message); }

private:
    ServiceModel& service_;
};

// The holder and the model, driven by one script line at a time.
class Run {
public:
    // The cubit takes ownership of the channel through the unique_ptr, while channel_ keeps a raw
    // pointer for deliver. service_ is built first because it is declared first.
    Run()
        : channel_(new ModelChannel(service_))
        , cubit_(service_, std::unique_ptr<OrderChannel>(channel_)) {
        // Delays of an hour keep these timed refetches out of a test's run, so only scripted steps
        // ask for lists.
        cubit_.setSettleRefetchDelay(std::chrono::hours(1));
        cubit_.setRefetchRetryDelay(std::chrono::hours(1));
        // Lets the model announce late orders through the same NEW_ORDER message the script uses.
        service_.announce = [this](qint64 id) { announce(id); };
    }

    // orders N | load | next | refetch | tab waiting|preparing | hold | release | late | now |
    // accept ID | reject ID | accept-top | fail-estimate | place | place-quiet | deliver | new-old ID |
    // cancel ID | silent ID
    void step(const QString& line) {
        // Kept so a failure message can replay the whole script.
        script_ << line;
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString arg = line.section(QLatin1Char(' '), 1);
        // Verbs with no numeric argument get 0, which they do not use.
        const qint64 id = arg.toLongLong();
        QList<qint64>& waiting = service_.tabs[OrderStatus::wait];
        if (verb == "orders") {
            // Orders N..1 are appended newest first, the preparing tab is reset to 502,501, and
            // newly placed ids continue after N.
            for (qint64 n = id; n >= 1; --n)
                waiting << n;
            service_.tabs[OrderStatus::preparing] = {502, 501};
            nextId_ = id + 1;
        } else if (verb == "load") {
            cubit_.fetchOrders();
        } else if (verb == "next") {
            cubit_.loadNextPage();
        } else if (verb == "refetch") {
            cubit_.refetchQuietly();
        } else if (verb == "tab") {
            // The argument is the status's text form, such as waiting or preparing.
            cubit_.setOrderStatus(OrderStatusEx::fromString(arg));
        } else if (verb == "hold") {
            ++service_.holdNext;
        } else if (verb == "release") {
            service_.releaseOne();
        } else if (verb == "late" || verb == "now") {
            service_.decideLate = verb == "late";
        } else if (verb == "accept" || verb == "reject") {
            // The decision reaches the model through the cubit's channel send as VENDOR_ACCEPTED
            // or VENDOR_REJECTED.
            cubit_.updateOrderStatus(id, verb == "accept");
        } else if (verb == "accept-top") {
            // The vendor accepts the top card, as long as one is listed.
            if (!cubit_.state().orders.results.isEmpty())
                cubit_.updateOrderStatus(cubit_.state().orders.results.first().id, true);
        } else if (verb == "fail-estimate") {
            // Only the next estimate fails.
            service_.failEstimates = 1;
        } else if (verb == "place" || verb == "place-quiet") {
            // A placed order goes to the top of the waiting tab. place announces it at once, and
            // place-quiet leaves it for deliver, a decision, a cancellation or settleAndCheck.
            const qint64 placed = nextId_++;
            waiting.prepend(placed);
            if (verb == "place")
                announce(placed);
            else
                service_.unannounced << placed;
        } else if (verb == "deliver") {
            // Sends every pending NEW_ORDER in the order the orders were placed.
            for (qint64 placed : std::exchange(service_.unannounced, {}))
                announce(placed);
        } else if (verb == "new-old") {
            // Announces an id whatever tab holds it, as a repeated message would.
            announce(id);
        } else if (verb == "cancel") {
            // Matches the model's rule of announcing before moving, then moves the order to
            // cancelled and tells the holder with ORDER_CANCELLED.
            if (service_.unannounced.removeOne(id))
                announce(id);
            if (waiting.removeOne(id))
                service_.tabs[OrderStatus::cancelled].prepend(id);
            channel_->deliver(
                json{{"type", "ORDER_CANCELLED"}, {"data", {{"orderId", id}, {"orderStatus", "cancelled"}}}});
        } else if (verb == "silent") {
            // Same as cancel but with no message, so the holder can still list the order.
            if (service_.unannounced.removeOne(id))
                announce(id);
            if (waiting.removeOne(id))
                service_.leftSilently.insert(id);
        } else {
            // Fails the test on a misspelt script word instead of ignoring it.
            QTest::qFail(qPrintable("unknown step " + line), __FILE__, __LINE__);
        }
    }

    // Lets the service settle, pages the shown tab to its end and tells what is wrong, if anything:
    // the waiting tab lists every waiting order once and none that left, but one that left without
    // a message; another tab lists none twice and none it does not hold.
    QString settleAndCheck() {
        // Pending announcements go out first, since the model would have sent them before any
        // move.
        for (qint64 placed : std::exchange(service_.unannounced, {}))
            announce(placed);
        service_.settle();
        // more is read before the call, so one extra loadNextPage follows the last page and lets
        // the status reach noMoreData. The cap of 100 stops a list that never ends.
        for (int pages = 0; pages < 100; ++pages) {
            const bool more = cubit_.state().orders.next.has_value();
            cubit_.loadNextPage();
            if (!more)
                break;
        }
        const OrderState& state = cubit_.state();
        QStringList faults;
        if (state.status != OrderStatusRequest::noMoreData)
            faults << QStringLiteral("the list does not end (status %1)").arg(int(state.status));
        QList<qint64> listed;
        for (const Order& order : state.orders.results)
            listed << order.id;
        // Compared with whichever tab the holder shows at the end, which a tab step may have
        // changed.
        const QList<qint64>& held = service_.tabs[state.orderStatus];
        const QSet<qint64> heldSet(held.cbegin(), held.cend());
        QSet<qint64> seen;
        for (qint64 id : listed) {
            if (seen.contains(id))
                faults << QStringLiteral("%1 listed twice").arg(id);
            seen.insert(id);
            // An order that left silently may stay on the waiting tab until a refetch, so it is
            // not counted as a fault.
            const bool waitsForRefetch =
                state.orderStatus == OrderStatus::wait && service_.leftSilently.contains(id);
            if (!heldSet.contains(id) && !waitsForRefetch)
                faults << QStringLiteral("%1 listed, not held").arg(id);
        }
        // Only the waiting tab must list everything it holds. Other tabs are checked only for
        // duplicates and strangers.
        if (state.orderStatus == OrderStatus::wait) {
            for (qint64 id : held)
                if (!seen.contains(id))
                    faults << QStringLiteral("%1 held, not listed").arg(id);
        }
        if (faults.isEmpty())
            return {};
        QStringList shown;
        for (qint64 id : listed)
            shown << QString::number(id);
        QStringList service;
        for (qint64 id : held)
            service << QString::number(id);
        // The fault list is followed by the holder's ids, the model's ids and the script, each on
        // its own line.
        return faults.join(QStringLiteral(", ")) + QStringLiteral("\n  listed:  ") + shown.join(',') +
               QStringLiteral("\n  service: ") + service.join(',') + QStringLiteral("\n  script:  ") +
               script_.join(QStringLiteral("; "));
    }

    const OrderState& state() const { return cubit_.state(); }
    ServiceModel& service() { return service_; }

private:
    // Sends the same NEW_ORDER shape for fresh, late and repeated announcements, always with
    // status waiting.
    void announce(qint64 id) {
        channel_->deliver(json{
            {"type", "NEW_ORDER"},
            {"data",
             {{"id", id}, {"customer_name", "Customer"}, {"status", "waiting"}, {"total_price", 100.0}}}});
    }

    // Declared before channel_ and cubit_, because both are built with a reference to it.
    ServiceModel service_;
    ModelChannel* channel_; // owned by the holder
    OrderCubit cubit_;
    QStringList script_;
    // Set past the largest id by an orders step.
    qint64 nextId_ = 1;
};

} // namespace

class TestOrderPaging : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::FakeChannels> plugins;

private slots:
    // Fresh fake channels for each test function. The audio player's play call gets an empty
    // reply.
    void init() {
        plugins = std::make_unique<testsupport::FakeChannels>();
        plugins->answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
    }
    void cleanup() { plugins.reset(); }

    // Each script ends with the service settled and the list paged to its end, checked the same way.
    void everyOrderOnceAfterEachScript_data() {
        QTest::addColumn<QString>("script");
        // Load shows 9,8,7. The first next cuts 6,5,4 and only then moves 9, leaving 8..1 waiting,
        // so page 3 now starts at 2. A holder counting pages by offset would never see 3.
        QTest::newRow("decision applied after the next page is cut, 1 page listed")
            << "orders 9; load; late; accept 9; next; next; next";
        QTest::newRow("decision applied after the next page is cut, 2 pages listed")
            << "orders 9; load; next; late; accept 9; next; next";
        // Page 2 is cut as 6,5,4 before 5 is cancelled but arrives only after the cancellation
        // message.
        QTest::newRow("cancellation while a next page is on its way")
            << "orders 9; load; hold; next; cancel 5; release; next; next";
        QTest::newRow("decision while a page asked again is on its way")
            << "orders 12; load; next; accept 12; hold; next; late; accept 8; release; next; next";
        QTest::newRow("NEW_ORDER after the page that held it")
            << "orders 9; load; place-quiet; next; deliver; accept 8; next; next";
        QTest::newRow("NEW_ORDER for an old order")
            << "orders 9; load; next; new-old 2; accept 9; next; next";
        QTest::newRow("order that leaves silently") << "orders 9; load; next; silent 8; next; next";
        QTest::newRow("cancellation during the switch to the waiting tab")
            << "orders 9; load; tab preparing; hold; tab waiting; cancel 9; release; next; next";
        QTest::newRow("failed decision during a tab switch")
            << "orders 9; load; hold; tab preparing; fail-estimate; accept 9; hold; next; release; release";
        // The view asks for the next page whenever the list is short of its height.
        QTest::newRow("draining 20 from the top, each decision applied after the next cut")
            << QStringLiteral("orders 20; load; late") + QStringLiteral("; accept-top; next").repeated(20);
    }
    // Script lines are separated by "; ", the same separator used to print the script on failure.
    void everyOrderOnceAfterEachScript() {
        QFETCH(QString, script);
        Run run;
        for (const QString& line : script.split(QStringLiteral("; ")))
            run.step(line);
        const QString fault = run.settleAndCheck();
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The same model driven by random events from fixed seeds; the check runs each time the
    // service settles. A failing seed prints its script.
    void randomEventsKeepEveryOrderOnce_data() {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a failure reproducible from the printed seed and script.
        for (quint32 seed : {20261217u, 7u, 48u, 1130u, 115u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEventsKeepEveryOrderOnce() {
        QFETCH(quint32, seed);
        std::mt19937 random(seed);
        // Remainder of the generator's output. Must not be called with 0.
        const auto below = [&random](int n) { return int(random() % quint32(n)); };
        Run run;
        run.step(QStringLiteral("orders 14"));
        run.step(QStringLiteral("load"));
        int checks = 0;
        // Each of the 400 rounds draws one event, and some draws do nothing when their guard
        // fails.
        for (int i = 0; i < 400; ++i) {
            const OrderState& state = run.state();
            const QList<qint64>& waiting = run.service().tabs[OrderStatus::wait];
            // Called only behind a non-empty waiting check, since below(0) would divide by zero.
            const auto anyWaiting = [&] { return QString::number(waiting[below(int(waiting.size()))]); };
            // Values 0 to 25. Values 24 and 25 are idle rounds, and 22 to 23 run a mid-run check.
            const int pick = below(26);
            if (pick < 3) {
                run.step(QStringLiteral("place"));
            } else if (pick < 4) {
                run.step(QStringLiteral("place-quiet"));
            } else if (pick < 5) {
                run.step(QStringLiteral("deliver"));
            } else if (pick < 7 && !waiting.isEmpty()) {
                run.step(QStringLiteral("cancel ") + anyWaiting());
            } else if (pick < 10 && state.orderStatus == OrderStatus::wait &&
                       !state.orders.results.isEmpty()) {
                run.step(below(2) ? QStringLiteral("late") : QStringLiteral("now"));
                // The id comes from the holder's list, which may already be out of date in the
                // model.
                const qint64 id = state.orders.results[below(int(state.orders.results.size()))].id;
                run.step((below(3) ? QStringLiteral("accept ") : QStringLiteral("reject ")) +
                         QString::number(id));
            } else if (pick < 11 && !waiting.isEmpty()) {
                run.step(QStringLiteral("silent ") + anyWaiting());
            } else if (pick < 12 && !waiting.isEmpty()) {
                // A repeated message for an order the vendor has just decided would list it again.
                const QString old = anyWaiting();
                if (!run.service().decisionPending(old.toLongLong()))
                    run.step(QStringLiteral("new-old ") + old);
            } else if (pick < 17) {
                // About one in three paging, refetch and tab events first holds the next list
                // request.
                if (below(3) == 0)
                    run.step(QStringLiteral("hold"));
                run.step(QStringLiteral("next"));
            } else if (pick < 18) {
                if (below(3) == 0)
                    run.step(QStringLiteral("hold"));
                run.step(QStringLiteral("refetch"));
            } else if (pick < 21) {
                run.step(QStringLiteral("release"));
            } else if (pick < 22) {
                if (below(3) == 0)
                    run.step(QStringLiteral("hold"));
                run.step(state.orderStatus == OrderStatus::wait ? QStringLiteral("tab preparing")
                                                                : QStringLiteral("tab waiting"));
            } else if (pick < 24) {
                // A mid-run check settles the model, so later events start from a settled service.
                const QString fault = run.settleAndCheck();
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + fault));
                ++checks;
            }
        }
        const QString fault = run.settleAndCheck();
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + fault));
        // Guards against a seed that hardly ever reached the check branch.
        QVERIFY(checks > 10);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestOrderPaging)
#include "test_order_paging.moc"
