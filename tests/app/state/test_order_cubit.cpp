/*
 * Exercises the order holder, OrderCubit, through a fake repository and a fake live channel, and
 * checks every state it publishes. The repository's answers are either queued or held behind
 * gates, so a test can decide exactly when overlapping list, counters, details, estimate and
 * assignment requests finish. A StateRecorder keeps each published state, and describe turns every
 * publication into a short text of only the fields it changed. Most tests load a tab with
 * loadList, which ends in restart, then trigger fetches, channel messages or decisions and compare
 * the recorded texts with the expected rows. init builds fresh fakes for every test row, and
 * cleanup destroys them in reverse order of use.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_channels.h"
#include "support/fake_repo_order.h"
#include "support/state_recorder.h"

#include <kit/core/support/audio_player.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/resources/app_string.h>

#include <QtTest>

#include <algorithm>

using namespace orvane;
using nlohmann::json;
using testsupport::FakeOrderChannel;
using testsupport::FakeRepoOrder;

namespace {

// JSON written with single quotes, to keep the tables readable.
// "DEEP" stands for a list nested 100,000 levels deep: describing it whole overflows the stack.
json j(QString text) {
    // Every single quote becomes a double quote, so a table text cannot hold a literal apostrophe
    // inside a value. For example, "{'type': 7}" is parsed as {"type": 7}.
    text.replace(QLatin1Char('\''), QLatin1Char('"'));
    // The replacement covers every occurrence in the text, so one row can place the nested list as
    // a whole message, as a data field or as an order id.
    text.replace(QStringLiteral("DEEP"), QString(100000, u'[') + QString(100000, u']'));
    // json::parse throws on text that is not valid JSON, so a typo in a table row fails that row
    // with an exception instead of delivering a message.
    return json::parse(text.toStdString());
}

// The minimal order the app reads. Its status defaults to "waiting", which is what places newOrder
// messages on the waiting tab, and every order carries the same total price of 100.0.
json orderJson(qint64 id, const char* status = "waiting") {
    json order = {{"id", id}, {"customer_name", "Customer"}, {"status", status}, {"total_price", 100.0}};
    return order;
}

// Built through Order::fromJson, so test orders go through the app's own reader just as the
// service's orders do.
Order order(qint64 id, const char* status = "waiting") {
    return Order::fromJson(orderJson(id, status));
}

// The type is passed as text so that a row can send a lower-case variant and show that the holder
// still takes it as a new order.
json newOrder(qint64 id, const std::string& type = "NEW_ORDER") {
    json message = {{"type", type}, {"data", orderJson(id)}};
    return message;
}

// Empty parts are skipped, so "" gives an empty list and "1,,2" gives 1 and 2. A part that is not
// a number becomes 0 through toLongLong.
QList<qint64> idList(const QString& text) {
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << part.toLongLong();
    return ids;
}

// A count of -1 means "as many as listed": page("1,2") has count 2, while page("1,2", 6) claims
// six orders on the service. With no next link, the page is the last one.
PaginatedResponse<Order> page(const QString& ids, qint64 count = -1, std::optional<QString> next = {}) {
    PaginatedResponse<Order> p;
    for (qint64 id : idList(ids))
        p.results << order(id);
    // The count may differ from the number of results. Larger counts leave pages to fetch, and a
    // smaller one, such as count 1 with two results, makes a later raise of the count visible.
    p.count = count < 0 ? p.results.size() : count;
    p.next = std::move(next);
    return p;
}

// describe prints these as pending/preparing/carrying/delivered, so stats(2) reads "2/1/0/0" and
// stats(0, 0) reads "0/0/0/0".
OrderDashboardStats stats(qint64 pending, qint64 preparing = 1, qint64 carrying = 0, qint64 delivered = 0) {
    OrderDashboardStats s;
    s.name = QStringLiteral("Kabob House");
    s.pendingOrders = pending;
    s.preparingOrders = preparing;
    s.carryingOrders = carrying;
    s.deliveredOrders = delivered;
    return s;
}

// The order id is the sixth value. estimateFor(0) therefore stands for an estimate that names no
// order, and the decisions test expects 670, one of these values, as the total_cost that goes out.
OrderCalculation estimateFor(qint64 orderId) {
    return OrderCalculation{35, 50.0, 20, 620, 670, orderId, 35};
}

QString requestName(OrderStatusRequest r) {
    // The table is indexed by the enumerator's integer value, so it must follow the declaration
    // order of OrderStatusRequest; otherwise recorded changes are printed under the wrong names.
    static const char* const names[] = {"initial",       "loading",    "loaded",        "error",
                                        "loadingMore",   "noMoreData", "errorLoadMore", "updateInProgress",
                                        "updateSuccess", "updateError"};
    return QString::fromLatin1(names[int(r)]);
}

// Works for any range of orders. An empty range gives an empty string, which
// oneDecisionPerOrderAtATime compares with QString().
template <typename Orders> QString ids(const Orders& orders) {
    QStringList out;
    for (const Order& o : orders)
        out << QString::number(o.id);
    return out.join(QLatin1Char(','));
}

// The fields a publication changed, as "field=value" in the state's field order.
QString describe(const OrderState& a, const OrderState& b) {
    // Fields that are equal in both states are left out, so a publication that only started a load
    // prints just "status=loading", and one that changed nothing prints an empty text.
    QStringList parts;
    // The whole page is compared, and the new one is printed as ids and count plus its next link.
    // For example, results 1 and 2 with count 2 and no link print "orders=[1,2]/2".
    if (a.orders != b.orders) {
        parts << QStringLiteral("orders=[%1]/%2").arg(ids(b.orders.results)).arg(b.orders.count) +
                     (b.orders.next ? QStringLiteral(" next=") + *b.orders.next : QString());
    }
    // Printed as id and wire status, such as "selected=5:carrying", or "none" when no order is
    // open.
    if (a.selectedOrder != b.selectedOrder) {
        parts << QStringLiteral("selected=") +
                     (b.selectedOrder ? QString::number(b.selectedOrder->id) + QLatin1Char(':') +
                                            OrderStatusEx::wireName(b.selectedOrder->status)
                                      : QStringLiteral("none"));
    }
    // Compares one request status pair and appends the new value under the given short name. The
    // four calls below fix the order of these fields in the text.
    const auto request = [&](const char* name, OrderStatusRequest x, OrderStatusRequest y) {
        if (x != y)
            parts << QString::fromLatin1(name) + QLatin1Char('=') + requestName(y);
    };
    request("status", a.status, b.status);
    request("details", a.orderReqStatus, b.orderReqStatus);
    request("carrier", a.carrierStatus, b.carrierStatus);
    request("counters", a.dashboardReqStatus, b.dashboardReqStatus);
    // The counters are printed only when they changed, so a counters load that brings the same
    // numbers shows as "counters=loaded" with no stats part.
    if (a.dashboardStats != b.dashboardStats) {
        const auto& s = b.dashboardStats;
        parts << QStringLiteral("stats=%1/%2/%3/%4")
                     .arg(s.pendingOrders)
                     .arg(s.preparingOrders)
                     .arg(s.carryingOrders)
                     .arg(s.deliveredOrders);
    }
    if (a.orderStatus != b.orderStatus)
        parts << QStringLiteral("tab=") + OrderStatusEx::wireName(b.orderStatus);
    // Only from is tested before both ends are printed; the date filter tests set and clear the
    // range as a pair.
    if (a.from != b.from || a.to != b.to) {
        parts << QStringLiteral("range=") +
                     (b.from ? b.from->toString(Qt::ISODate) + QLatin1Char('~') + b.to->toString(Qt::ISODate)
                             : QStringLiteral("none"));
    }
    if (a.errorMessage != b.errorMessage)
        parts << QStringLiteral("error=") + b.errorMessage;
    if (a.needToRegister != b.needToRegister)
        parts << QStringLiteral("register=") +
                     (b.needToRegister ? QStringLiteral("true") : QStringLiteral("false"));
    if (a.newOrderCount != b.newOrderCount)
        parts << QStringLiteral("badge=%1").arg(b.newOrderCount);
    // The set has no defined iteration order, so the ids are sorted for a stable text: a set
    // holding 3 and 1 prints "deciding=[1,3]".
    if (a.decisionsInFlight != b.decisionsInFlight) {
        QList<qint64> deciding = b.decisionsInFlight.values();
        std::sort(deciding.begin(), deciding.end());
        QStringList text;
        for (qint64 id : deciding)
            text << QString::number(id);
        parts << QStringLiteral("deciding=[") + text.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // Expected rows must list their fields in this same order, separated by single spaces.
    return parts.join(QLatin1Char(' '));
}

// Expected texts may name the app's own failure texts.
QStringList expand(QStringList lines) {
    // Expected rows name the app's failure texts by placeholder, so they match whichever
    // translation is loaded when the row is compared.
    for (QString& line : lines) {
        line.replace(QStringLiteral("{generic}"), AppStrings::errorGenericPleaseTryAgain());
        line.replace(QStringLiteral("{invalid}"), AppStrings::inValidUserType());
    }
    return lines;
}

// A failure text for the fake repository; "{invalid}" is the account-type refusal.
QString failure(const QString& text) {
    // Only the "{invalid}" placeholder is swapped for the localized refusal text; any other
    // failure text passes through unchanged.
    return expand({text}).first();
}
// The refusal kind is used only for the placeholder. notAVendorIsKnownByItsKind relies on this
// kind, not on the text, to mark a refusal.
AppErrorKind kindOf(const QString& text) {
    return text == QStringLiteral("{invalid}") ? AppErrorKind::invalidUserType : AppErrorKind::generic;
}

// Turns a table's wire name such as "waiting", "preparing" or "cancelled" into a tab through the
// app's own reader.
OrderStatus tabNamed(const QString& wire) {
    return OrderStatusEx::fromString(wire);
}

} // namespace

// One fixture serves every test. plugins records the calls made on the platform channels, repo
// answers the holder's requests, and recorder watches what the holder publishes.
class TestOrderCubit : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::FakeChannels> plugins;
    // The holder receives the repository by reference, so the repository must outlive it; cleanup
    // resets the holder first.
    std::unique_ptr<FakeRepoOrder> repo;
    // Not owning: the fake channel is moved into the holder, so this pointer is valid only while
    // cubit lives and is nulled when a test destroys the holder early.
    FakeOrderChannel* channel = nullptr;
    std::unique_ptr<OrderCubit> cubit;
    std::unique_ptr<testsupport::StateRecorder<OrderState>> recorder;

    // Counts the play calls recorded on the audio player's channel since the last restart, which
    // clears the record.
    int sounds() const {
        return int(plugins->calls.count(kit::AudioPlayer::kChannel + QStringLiteral(" play")));
    }

    // One describe text per publication since the last restart, each taken against the state that
    // came just before it.
    QStringList changes() const {
        QStringList out;
        for (std::size_t i = 0; i < recorder->states.size(); ++i)
            out << describe(recorder->before(i), recorder->states[i]);
        return out;
    }

    // The list of a tab loaded with the counters at stats, then recording starts afresh.
    void loadList(const QString& listed, OrderStatus tab = OrderStatus::wait,
                  const OrderDashboardStats& counters = stats(2), std::optional<QString> next = {},
                  qint64 count = -1) {
        // The fallback answers any number of counters requests during and after the load, while
        // the page is queued for a single list request.
        repo->counters.fallback.value = counters;
        repo->pages.answer(page(listed, count, std::move(next)));
        // Choosing another tab is expected to load it at once from the queued answer, as the check
        // below shows. The current tab is fetched explicitly instead.
        if (tab == cubit->state().orderStatus)
            testsupport::await(cubit->fetchOrders());
        else
            cubit->setOrderStatus(tab);
        // The queued page answers the load before this check, so a test that needs a gated first
        // page must gate it after loadList.
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        // Starting afresh keeps the load's own publications and requests out of what each test
        // compares.
        restart();
    }
    void restart() {
        // The current state becomes the baseline for the next change, and the request logs, the
        // counters count and the recorded platform calls are emptied.
        recorder->restart(cubit->state());
        repo->listCalls.clear();
        repo->counters.calls = 0;
        plugins->calls.clear();
    }

private slots:
    void init() {
        // Runs before every test row, so no queued answer, gate or recorded state carries over
        // from one row to the next.
        plugins = std::make_unique<testsupport::FakeChannels>();
        // Answers the audio player's play call with an empty reply, so the holder can play its
        // sound in every test.
        plugins->answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        repo = std::make_unique<FakeRepoOrder>();
        auto fakeChannel = std::make_unique<FakeOrderChannel>();
        channel = fakeChannel.get();
        // The repository is lent to the holder, while the channel is handed over with ownership.
        cubit = std::make_unique<OrderCubit>(*repo, std::move(fakeChannel));
        // An hour-long delay keeps the second refetch that follows a reopening from firing during
        // a test.
        cubit->setSettleRefetchDelay(std::chrono::hours(1)); // the tests that need it set their own
        recorder = std::make_unique<testsupport::StateRecorder<OrderState>>(*cubit);
    }
    void cleanup() {
        // Teardown runs in reverse order of dependence: the recorder detaches from the holder
        // first, and the holder goes before the repository it uses.
        recorder.reset();
        cubit.reset();
        repo.reset();
        plugins.reset();
    }

    void fetchPublishesInOrder_data() {
        QTest::addColumn<QString>("counters"); // ok, or a failure text
        QTest::addColumn<QString>("list");     // ok, or a failure text
        QTest::addColumn<QStringList>("expected");
        // The counters answer of stats(2) differs from the default state's counters, so its
        // publication also prints the stats.
        const QString countersOk = "counters=loaded stats=2/1/0/0";
        QTest::newRow("both answer") << "ok"
                                     << "ok"
                                     << QStringList{"counters=loading", countersOk, "status=loading",
                                                    "orders=[1,2]/2 status=loaded"};
        QTest::newRow("list fails") << "ok"
                                    << "list down"
                                    << QStringList{"counters=loading", countersOk, "status=loading",
                                                   "status=error error=list down"};
        QTest::newRow("list refused: not a vendor")
            << "ok"
            << "{invalid}"
            << QStringList{"counters=loading", countersOk, "status=loading", "status=error register=true"};
        QTest::newRow("counters fail")
            << "counters down"
            << "ok"
            << QStringList{"counters=loading", "counters=error error=counters down", "status=loading",
                           "orders=[1,2]/2 status=loaded"};
        // The list's start clears the flag the counters' refusal has just raised.
        QTest::newRow("counters refused: not a vendor")
            << "{invalid}"
            << "ok"
            << QStringList{"counters=loading", "counters=error register=true",
                           "status=loading register=false", "orders=[1,2]/2 status=loaded"};
    }
    // Every row expects one list request, for the waiting tab's first page: the default tab is
    // waiting and no next link is sent.
    void fetchPublishesInOrder() {
        QFETCH(QString, counters);
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        // failure and kindOf turn "{invalid}" into the localized refusal with the refusal kind;
        // any other text becomes a generic failure.
        if (counters == "ok")
            repo->counters.answer(stats(2));
        else
            repo->counters.fail(failure(counters), kindOf(counters));
        if (list == "ok")
            repo->pages.answer(page("1,2"));
        else
            repo->pages.fail(failure(list), kindOf(list));
        testsupport::await(cubit->fetchOrders());
        QCOMPARE(changes(), expand(expected));
        QCOMPARE(repo->listCalls.size(), 1);
        QCOMPARE(repo->listCalls[0].status, OrderStatus::wait);
        QVERIFY(!repo->listCalls[0].nextPageUrl);
    }

    // Two counters requests overlap (a decision's, then a list fetch's): whichever answer comes
    // last, the newer request's counters stand.
    void olderCountersAnswerIsDropped_data() {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answers last") << false;
        QTest::newRow("older fails last") << true;
    }
    void olderCountersAnswerIsDropped() {
        QFETCH(bool, olderFails);
        // Gates are consumed in request order: the first daily report request takes older, and the
        // second takes newer.
        auto older =
            olderFails ? repo->counters.failLater("counters down") : repo->counters.answerLater(stats(1));
        auto newer = repo->counters.answerLater(stats(5));
        auto first = cubit->fetchOrderDailyReport();
        auto second = cubit->fetchOrderDailyReport();
        // Traced: newer opens first and sets pending to 5. Then older opens, succeeding with 1 or
        // failing, and leaves 5, the loaded status and an empty error in place.
        newer->open();
        testsupport::await(std::move(second));
        QCOMPARE(cubit->state().dashboardStats.pendingOrders, 5);
        older->open();
        testsupport::await(std::move(first));
        QCOMPARE(cubit->state().dashboardReqStatus, OrderStatusRequest::loaded);
        QCOMPARE(cubit->state().dashboardStats.pendingOrders, 5);
        QCOMPARE(cubit->state().errorMessage, QString());
    }

    // The refusal is known by its kind: the language switching while the request runs changes its
    // text, and another failure that happens to read the same is no refusal.
    void notAVendorIsKnownByItsKind_data() {
        QTest::addColumn<bool>("refusal");
        QTest::newRow("refusal, language switched meanwhile") << true;
        QTest::newRow("same text, another kind") << false;
    }
    void notAVendorIsKnownByItsKind() {
        QFETCH(bool, refusal);
        // The English text is captured before the request, so the failure carries the English
        // wording even though the language is switched while the request waits.
        testsupport::useBundleTranslations(testsupport::kEnUs);
        const QString english = AppStrings::inValidUserType();
        repo->counters.answer(stats(2));
        auto gate =
            repo->pages.failLater(english, refusal ? AppErrorKind::invalidUserType : AppErrorKind::generic);
        auto running = cubit->fetchOrders();
        testsupport::useBundleTranslations(testsupport::kFaAf);
        // Guards the test itself: if both translations read the same, the row would not show that
        // the text is ignored.
        QVERIFY(AppStrings::inValidUserType() != english);
        gate->open();
        testsupport::await(std::move(running));
        // English is restored before comparing, so the non-refusal row can expect the English text
        // as the error.
        testsupport::useBundleTranslations(testsupport::kEnUs);
        QCOMPARE(cubit->state().status, OrderStatusRequest::error);
        QCOMPARE(cubit->state().needToRegister, refusal);
        // A refusal sets the register flag and shows no error text. Any other failure shows its
        // text, even when it reads exactly like the refusal.
        QCOMPARE(cubit->state().errorMessage, refusal ? QString() : english);
    }

    void loadingTheWaitingTabClearsTheBadge_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("badgeAfter");
        QTest::newRow("waiting tab") << "waiting" << 0;
        QTest::newRow("preparing tab") << "preparing" << 2;
    }
    void loadingTheWaitingTabClearsTheBadge() {
        QFETCH(QString, tab);
        QFETCH(int, badgeAfter);
        // The tab is loaded with list 1. Two arrivals then raise the badge to 2, and the second
        // fetch of the same tab is what is measured.
        loadList("1", tabNamed(tab));
        channel->deliver(newOrder(8));
        channel->deliver(newOrder(9));
        QCOMPARE(cubit->state().newOrderCount, 2);
        repo->pages.answer(page("1"));
        testsupport::await(cubit->fetchOrders());
        // Only a load of the waiting tab counts as a look that clears the badge; on the preparing
        // tab the badge stays at 2.
        QCOMPARE(cubit->state().newOrderCount, badgeAfter);
    }

    void dateFilterReloadsWithTheRange() {
        loadList("1");
        const QDateTime from(QDate(2025, 5, 1), QTime(0, 0));
        const QDateTime to(QDate(2025, 5, 31), QTime(0, 0));
        repo->pages.answer(page("3"));
        // The range is published first, then counters and list are reloaded with it. The counters
        // print no stats because the fallback brings the same numbers as before.
        cubit->setDateFilter(from, to);
        QCOMPARE(changes(), (QStringList{"range=2025-05-01T00:00:00~2025-05-31T00:00:00", "counters=loading",
                                         "counters=loaded", "status=loading", "orders=[3]/1 status=loaded"}));
        QCOMPARE(repo->listCalls.size(), 1);
        QCOMPARE(repo->listCalls[0].start, std::optional<QDateTime>(from));
        QCOMPARE(repo->listCalls[0].end, std::optional<QDateTime>(to));

        restart();
        repo->pages.answer(page("1"));
        // Clearing the range reloads the list without start and end; only the first publication is
        // checked here.
        cubit->clearDateFilter();
        QCOMPARE(changes().first(), QStringLiteral("range=none"));
        QCOMPARE(repo->listCalls.size(), 1);
        QVERIFY(!repo->listCalls[0].start && !repo->listCalls[0].end);
    }

    void nextPage_data() {
        // The next link of the page already listed; an empty link means that page was the last
        // one.
        QTest::addColumn<QString>("next");   // of the listed page; empty: none
        QTest::addColumn<QString>("answer"); // ids of the next page, or "fail"
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("appends") << "p2"
                                 << "3,4"
                                 << QStringList{"status=loadingMore",
                                                "orders=[1,2,3,4]/6 next=p3 status=loaded"}
                                 << 1;
        QTest::newRow("skips orders already listed")
            << "p2"
            << "2,3,3" << QStringList{"status=loadingMore", "orders=[1,2,3]/6 next=p3 status=loaded"} << 1;
        QTest::newRow("fails") << "p2"
                               << "fail"
                               << QStringList{"status=loadingMore", "status=errorLoadMore error=more down"}
                               << 1;
        // Without a next link, no request is made and only noMoreData is published.
        QTest::newRow("no next page") << ""
                                      << "3" << QStringList{"status=noMoreData"} << 0;
    }
    void nextPage() {
        QFETCH(QString, next);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        QFETCH(int, requests);
        const QDateTime from(QDate(2025, 5, 1), QTime(0, 0));
        const QDateTime to(QDate(2025, 5, 2), QTime(0, 0));
        // The date filter is set on the waiting tab first, consuming page("1", 1). Switching to
        // preparing afterwards shows that the range stays with later requests.
        repo->counters.fallback.value = stats(2);
        repo->pages.answer(page("1", 1));
        cubit->setDateFilter(from, to);
        // Count 6 with two listed leaves room for a next page, whose request must carry the tab,
        // the listed page's link and the range.
        loadList("1,2", OrderStatus::preparing, stats(2),
                 next.isEmpty() ? std::nullopt : std::optional<QString>(next), 6);
        if (answer == "fail")
            repo->pages.fail("more down");
        else
            repo->pages.answer(page(answer, 6, QStringLiteral("p3")));
        testsupport::await(cubit->loadNextPage());
        QCOMPARE(changes(), expected);
        QCOMPARE(repo->listCalls.size(), requests);
        if (requests == 1) {
            const auto& call = repo->listCalls[0];
            QCOMPARE(call.status, OrderStatus::preparing);
            QCOMPARE(call.nextPageUrl, std::optional<QString>(next));
            QCOMPARE(call.start, std::optional<QDateTime>(from));
            QCOMPARE(call.end, std::optional<QDateTime>(to));
        }
    }

    void oneListRequestAtATime_data() {
        QTest::addColumn<bool>("firstPageLoading");
        QTest::newRow("next page loading") << false;
        QTest::newRow("first page loading") << true;
    }
    void oneListRequestAtATime() {
        QFETCH(bool, firstPageLoading);
        // The listed page has link p2 and count 4, so loadNextPage has a page to ask for.
        loadList("1,2", OrderStatus::wait, stats(2), QStringLiteral("p2"), 4);
        const auto gate = repo->pages.answerLater(page("3,4", 4));
        // The result is not awaited: the gate holds the request while the refused calls are made.
        if (firstPageLoading)
            cubit->fetchOrders();
        else
            cubit->loadNextPage();
        // Any publication or request by the two calls below would show up as a change against this
        // snapshot.
        const QStringList before = changes();
        cubit->loadNextPage();
        cubit->loadNextPage();
        QCOMPARE(changes(), before); // nothing published by the refused calls
        QCOMPARE(repo->listCalls.size(), 1);
        gate->open();
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        // A first page replaces the list, giving 3,4, while a next page is appended, giving
        // 1,2,3,4.
        QCOMPARE(ids(cubit->state().orders.results),
                 firstPageLoading ? QStringLiteral("3,4") : QStringLiteral("1,2,3,4"));
    }

    // A list request replaced by a newer one (another tab) never shows its result.
    void replacedListResultsAreDropped_data() {
        QTest::addColumn<QString>("older"); // fetch, fetchFailing, nextPage
        QTest::addColumn<bool>("olderAnswersLast");
        QTest::newRow("older page answers last") << "fetch" << true;
        QTest::newRow("older page answers first") << "fetch" << false;
        QTest::newRow("older failure answers last") << "fetchFailing" << true;
        QTest::newRow("older next page answers last") << "nextPage" << true;
    }
    void replacedListResultsAreDropped() {
        QFETCH(QString, older);
        QFETCH(bool, olderAnswersLast);
        // Loaded with link p2 and count 5, so the nextPage row has a page to request.
        loadList("1", OrderStatus::wait, stats(2), QStringLiteral("p2"), 5);
        // The older gate is queued first and taken by the older request. The newer gate below is
        // taken by the tab switch.
        std::shared_ptr<testsupport::Gate> olderGate = older == "fetchFailing"
                                                           ? repo->pages.failLater("stale failure")
                                                           : repo->pages.answerLater(page("2,3"));
        if (older == "nextPage")
            cubit->loadNextPage();
        else
            cubit->fetchOrders();
        const auto newerGate = repo->pages.answerLater(page("7"));
        cubit->setOrderStatus(OrderStatus::preparing);
        if (olderAnswersLast) {
            newerGate->open();
            // Nothing may be published once the older gate opens: neither its page, nor its
            // failure, nor a status change.
            const std::size_t published = recorder->states.size();
            olderGate->open();
            QCOMPARE(recorder->states.size(), published);
        } else {
            olderGate->open();
            newerGate->open();
        }
        // In every row the preparing tab's page 7 is what remains, loaded and without an error.
        const OrderState& s = cubit->state();
        QCOMPARE(ids(s.orders.results), QStringLiteral("7"));
        QCOMPARE(s.orderStatus, OrderStatus::preparing);
        QCOMPARE(s.status, OrderStatusRequest::loaded);
        QVERIFY(s.errorMessage.isEmpty());
    }

    // Orders that arrive live while the waiting tab loads stay listed when the page lacks them.
    void arrivalsWhileTheWaitingTabLoads_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("events"); // new:<id>, cancel:<id>
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("count");
        QTest::newRow("not in the page yet") << "waiting"
                                             << "1,2" << QStringList{"new:9"} << "9,1,2" << 3;
        QTest::newRow("two, newest first") << "waiting"
                                           << "1,2" << QStringList{"new:8", "new:9"} << "9,8,1,2" << 4;
        QTest::newRow("already in the page") << "waiting"
                                             << "9,1,2" << QStringList{"new:9"} << "9,1,2" << 3;
        QTest::newRow("cancelled meanwhile") << "waiting"
                                             << "1,2" << QStringList{"new:9", "cancel:9"} << "1,2" << 2;
        QTest::newRow("another tab loading") << "preparing"
                                             << "5" << QStringList{"new:9"} << "5" << 1;
    }
    void arrivalsWhileTheWaitingTabLoads() {
        QFETCH(QString, tab);
        QFETCH(QString, page);
        QFETCH(QStringList, events);
        QFETCH(QString, listed);
        QFETCH(int, count);
        // The other tab is loaded first so that choosing the row's tab is a real switch that
        // issues the gated load.
        loadList("1", tabNamed(tab) == OrderStatus::wait ? OrderStatus::preparing : OrderStatus::wait);
        // The leading :: selects the helper function, since the local variable named page hides
        // it.
        const auto gate = repo->pages.answerLater(::page(page));
        cubit->setOrderStatus(tabNamed(tab));
        for (const QString& event : events) {
            // The id is the part after the colon, so "new:9" gives 9.
            const qint64 id = event.section(':', 1).toLongLong();
            if (event.startsWith("new"))
                channel->deliver(newOrder(id));
            else
                channel->deliver(json{{"type", "ORDER_CANCELLED"},
                                      {"data", {{"orderId", id}, {"orderStatus", "cancelled"}}}});
        }
        gate->open();
        // Traced for "two, newest first": the page brings 1,2, arrivals 8 then 9 are placed in
        // front giving 9,8,1,2, and the count of 2 rises by 2 to 4.
        QCOMPARE(ids(cubit->state().orders.results), listed);
        QCOMPARE(cubit->state().orders.count, count);
    }

    void newOrderArrives_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("sounds");
        QTest::newRow("waiting tab: listed first")
            << "waiting"
            << "NEW_ORDER" << 9 << QStringList{"orders=[9,1,2]/2 stats=3/1/0/0 badge=1"} << 1;
        QTest::newRow("type in lower case")
            << "waiting"
            << "new_order" << 9 << QStringList{"orders=[9,1,2]/2 stats=3/1/0/0 badge=1"} << 1;
        QTest::newRow("preparing tab: list unchanged")
            << "preparing"
            << "NEW_ORDER" << 9 << QStringList{"stats=3/1/0/0 badge=1"} << 1;
        QTest::newRow("already listed: nothing") << "waiting"
                                                 << "NEW_ORDER" << 2 << QStringList{} << 0;
    }
    void newOrderArrives() {
        QFETCH(QString, tab);
        QFETCH(QString, type);
        QFETCH(int, id);
        QFETCH(QStringList, expected);
        QFETCH(int, sounds);
        // The page's count says 1 so that the raised count shows.
        loadList("1,2", tabNamed(tab), stats(2), {}, 1);
        channel->deliver(newOrder(id, type.toStdString()));
        // An arrival raises pending locally (2 to 3 in stats) and the badge in one publication;
        // the preparing tab's list is left alone.
        QCOMPARE(changes(), expected);
        QCOMPARE(this->sounds(), sounds);
        // The counters are updated without a request, and an order already listed changes nothing
        // and plays no sound.
        QCOMPARE(repo->counters.calls, 0);
    }

    // Whether an order is listed is known without going through the list: what a page, a new order,
    // a cancellation or a reload changed must be what the next page, order or cancellation sees.
    void listedOrdersFollowEveryChange_data() {
        QTest::addColumn<QString>("steps"); // "page 3,4": next page; "new 9"; "cancel 1"; "reload 5,6"
        QTest::addColumn<QString>("listed");
        QTest::newRow("cancelled, then on the next page again") << "cancel 1; page 1,3"
                                                                << "2,3";
        QTest::newRow("arrived, then on the next page") << "new 9; page 9,3"
                                                        << "9,1,2,3";
        QTest::newRow("paged in, then arriving live") << "page 3; new 3; new 4"
                                                      << "4,1,2,3";
        QTest::newRow("paged in, cancelled, then a late message for it") << "page 3; cancel 3; new 3"
                                                                         << "1,2";
        QTest::newRow("first seen above a listed order, then its message") << "page 9,2,3; new 9"
                                                                           << "1,9,2,3";
        QTest::newRow("reloaded: the old list is gone") << "reload 5; page 1,5; new 2; cancel 9"
                                                        << "2,1,5";
    }
    void listedOrdersFollowEveryChange() {
        QFETCH(QString, steps);
        QFETCH(QString, listed);
        // Loaded with 1,2 and link p2, and each step acts on the list the previous step left.
        loadList("1,2", OrderStatus::wait, stats(2), QStringLiteral("p2"));
        // Steps are separated by "; ", and each step splits at its first space into a verb and its
        // argument.
        for (const QString& step : steps.split(QStringLiteral("; "))) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (verb == QStringLiteral("page")) {
                repo->pages.answer(page(arg, 10, QStringLiteral("p3")));
                testsupport::await(cubit->loadNextPage());
            } else if (verb == QStringLiteral("reload")) {
                repo->pages.answer(page(arg, 10, QStringLiteral("p2")));
                testsupport::await(cubit->fetchOrders());
            } else if (verb == QStringLiteral("new")) {
                channel->deliver(newOrder(arg.toLongLong()));
            } else {
                channel->deliver(
                    json{{"type", "ORDER_CANCELLED"},
                         {"data", {{"orderId", arg.toLongLong()}, {"orderStatus", "cancelled"}}}});
            }
        }
        // Traced for "reloaded": the reload gives 5, the page 1,5 places 1 above 5 giving 1,5, the
        // arrival of 2 goes on top giving 2,1,5, and cancelling the unlisted 9 changes nothing.
        QCOMPARE(ids(cubit->state().orders.results), listed);
    }

    void orderCancelled_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("listed order")
            << "{'orderId': 1, 'orderStatus': 'cancelled'}" << 2
            << QStringList{"counters=loading", "counters=loaded", "orders=[2]/1 stats=1/1/0/0"};
        QTest::newRow("id as text") << "{'orderId': '1', 'orderStatus': 'cancelled'}" << 2
                                    << QStringList{"counters=loading", "counters=loaded",
                                                   "orders=[2]/1 stats=1/1/0/0"};
        // With pending at 0, the removal leaves pending at 0, so no stats change appears in the
        // removal's publication.
        QTest::newRow("pending never below zero")
            << "{'orderId': 1, 'orderStatus': 'cancelled'}" << 0
            << QStringList{"counters=loading", "counters=loaded", "orders=[2]/1"};
        QTest::newRow("not listed: counters only") << "{'orderId': 5, 'orderStatus': 'cancelled'}" << 2
                                                   << QStringList{"counters=loading", "counters=loaded"};
        // Only a cancelled status counts; another status changes nothing and asks for nothing.
        QTest::newRow("another status: nothing")
            << "{'orderId': 1, 'orderStatus': 'preparing'}" << 2 << QStringList{};
    }
    void orderCancelled() {
        QFETCH(QString, data);
        QFETCH(int, pending);
        QFETCH(QStringList, expected);
        // The row's pending value sets the starting counters, so the zero row starts at stats(0).
        loadList("1,2", OrderStatus::wait, stats(pending));
        channel->deliver(json{{"type", "ORDER_CANCELLED"}, {"data", j(data)}});
        QCOMPARE(changes(), expected);
        // Every row that changes anything makes exactly one counters request.
        QCOMPARE(repo->counters.calls, expected.isEmpty() ? 0 : 1);
    }

    void malformedMessagesAreDropped_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("printed"); // the heads of the console lines, in order
        // A message that fails while it is handled prints two lines: the error, then the message
        // that caused it.
        const QStringList handlingError{"Error handling socket message: ", "Message that caused error: "};
        QTest::newRow("a list") << "[1, 2]"
                                << QStringList{"Invalid socket message type: array, value: [1,2]"};
        QTest::newRow("a text") << "'NEW_ORDER'"
                                << QStringList{"Invalid socket message type: string, value: "};
        QTest::newRow("no type") << "{'data': {}}" << QStringList{"Socket message missing type field: "};
        QTest::newRow("type not text")
            << "{'type': 7}" << QStringList{"Socket message type is not a string: 7"};
        QTest::newRow("unknown type") << "{'type': 'PING'}" << QStringList{};
        QTest::newRow("outgoing type") << "{'type': 'VENDOR_ACCEPTED', 'data': {}}" << QStringList{};
        QTest::newRow("cancel without data") << "{'type': 'ORDER_CANCELLED'}" << handlingError;
        QTest::newRow("cancel id not a number")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': 'x1', 'orderStatus': 'cancelled'}}"
            << handlingError;
        QTest::newRow("cancel id a real")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': 1.5, 'orderStatus': 'cancelled'}}"
            << handlingError;
        QTest::newRow("cancel id a flag")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': true, 'orderStatus': 'cancelled'}}"
            << handlingError;
        QTest::newRow("cancel without id")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderStatus': 'cancelled'}}" << handlingError;
        QTest::newRow("cancel unknown status")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': 1, 'orderStatus': 'gone'}}" << handlingError;
        QTest::newRow("cancel without status")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': 1}}" << handlingError;
        // Deep values are described by their kind and size, never dumped whole.
        QTest::newRow("a deep list") << "DEEP"
                                     << QStringList{"Invalid socket message type: array, value: [[...]]"};
        QTest::newRow("no type, deep data")
            << "{'data': DEEP}" << QStringList{"Socket message missing type field: {\"data\":[...]}"};
        QTest::newRow("deep type") << "{'type': DEEP}"
                                   << QStringList{"Socket message type is not a string: [[...]]"};
        QTest::newRow("cancel id deep")
            << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': DEEP, 'orderStatus': 'cancelled'}}"
            << handlingError;
        QTest::newRow("cancel data deep") << "{'type': 'ORDER_CANCELLED', 'data': DEEP}" << handlingError;
        QTest::newRow("cancel id a long text") << "{'type': 'ORDER_CANCELLED', 'data': {'orderId': '" +
                                                      QString(5000, u'7') + "x', 'orderStatus': 'cancelled'}}"
                                               << handlingError;
    }
    void malformedMessagesAreDropped() {
        QFETCH(QString, message);
        QFETCH(QStringList, printed);
        loadList("1,2");
        // Collects what is written to the console while it lives, starting after the list has
        // loaded.
        testsupport::ConsoleCapture console;
        channel->deliver(j(message));
        // A dropped message publishes nothing, plays no sound and asks for no counters.
        QCOMPARE(changes(), QStringList{});
        QCOMPARE(sounds(), 0);
        QCOMPARE(repo->counters.calls, 0);
        const QStringList lines = testsupport::ConsoleCapture::lines();
        QCOMPARE(lines.size(), printed.size());
        for (qsizetype i = 0; i < printed.size(); ++i) {
            // Each line must start with its expected head and stay under 300 characters, which is
            // how the nested-value rows show that deep values are summarized rather than written
            // out.
            QVERIFY2(lines[i].startsWith(printed[i]), qPrintable(lines[i].left(300)));
            QVERIFY2(lines[i].size() < 300, qPrintable(lines[i].left(300)));
        }
    }

    // A NEW_ORDER that does not read is not dropped in silence: the waiting list is fetched again
    // in the background, so that the service's own copy shows the order. Its console line names
    // the order's id and the reason, never the customer.
    void unreadableNewOrderFetchesAgain_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("expected");
        // The refetch brings counters of 3 pending and the page 9,1,2, which the waiting tab lists
        // without a loading publication.
        const QStringList refetched{"counters=loading", "counters=loaded stats=3/1/0/0", "orders=[9,1,2]/3"};
        // Customer fields put into the message so that the exact comparison of the console line
        // shows none of them is printed.
        const QString customer = "'customer_name': 'Zahra Ahmadi', 'user_phone': '0700123456', "
                                 "'destination': [34.51, 69.17]";
        QTest::newRow("without data") << "waiting"
                                      << "{'type': 'NEW_ORDER'}"
                                      << "Error parsing new order message: Invalid data format in "
                                         "NewOrderMessage: null, order id: none"
                                      << refetched;
        QTest::newRow("data a list") << "waiting"
                                     << "{'type': 'NEW_ORDER', 'data': [1]}"
                                     << "Error parsing new order message: Invalid data format in "
                                        "NewOrderMessage: [1], order id: none"
                                     << refetched;
        QTest::newRow("unknown status, customer kept out")
            << "waiting"
            << "{'type': 'NEW_ORDER', 'data': {'id': 9, " + customer + ", 'status': 'lost'}}"
            << "Error parsing new order message: Unknown Order Status: lost, order id: 9" << refetched;
        QTest::newRow("name not text, customer kept out")
            << "waiting"
            << "{'type': 'NEW_ORDER', 'data': {'id': 9, " + customer + ", 'customer_name': 123}}"
            << "Error parsing new order message: \"customer_name\": expected text, got number, order id: 9"
            << refetched;
        QTest::newRow("without id") << "waiting"
                                    << "{'type': 'NEW_ORDER', 'data': {" + customer +
                                           ", 'status': 'waiting'}}"
                                    << "Error parsing new order message: the order has no id, order id: none"
                                    << refetched;
        QTest::newRow("a field nested deep")
            << "waiting"
            << "{'type': 'NEW_ORDER', 'data': {'id': 9, 'customer_name': DEEP}}"
            << "Error parsing new order message: \"customer_name\": expected text, got array, order id: 9"
            << refetched;
        QTest::newRow("another tab: the counters only")
            << "preparing"
            << "{'type': 'NEW_ORDER', 'data': {'id': 9, 'status': 'lost'}}"
            << "Error parsing new order message: Unknown Order Status: lost, order id: 9"
            << QStringList{"counters=loading", "counters=loaded stats=3/1/0/0"};
    }
    void unreadableNewOrderFetchesAgain() {
        QFETCH(QString, tab);
        QFETCH(QString, message);
        QFETCH(QString, printed);
        QFETCH(QStringList, expected);
        loadList("1,2", tabNamed(tab));
        // Set after loadList, so only the background requests caused by the message answer with
        // these values.
        repo->counters.fallback.value = stats(3);
        repo->pages.answer(page("9,1,2"));
        testsupport::ConsoleCapture console;
        channel->deliver(j(message));
        QCOMPARE(changes(), expected);
        // Only the waiting tab's list is fetched again; on another tab just the counters are.
        QCOMPARE(repo->listCalls.size(), tab == "waiting" ? 1 : 0);
        QCOMPARE(sounds(), 0);
        const QStringList lines = testsupport::ConsoleCapture::lines();
        // Exactly one console line, which names the order's id, or "none" when the message carries
        // no readable id.
        QCOMPARE(lines, QStringList{printed});
    }

    // Every opening of the channel after the first fetches the tab's first page and the counters
    // again, in the background: what happened while no channel was open shows. What the channel
    // brings while the page loads is kept; what left meanwhile stays gone.
    void reopenedChannelFetchesAgain_data() {
        QTest::addColumn<QString>("during"); // what happens while the page loads: new 9, cancel 1, decide 1
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("count");
        QTest::newRow("placed and cancelled meanwhile") << ""
                                                        << "5,2"
                                                        << "5,2" << 2;
        QTest::newRow("an arrival while it loads") << "new 9"
                                                   << "5,2"
                                                   << "9,5,2" << 3;
        QTest::newRow("a cancellation while it loads") << "cancel 2"
                                                       << "5,2"
                                                       << "5" << 1;
        QTest::newRow("a decision while it loads") << "decide 2"
                                                   << "5,2"
                                                   << "5" << 1;
        QTest::newRow("left, then a late message for it") << "cancel 2; new 2"
                                                          << "5,2"
                                                          << "5" << 1;
    }
    void reopenedChannelFetchesAgain() {
        QFETCH(QString, during);
        QFETCH(QString, page);
        QFETCH(QString, listed);
        QFETCH(int, count);
        loadList("1,2");
        // The arrival raises the badge to 1 before restart, so the final check can show whether
        // the refetch cleared it.
        channel->deliver(newOrder(8)); // the badge shows 1
        restart();
        const auto gate = repo->pages.answerLater(::page(page));
        // The reopening asks at once for the first page, with no next link, and for the counters,
        // while the page stays held by the gate.
        channel->reopen();
        QCOMPARE(repo->listCalls.size(), 1);
        QVERIFY(!repo->listCalls[0].nextPageUrl);
        QCOMPARE(repo->counters.calls, 1);
        // Steps are separated by "; "; the empty row has none. "decide" accepts the order with a
        // queued estimate and waits for the decision to finish.
        for (const QString& step : during.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
            const qint64 id = step.section(QLatin1Char(' '), 1).toLongLong();
            if (step.startsWith("new")) {
                channel->deliver(newOrder(id));
            } else if (step.startsWith("cancel")) {
                channel->deliver(json{{"type", "ORDER_CANCELLED"},
                                      {"data", {{"orderId", id}, {"orderStatus", "cancelled"}}}});
            } else {
                repo->estimates.answer(estimateFor(id));
                testsupport::await(cubit->updateOrderStatus(id, true));
            }
        }
        gate->open();
        // Traced for "an arrival while it loads": the page brings 5,2, order 9 that came meanwhile
        // is kept on top giving 9,5,2, and the count rises from 2 to 3.
        QCOMPARE(ids(cubit->state().orders.results), listed);
        QCOMPARE(cubit->state().orders.count, count);
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        for (const QString& change : changes())
            QVERIFY2(!change.contains("status=loading"), qPrintable(change)); // the list stayed shown
        // A look at the waiting tab clears the badge, and so does a decision; a refetch in the
        // background is neither.
        if (!during.contains("decide"))
            QVERIFY(cubit->state().newOrderCount >= 1);
    }

    // Coming back to the window refetches in the background and is a look at the list: a waiting
    // tab clears the badge, another tab keeps it; a reopening's refetch is no look.
    void aReturnToTheWindowIsALook_data() {
        QTest::addColumn<bool>("onReturn");
        QTest::addColumn<bool>("waitingTab");
        QTest::addColumn<int>("badgeAfter");
        QTest::newRow("return, waiting tab") << true << true << 0;
        QTest::newRow("return, preparing tab") << true << false << 1;
        QTest::newRow("reopening, waiting tab") << false << true << 1;
    }
    void aReturnToTheWindowIsALook() {
        QFETCH(bool, onReturn);
        QFETCH(bool, waitingTab);
        QFETCH(int, badgeAfter);
        // The list is loaded on the tab given by the row, and the arrival of order 8 then raises
        // the badge to 1.
        loadList("1,2", waitingTab ? OrderStatus::wait : OrderStatus::preparing);
        channel->deliver(newOrder(8));
        QCOMPARE(cubit->state().newOrderCount, 1);
        restart();
        repo->pages.answer(page("8,1,2"));
        // Both refetches answer with 8,1,2 and must not publish a loading status; only the return
        // counts as a look.
        testsupport::await(onReturn ? cubit->refetchOnReturn() : cubit->refetchQuietly());
        QCOMPARE(repo->listCalls.size(), 1);
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        QCOMPARE(cubit->state().newOrderCount, badgeAfter);
        for (const QString& change : changes())
            QVERIFY2(!change.contains("status=loading"), qPrintable(change)); // the list stayed shown
    }

    // A refetch that fails keeps the list and tries again; one that replaced a load the vendor
    // waits for shows its failure as that load would. Triggers while one runs make one run more.
    // The service may read a reopened channel's subscription after the refetch's list request: an
    // order placed in between comes neither live nor in that page, so the list is fetched once
    // more a moment later.
    void aReopeningFetchesOnceMoreAMomentLater() {
        // A zero delay lets the second refetch run as soon as the event loop turns, which
        // QTRY_COMPARE below waits for.
        cubit->setSettleRefetchDelay(std::chrono::milliseconds(0));
        loadList("1,2");
        repo->pages.answer(page("1,2"));
        // Answers are queued in order: the reopening's refetch takes 1,2 and the second refetch a
        // moment later takes 1,2,3.
        repo->pages.answer(page("1,2,3")); // placed between the request and the subscription
        channel->reopen();
        // Right after the reopening only the first refetch has landed; the second comes through
        // the event loop.
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2"));
        QTRY_COMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,3"));
        QCOMPARE(repo->listCalls.size(), 2);
    }

    void reopenRefetchFailures() {
        // With a zero retry delay, the failed refetch's retry runs on the next turn of the event
        // loop.
        cubit->setRefetchRetryDelay(std::chrono::milliseconds(0));
        loadList("1,2");
        repo->pages.fail("list down");
        repo->pages.answer(page("1,2,5"));
        channel->reopen();
        // The failed background refetch leaves the list as it was, loaded and without an error;
        // its retry then lands 1,2,5.
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2"));
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        QVERIFY(cubit->state().errorMessage.isEmpty());
        QTRY_COMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,5"));
        QCOMPARE(repo->listCalls.size(), 2);

        restart();
        // Second part: a load the vendor asked for is held by a gate, and the reopening's refetch
        // queues behind it.
        const auto vendorsLoad = repo->pages.answerLater(page("7"));
        cubit->fetchOrders();
        repo->pages.fail("list down");
        channel->reopen(); // waits for the vendor's load, then runs and fails in the background
        QCOMPARE(repo->listCalls.size(), 1);
        vendorsLoad->open();
        QCOMPARE(repo->listCalls.size(), 2);
        // The vendor's request is not cancelled by the waiting refetch, and the refetch's failure
        // leaves the vendor's page 7 shown without an error.
        QVERIFY(!repo->listCalls[0].cancel->isCancelled());
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("7"));
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        QVERIFY(cubit->state().errorMessage.isEmpty());

        restart();
        // Third part: the first refetch is held, and the two reopenings that follow while it waits
        // add exactly one more request, answered with 1,3.
        const auto first = repo->pages.answerLater(page("1"));
        repo->pages.answer(page("1,3"));
        channel->reopen();
        channel->reopen();
        channel->reopen();
        QCOMPARE(repo->listCalls.size(), 1);
        first->open();
        QCOMPARE(repo->listCalls.size(), 2); // one more, for the triggers that came meanwhile
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,3"));
    }

    // A decided, cancelled or assigned order that leaves while a first page loads does not come
    // back with that page, nor with the next first page.
    void departuresWhileAPageLoads_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("leave"); // cancel, decide, assign
        QTest::addColumn<QString>("listed");
        QTest::newRow("cancelled") << "waiting"
                                   << "cancel"
                                   << "2";
        QTest::newRow("decided") << "waiting"
                                 << "decide"
                                 << "2";
        QTest::newRow("handed to a carrier") << "preparing"
                                             << "assign"
                                             << "2";
    }
    void departuresWhileAPageLoads() {
        QFETCH(QString, tab);
        QFETCH(QString, leave);
        QFETCH(QString, listed);
        // Loaded with 1,2 on the row's tab, after which the same first page is asked again behind
        // a gate.
        loadList("1,2", tabNamed(tab));
        const auto gate = repo->pages.answerLater(page("1,2"));
        cubit->fetchOrders();
        if (leave == "cancel") {
            channel->deliver(
                json{{"type", "ORDER_CANCELLED"}, {"data", {{"orderId", 1}, {"orderStatus", "cancelled"}}}});
        } else if (leave == "decide") {
            repo->estimates.answer(estimateFor(1));
            testsupport::await(cubit->updateOrderStatus(1, false));
        } else {
            // Assigning order 1 to carrier 31 with no queued failure makes it leave the preparing
            // tab.
            testsupport::await(cubit->assignOrderToCarrier(1, 31));
        }
        gate->open();
        QCOMPARE(ids(cubit->state().orders.results), listed);
        // The page held 1,2 with count 2; dropping order 1 leaves 2 with count 1.
        QCOMPARE(cubit->state().orders.count, 1);
        // The service may cut the next first page before it applies the change: that page drops
        // the order too. The one after it is the service's word again (a status changed back).
        repo->pages.answer(page("1,2"));
        testsupport::await(cubit->fetchOrders());
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("2"));
        repo->pages.answer(page("1,2"));
        testsupport::await(cubit->fetchOrders());
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2"));
    }

    // A departure keeps to its tab: an order that leaves the list while another tab's first page
    // loads is dropped from that page only when it did not move to that tab.
    void departuresFollowTheirTab_data() {
        QTest::addColumn<QString>("tab");   // the tab whose first page is on its way
        QTest::addColumn<QString>("leave"); // cancel, accept, reject
        QTest::addColumn<QString>("listed");
        QTest::newRow("cancelled while the cancelled tab loads") << "cancelled"
                                                                 << "cancel"
                                                                 << "1,5";
        QTest::newRow("cancelled while the preparing tab loads") << "preparing"
                                                                 << "cancel"
                                                                 << "5";
        QTest::newRow("accepted while the preparing tab loads") << "preparing"
                                                                << "accept"
                                                                << "1,5";
        QTest::newRow("rejected while the preparing tab loads") << "preparing"
                                                                << "reject"
                                                                << "5";
        QTest::newRow("rejected while the cancelled tab loads") << "cancelled"
                                                                << "reject"
                                                                << "1,5";
    }
    void departuresFollowTheirTab() {
        QFETCH(QString, tab);
        QFETCH(QString, leave);
        QFETCH(QString, listed);
        // The waiting tab is listed, and the row's tab is then chosen with its first page 1,5 held
        // back.
        loadList("1,2");
        const auto gate = repo->pages.answerLater(page("1,5"));
        cubit->setOrderStatus(tabNamed(tab));
        if (leave == "cancel") {
            channel->deliver(
                json{{"type", "ORDER_CANCELLED"}, {"data", {{"orderId", 1}, {"orderStatus", "cancelled"}}}});
        } else {
            repo->estimates.answer(estimateFor(1));
            // Accepting is expected to move order 1 to preparing and rejecting to move it to
            // cancelled, so order 1 stays only on the tab it moved to.
            testsupport::await(cubit->updateOrderStatus(1, leave == "accept"));
        }
        gate->open();
        QCOMPARE(ids(cubit->state().orders.results), listed);
    }

    // The page asked and whether its answer joins follow the service's count. The service holds
    // orders 1 to 12, newest first, in pages of 3; pages 1 and 2 are listed, as cut at count 12.
    void thePageAskedFollowsTheServicesCount_data() {
        QTest::addColumn<QString>("before");      // accept ID, new ID, or nothing
        QTest::addColumn<QStringList>("answers"); // ids/count/next page number or -
        QTest::addColumn<int>("nexts");
        QTest::addColumn<QStringList>("asked"); // page=N, or first: the first page's request
        QTest::addColumn<QString>("listed");
        QTest::newRow("count unchanged: the service's next link")
            << "" << QStringList{"7,8,9/12/4"} << 1 << QStringList{"page=3"} << "1,2,3,4,5,6,7,8,9";
        QTest::newRow("one left unseen: the page before is asked again")
            << "" << QStringList{"8,9,10/11/4", "5,6,7/11/3"} << 1 << QStringList{"page=3", "page=2"}
            << "1,2,3,4,5,6,7";
        QTest::newRow("four left unseen: from the first page")
            << "" << QStringList{"11,12/8/-", "1,6,7/8/2"} << 1 << QStringList{"page=3", "first"}
            << "1,2,3,4,5,6,7";
        QTest::newRow("the vendor's decision, applied: the page before at once")
            << "accept 1" << QStringList{"5,6,7/11/3"} << 1 << QStringList{"page=2"} << "2,3,4,5,6,7";
        QTest::newRow("the vendor's decision, not yet applied: one page repeated")
            << "accept 1" << QStringList{"4,5,6/12/3", "7,8,9/12/4"} << 2 << QStringList{"page=2", "page=3"}
            << "2,3,4,5,6,7,8,9";
        QTest::newRow("a new order on top: the next link as it is")
            << "new 20" << QStringList{"6,7,8/13/4"} << 1 << QStringList{"page=3"} << "20,1,2,3,4,5,6,7,8";
    }
    void thePageAskedFollowsTheServicesCount() {
        QFETCH(QString, before);
        QFETCH(QStringList, answers);
        QFETCH(int, nexts);
        QFETCH(QStringList, asked);
        QFETCH(QString, listed);
        // The last "&" section of the link is "page=N", which is what the requested list records.
        const auto link = [](const QString& number) {
            return QStringLiteral("http://service/api/vendor/vendor-orders/?status=waiting&page=") + number;
        };
        // Pages 1 and 2 are listed with count 12, and page 3's link is kept for the next request.
        loadList("1,2,3", OrderStatus::wait, stats(12), link("2"), 12);
        repo->pages.answer(page("4,5,6", 12, link("3")));
        testsupport::await(cubit->loadNextPage());
        const qint64 id = before.section(QLatin1Char(' '), 1).toLongLong();
        if (before.startsWith("accept")) {
            repo->estimates.answer(estimateFor(id));
            testsupport::await(cubit->updateOrderStatus(id, true));
        } else if (before.startsWith("new")) {
            channel->deliver(newOrder(id));
        }
        // Only the requests made after the row's action are compared.
        restart();
        for (const QString& answer : answers) {
            // Each answer reads as ids/count/next page number, where "-" means no next link.
            const QString next = answer.section(QLatin1Char('/'), 2);
            repo->pages.answer(page(answer.section(QLatin1Char('/'), 0, 0),
                                    answer.section(QLatin1Char('/'), 1, 1).toLongLong(),
                                    next == "-" ? std::nullopt : std::optional<QString>(link(next))));
        }
        // Traced for "one left unseen": page 3 answers 8,9,10 with count 11, so one order ahead of
        // the cut has gone and 7 would be skipped. Page 2 is asked again, gives 5,6,7, and the
        // list reads 1 to 7.
        for (int i = 0; i < nexts; ++i)
            testsupport::await(cubit->loadNextPage());
        QStringList requested;
        // A request with no link is recorded as "first".
        for (const auto& call : repo->listCalls)
            requested << (call.nextPageUrl ? call.nextPageUrl->section(QLatin1Char('&'), -1)
                                           : QStringLiteral("first"));
        QCOMPARE(requested, asked);
        QCOMPARE(ids(cubit->state().orders.results), listed);
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
    }

    // A decision that fails while a list request runs leaves the list's loading shown, and no
    // page of the tab being left is asked or merged.
    void aFailedDecisionLeavesTheLoadingAlone_data() {
        QTest::addColumn<bool>("tabSwitch"); // else a next page is on its way
        QTest::newRow("while another tab loads") << true;
        QTest::newRow("while a next page loads") << false;
    }
    void aFailedDecisionLeavesTheLoadingAlone() {
        QFETCH(bool, tabSwitch);
        // Loaded on the waiting tab with a next link and count 6, so both a tab switch and a next
        // page can be held open.
        loadList("1,2,3", OrderStatus::wait, stats(2), QStringLiteral("http://service/page2"), 6);
        const auto gate =
            tabSwitch ? repo->pages.answerLater(page("5")) : repo->pages.answerLater(page("4,5,6", 6));
        if (tabSwitch)
            cubit->setOrderStatus(OrderStatus::preparing);
        else
            cubit->loadNextPage();
        const OrderStatusRequest loading =
            tabSwitch ? OrderStatusRequest::loading : OrderStatusRequest::loadingMore;
        repo->estimates.fail("estimate down");
        // The estimate fails, so the decision ends with its error while the list request is still
        // held.
        testsupport::await(cubit->updateOrderStatus(1, true));
        QCOMPARE(cubit->state().status, loading);
        // The decision's failure is published as an error text, but the list's loading status
        // stays as it was.
        QCOMPARE(cubit->state().errorMessage, QStringLiteral("estimate down"));
        // Refused while the list request runs: the request count stays at 1.
        cubit->loadNextPage();
        QCOMPARE(repo->listCalls.size(), 1);
        gate->open();
        // The tab switch's page replaces the list, while the next page is appended to it.
        QCOMPARE(ids(cubit->state().orders.results),
                 tabSwitch ? QStringLiteral("5") : QStringLiteral("1,2,3,4,5,6"));
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
    }

    // The list shown belongs to the tab left when the new tab's first page failed: none of its
    // pages is asked.
    void noPageOfAnotherTabIsAsked() {
        loadList("1,2", OrderStatus::wait, stats(2), QStringLiteral("http://service/page2"), 6);
        repo->pages.fail("list down");
        // The queued failure makes the preparing tab's first page fail at once, so the waiting
        // tab's list and its next link remain shown.
        cubit->setOrderStatus(OrderStatus::preparing);
        QCOMPARE(cubit->state().status, OrderStatusRequest::error);
        testsupport::await(cubit->loadNextPage());
        QCOMPARE(repo->listCalls.size(), 1);
        QCOMPARE(cubit->state().status, OrderStatusRequest::error);
    }

    // The return's look belongs to its own refetch: one that fails takes it along, one that waits
    // for a request on its way keeps it until it runs.
    void theReturnsLookEndsWithItsRefetch_data() {
        QTest::addColumn<QString>("during"); // fail, nextPage, vendorsLoad
        QTest::addColumn<int>("badgeAfter");
        QTest::newRow("the return's refetch fails, a later one lands") << "fail" << 1;
        QTest::newRow("after a next page on its way") << "nextPage" << 0;
        QTest::newRow("after the vendor's load on its way") << "vendorsLoad" << 0;
    }
    void theReturnsLookEndsWithItsRefetch() {
        QFETCH(QString, during);
        QFETCH(int, badgeAfter);
        // An hour-long retry delay keeps the failed refetch's retry from running during the test.
        cubit->setRefetchRetryDelay(std::chrono::hours(1));
        loadList("1,2", OrderStatus::wait, stats(2), QStringLiteral("http://service/page2"), 4);
        std::shared_ptr<testsupport::Gate> gate;
        // In two rows a list request is held before the return, so the return's refetch has to
        // wait for it.
        if (during == "nextPage") {
            gate = repo->pages.answerLater(page("3,4", 4));
            cubit->loadNextPage();
        } else if (during == "vendorsLoad") {
            gate = repo->pages.answerLater(page("1,2", 2));
            cubit->fetchOrders();
        }
        channel->deliver(newOrder(8)); // the badge shows 1
        if (during == "fail") {
            repo->pages.fail("list down");
            testsupport::await(cubit->refetchOnReturn());
            // The failed return's refetch takes its look with it, and the later quiet refetch that
            // lands is no look, so the badge stays 1.
            QCOMPARE(cubit->state().newOrderCount, 1);
            repo->pages.answer(page("8,1,2", 3));
            testsupport::await(cubit->refetchQuietly()); // a reopening's: no look
        } else {
            const auto refetched = repo->pages.answerLater(page("9,8,1,2,3,4", 6));
            cubit->refetchOnReturn();
            QCOMPARE(repo->listCalls.size(), 1); // the refetch waits
            gate->open();
            QCOMPARE(repo->listCalls.size(), 2);
            // An arrival while the return's refetch is on its way raises the badge, and the
            // refetch's landing clears it again, since the look belongs to that refetch.
            channel->deliver(newOrder(9)); // while the return's refetch is on its way
            QVERIFY(cubit->state().newOrderCount > 0);
            refetched->open();
        }
        QCOMPARE(cubit->state().newOrderCount, badgeAfter);
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
    }

    // A list or counters request whose answer can no longer be used is given up at once: a tab
    // chosen while the last one loads, a newer counters request.
    void supersededRequestsAreGivenUp() {
        // The first tab switch takes the gated list and counters answers; the second switch takes
        // the queued ones.
        const auto firstList = repo->pages.answerLater(page("1"));
        const auto firstCounters = repo->counters.answerLater(stats(1));
        cubit->setOrderStatus(OrderStatus::preparing);
        repo->pages.answer(page("5"));
        repo->counters.answer(stats(2));
        cubit->setOrderStatus(OrderStatus::delivered);
        // Each counters request hands the fake a cancel token, logged in countersCancels.
        QCOMPARE(repo->listCalls.size(), 2);
        QCOMPARE(repo->countersCancels.size(), 2);
        // QTRY allows the cancellation to arrive on a later turn of the event loop.
        QTRY_VERIFY(repo->listCalls[0].cancel->isCancelled());
        QTRY_VERIFY(repo->countersCancels[0]->isCancelled());
        QVERIFY(!repo->listCalls[1].cancel->isCancelled());
        QVERIFY(!repo->countersCancels[1]->isCancelled());
        // Opening the superseded gates afterwards leaves the delivered tab's page 5 and pending 2
        // in place.
        firstList->open();
        firstCounters->open();
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("5"));
        QCOMPARE(cubit->state().dashboardStats.pendingOrders, 2);
    }

    // A background refetch never drops a page the vendor asked for: it waits for the next page on
    // its way, then runs; when it fails, the list keeps that page and paging goes on.
    void aRefetchWaitsForTheNextPageOnItsWay() {
        cubit->setRefetchRetryDelay(std::chrono::hours(1));
        const QString next = QStringLiteral("http://service/page2");
        // Loaded with link page2 and count 6, and page 2 is then held on its way.
        loadList("1,2", OrderStatus::wait, stats(2), next, 6);
        const auto more = repo->pages.answerLater(page("3,4", 6, QStringLiteral("http://service/page3")));
        cubit->loadNextPage();
        QCOMPARE(cubit->state().status, OrderStatusRequest::loadingMore);
        // The reopening's refetch will fail once it runs, and the retry is kept out of the way by
        // the long delay.
        repo->pages.fail("list down");
        channel->reopen();
        QCOMPARE(repo->listCalls.size(), 1); // the refetch waits
        more->open();
        QCOMPARE(repo->listCalls.size(), 2);
        // The refetch asks for the first page only after page 2 has landed, and its failure leaves
        // 1 to 4 listed.
        QVERIFY(!repo->listCalls.last().nextPageUrl);
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,3,4"));
        repo->pages.answer(page("5,6", 6));
        testsupport::await(cubit->loadNextPage());
        // Paging goes on from the link page 2 brought, which is page3.
        QCOMPARE(repo->listCalls.last().nextPageUrl, std::optional<QString>("http://service/page3"));
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,3,4,5,6"));
    }

    // A load the vendor asked for stops the background refetch waiting for its moment (the second
    // one after a reopening, a retry, one waiting for a next page), so that none replaces it
    // afterwards: the badge it cleared stays cleared.
    void theVendorsLoadStopsWaitingRefetches_data() {
        QTest::addColumn<QString>("waiting"); // settle, retry, afterPage
        QTest::newRow("the second refetch after a reopening") << "settle";
        QTest::newRow("a failed refetch's retry") << "retry";
        QTest::newRow("a refetch waiting for a next page") << "afterPage";
    }
    void theVendorsLoadStopsWaitingRefetches() {
        QFETCH(QString, waiting);
        // Short delays, so both waiting refetches would run within the 80 ms wait below if the
        // vendor's load left them armed.
        cubit->setSettleRefetchDelay(std::chrono::milliseconds(30));
        cubit->setRefetchRetryDelay(std::chrono::milliseconds(30));
        loadList("1,2", OrderStatus::wait, stats(2), QStringLiteral("http://service/page2"), 4);
        std::shared_ptr<testsupport::Gate> more;
        // The afterPage row holds a next page; the reopening's refetch then waits for it.
        if (waiting == "afterPage") {
            more = repo->pages.answerLater(page("3,4", 4));
            cubit->loadNextPage();
            channel->reopen();
        } else {
            if (waiting == "retry")
                repo->pages.fail("list down");
            else
                repo->pages.answer(page("1,2"));
            channel->reopen();
        }
        channel->deliver(newOrder(9)); // the badge shows 1
        const qsizetype before = repo->listCalls.size();
        // The vendor's load answers 9,1,2 with count 3 and clears the badge, since it is a look at
        // the waiting tab.
        repo->pages.answer(page("9,1,2", 3));
        testsupport::await(cubit->fetchOrders());
        QCOMPARE(cubit->state().newOrderCount, 0);
        // Only the vendor's load was asked; no waiting refetch ran in its place.
        QCOMPARE(repo->listCalls.size(), before + 1);
        if (more) {
            // The vendor's load gave the next page up: its answer changes nothing.
            QTRY_VERIFY(repo->listCalls[before - 1].cancel->isCancelled());
            more->open();
        }
        QTest::qWait(80); // both delays have passed: nothing more is asked
        QCOMPARE(repo->listCalls.size(), before + 1);
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("9,1,2"));
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
    }

    // A next page asked while a refetch replaces the list is asked once the refetch has landed,
    // from the list it gave, and paging goes on after it.
    void aNextPageWaitsForTheRefetchOnItsWay() {
        const QString next2 = QStringLiteral("http://service/page2");
        const QString next3 = QStringLiteral("http://service/page3");
        // Loaded with 1,2,3, link page2 and count 7, after which a reopening's first page is held.
        loadList("1,2,3", OrderStatus::wait, stats(2), next2, 7);
        const auto first = repo->pages.answerLater(page("1,2,3", 7, next2));
        channel->reopen();
        // The next page is not asked while the refetch is held.
        cubit->loadNextPage();
        QCOMPARE(repo->listCalls.size(), 1);
        repo->pages.answer(page("4,5,6", 7, next3));
        first->open();
        QCOMPARE(repo->listCalls.size(), 2);
        // The next page is asked with the link the refetch's page carried, and the answer's link
        // and count then stand.
        QCOMPARE(repo->listCalls[1].nextPageUrl, std::optional<QString>(next2));
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,3,4,5,6"));
        QCOMPARE(cubit->state().orders.next, std::optional<QString>(next3));
        QCOMPARE(cubit->state().orders.count, 7);
        repo->pages.answer(page("7", 7));
        testsupport::await(cubit->loadNextPage());
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1,2,3,4,5,6,7"));
    }

    // A first page asked again (a reopening) while the vendor pages on: whenever it is answered,
    // before or after the pages asked meanwhile, each of the service's orders is listed or reached
    // through the next link, and none twice. The service holds orders 1 to 12 in pages of 3.
    void aLateFirstPageLeavesNoGap_data() {
        QTest::addColumn<int>("listedPages");
        QTest::addColumn<int>("pagesMeanwhile");
        QTest::addColumn<bool>("refetchFirst"); // answered before the pages asked meanwhile
        // For each of 1 to 3 listed pages and 0 to 2 pages asked meanwhile, the refetch lands
        // first or last. A row with nothing meanwhile is run only once, as "first", giving 15
        // rows.
        for (int listed : {1, 2, 3}) {
            for (int meanwhile : {0, 1, 2}) {
                for (bool first : {true, false}) {
                    if (meanwhile == 0 && !first)
                        continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1 listed, %2 meanwhile, refetch %3")
                                                 .arg(listed)
                                                 .arg(meanwhile)
                                                 .arg(first ? "first" : "last")))
                        << listed << meanwhile << first;
                }
            }
        }
    }
    void aLateFirstPageLeavesNoGap() {
        QFETCH(int, listedPages);
        QFETCH(int, pagesMeanwhile);
        QFETCH(bool, refetchFirst);
        const auto link = [](int number) {
            return QStringLiteral("http://service/api/vendor/vendor-orders/?status=waiting&page=%1")
                .arg(number);
        };
        // Page n holds ids 3n-2 to 3n with count 12, for example page 2 is 4,5,6 with link page=3,
        // and page 4 has no link.
        const auto servicePage = [&](int number) {
            QStringList listed;
            for (int id = (number - 1) * 3 + 1; id <= number * 3; ++id)
                listed << QString::number(id);
            // An empty listed string here is never reached, since every page from 1 to 4 holds
            // three ids.
            return page(listed.join(','), 12,
                        number < 4 ? std::optional<QString>(link(number + 1)) : std::nullopt);
        };
        // The page a request asks for: its link's number, or the first page.
        const auto askedPage = [](const FakeRepoOrder::ListCall& call) {
            // A request without a link asks for page 1; otherwise the number after "page=" is
            // read, so "...page=3" gives 3.
            if (!call.nextPageUrl)
                return 1;
            return call.nextPageUrl->section(QStringLiteral("page="), 1).toInt();
        };
        // Page 1 is loaded with link page 2; the loop below lists pages 2 up to listedPages.
        loadList("1,2,3", OrderStatus::wait, stats(12), link(2), 12);
        for (int number = 2; number <= listedPages; ++number) {
            repo->pages.answer(servicePage(number));
            testsupport::await(cubit->loadNextPage());
        }
        restart();
        const auto refetch = repo->pages.answerLater(servicePage(1));
        channel->reopen();
        // From here the service answers each request with the page it asks for.
        repo->pageFor = [&](const FakeRepoOrder::ListCall& call) { return servicePage(askedPage(call)); };
        for (int i = 0; i < pagesMeanwhile; ++i) {
            const auto more = std::make_shared<testsupport::Gate>();
            // Holds the next list request behind the fresh gate, which is then opened after the
            // refetch in "last" rows.
            repo->holdNextPage = more;
            cubit->loadNextPage();
            // In "first" rows the refetch lands before the first page asked meanwhile.
            if (refetchFirst && i == 0)
                refetch->open();
            more->open();
        }
        // Opening the refetch a second time makes no difference in "first" rows, and in all other
        // rows this is where it lands.
        refetch->open();
        QCOMPARE(cubit->state().status, OrderStatusRequest::loaded);
        // Pages on while a next link is shown, with at most 8 further loads, and each load is
        // answered by pageFor.
        for (int pages = 0; cubit->state().orders.next && pages < 8; ++pages)
            testsupport::await(cubit->loadNextPage());
        QStringList listed = ids(cubit->state().orders.results).split(QLatin1Char(','));
        // No id may appear twice: the list's size must equal the size of its set of ids.
        QCOMPARE(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
        // Sorted by number and compared with 1 to 12, so a missing id shows as a gap.
        std::sort(listed.begin(), listed.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        QCOMPARE(listed.join(','), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    }

    // A sign-out: the holder forgets the account at once. No retry stays armed, no answer still on
    // its way is shown, no decision still waiting for its estimate goes out.
    void clearingTheAccount() {
        // A zero retry delay makes the failed reopening's retry due on the next turn of the event
        // loop.
        cubit->setRefetchRetryDelay(std::chrono::milliseconds(0));
        loadList("1,2");
        channel->deliver(newOrder(9)); // the badge shows 1
        repo->pages.fail("list down");
        channel->reopen(); // fails: its retry is armed
        const auto estimate = repo->estimates.answerLater(estimateFor(2));
        // The decision waits for its held estimate, and order 2 is marked as deciding.
        cubit->updateOrderStatus(2, true);
        const auto details = repo->details.answerLater(order(2));
        cubit->fetchOrder(QStringLiteral("2"));
        QVERIFY(cubit->state().isDeciding(2));
        const qsizetype listCalls = repo->listCalls.size();
        cubit->clearAccount();
        // Clearing the account publishes the default state at once.
        QVERIFY(cubit->state() == OrderState{});
        estimate->open();
        details->open();
        QTest::qWait(20); // the retry's delay is 0: it would have fired
        QCOMPARE(repo->listCalls.size(), listCalls);
        // The held estimate is dropped without sending anything, neither a subscription nor the
        // decision.
        QVERIFY(channel->sent.empty());
        QVERIFY(cubit->state() == OrderState{});
        // The next account starts afresh.
        repo->pages.answer(page("30"));
        testsupport::await(cubit->fetchOrders());
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("30"));
        channel->reopen();
        // Two more list requests are expected: the new account's fetch and the refetch its
        // reopening triggers.
        QTRY_COMPARE(repo->listCalls.size(), listCalls + 2); // a refetch still runs for it
    }

    void decisions_data() {
        QTest::addColumn<bool>("accepted");
        // ok, empty, other (another order's), noId (times but no "order_id"), or a failure text
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<int>("okSends");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("sent"); // the types that went over the channel
        // Traced: the earlier arrival raised pending locally to 3. The counters load brings back
        // 2, the decided order 1 then leaves with pending down to 1, and deciding ends.
        const QStringList removed{"badge=0 deciding=[1]", "counters=loading", "counters=loaded stats=2/1/0/0",
                                  "orders=[9,2]/2 stats=1/1/0/0", "deciding=[]"};
        // A decision that cannot go out shows the generic failure text and leaves the order
        // listed.
        const QStringList refused{"badge=0 deciding=[1]", "status=updateError error={generic} deciding=[]"};
        // INT_MAX allows every send. A value of 0 refuses the first send, and 1 lets only the
        // subscription through.
        QTest::newRow("accept") << true << "ok" << INT_MAX << removed
                                << QStringList{"SUBSCRIBE_ORDER", "VENDOR_ACCEPTED"};
        QTest::newRow("reject") << false << "ok" << INT_MAX << removed
                                << QStringList{"SUBSCRIBE_ORDER", "VENDOR_REJECTED"};
        QTest::newRow("estimate fails")
            << false << "estimate down" << INT_MAX
            << QStringList{"badge=0 deciding=[1]", "status=updateError error=estimate down deciding=[]"}
            << QStringList{};
        // An empty answer is an all-zero estimate: the decision goes out with it.
        QTest::newRow("empty estimate, accept")
            << true << "empty" << INT_MAX << removed << QStringList{"SUBSCRIBE_ORDER", "VENDOR_ACCEPTED"};
        QTest::newRow("empty estimate, reject")
            << false << "empty" << INT_MAX << removed << QStringList{"SUBSCRIBE_ORDER", "VENDOR_REJECTED"};
        QTest::newRow("another order's estimate") << true << "other" << INT_MAX << refused << QStringList{};
        // The reader allows the id to be absent: the decision carries the id of the order decided.
        QTest::newRow("estimate without an order id")
            << true << "noId" << INT_MAX << removed << QStringList{"SUBSCRIBE_ORDER", "VENDOR_ACCEPTED"};
        QTest::newRow("channel cannot send") << true << "ok" << 0 << refused << QStringList{};
        QTest::newRow("decision not sent") << true << "ok" << 1 << refused << QStringList{"SUBSCRIBE_ORDER"};
    }
    void decisions() {
        QFETCH(bool, accepted);
        QFETCH(QString, estimate);
        QFETCH(int, okSends);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, sent);
        loadList("1,2", OrderStatus::wait, stats(2));
        channel->deliver(newOrder(9)); // the badge shows 1
        restart();
        // The counters fallback brings stats(2) for the decision's counters request.
        repo->counters.fallback.value = stats(2);
        if (estimate == "ok")
            repo->estimates.answer(estimateFor(1));
        else if (estimate == "empty")
            repo->estimates.answer(OrderCalculation{});
        else if (estimate == "other")
            repo->estimates.answer(estimateFor(2));
        else if (estimate == "noId")
            repo->estimates.answer(estimateFor(0));
        else
            repo->estimates.fail(estimate);
        channel->okSends = okSends;

        testsupport::await(cubit->updateOrderStatus(1, accepted));
        QCOMPARE(changes(), expand(expected));
        QCOMPARE(repo->estimateCalls, (QList<std::pair<qint64, bool>>{{1, accepted}}));
        QStringList types;
        for (const auto& message : channel->sent)
            types << QString::fromStdString(message["type"].get<std::string>());
        QCOMPARE(types, sent);
        // A full decision sends the subscription first, then a decision carrying the order id and
        // the estimate's total, 670 or 0 for the empty estimate.
        if (sent.size() == 2) {
            QCOMPARE(QString::fromStdString(channel->sent[0].dump()),
                     QStringLiteral("{\"type\":\"SUBSCRIBE_ORDER\",\"data\":{\"orderId\":1}}"));
            QVERIFY(channel->sent[1]["data"]["orderId"] == 1);
            QVERIFY(channel->sent[1]["data"]["total_cost"] == (estimate == "empty" ? 0 : 670));
        }
        // The order stays listed only when its decision did not go out.
        QCOMPARE(cubit->state().isListed(1), sent.size() < 2);
        QCOMPARE(sounds(), 0);
    }

    // The counters asked with a decision may be cut before the service applies it: a run of
    // decisions asks them once more after the last one, and the service's later answer stands.
    void decisionsAskTheCountersAgainOnceSettled() {
        loadList("1,2,3", OrderStatus::wait, stats(3));
        // The counters are asked again 50 ms after the last decision of a run.
        cubit->setSettleCountersDelay(std::chrono::milliseconds(50));
        restart();
        // Every decision's estimate comes from the fallback, which names no order.
        repo->estimates.fallback.value = estimateFor(0);
        // Asked with the first decision and the second, both answered as cut before them.
        const auto first = repo->counters.answerLater(stats(3));
        const auto second = repo->counters.answerLater(stats(3));
        repo->counters.fallback.value = stats(1);
        testsupport::await(cubit->updateOrderStatus(1, true));
        testsupport::await(cubit->updateOrderStatus(2, true));
        first->open();
        second->open();
        QCOMPARE(repo->counters.calls, 2);
        // Both early answers bring 3 pending, and only the settled request, answered by the
        // fallback with 1, brings it down.
        QCOMPARE(cubit->state().dashboardStats.pendingOrders, 3);
        QTRY_COMPARE(repo->counters.calls, 3);
        QCOMPARE(cubit->state().dashboardStats.pendingOrders, 1);
        // After the settled request, no further counters request is made.
        QTest::qWait(100);
        QCOMPARE(repo->counters.calls, 3);
        // A decision that did not go out asks nothing more.
        channel->okSends = 0;
        testsupport::await(cubit->updateOrderStatus(3, true));
        QTest::qWait(100);
        QCOMPARE(repo->counters.calls, 3);
    }

    // Double clicks, or accept then reject: the first decision stands; other orders go on.
    void oneDecisionPerOrderAtATime() {
        loadList("1,2");
        // Order 1's estimate is held while order 2's is queued, so order 2 completes at once.
        const auto gate = repo->estimates.answerLater(estimateFor(1));
        repo->estimates.answer(estimateFor(2));
        cubit->updateOrderStatus(1, true);
        QVERIFY(cubit->state().isDeciding(1));
        cubit->updateOrderStatus(1, true);
        cubit->updateOrderStatus(1, false);
        cubit->updateOrderStatus(2, false);
        // The repeated accept and the reject of order 1 ask for no estimate while its first
        // decision waits.
        QCOMPARE(repo->estimateCalls, (QList<std::pair<qint64, bool>>{{1, true}, {2, false}}));
        QCOMPARE(cubit->state().decisionsInFlight, QSet<qint64>{1});
        // Rejecting order 2 has removed it, leaving only order 1 listed.
        QCOMPARE(ids(cubit->state().orders.results), QStringLiteral("1"));
        gate->open();
        QVERIFY(cubit->state().decisionsInFlight.isEmpty());
        QCOMPARE(ids(cubit->state().orders.results), QString());
        // Four messages are sent: the subscription and rejection for order 2, then the
        // subscription and acceptance for order 1.
        QCOMPARE(channel->sent.size(), std::size_t(4));
        QVERIFY(channel->sent[3]["type"] == "VENDOR_ACCEPTED");
        // Once decided, the order can be decided again (after a failure, say).
        repo->estimates.answer(estimateFor(1));
        // A later decision on order 1 asks for its estimate again, the third request in all.
        testsupport::await(cubit->updateOrderStatus(1, false));
        QCOMPARE(repo->estimateCalls.size(), 3);
    }

    void carrierAssignment_data() {
        QTest::addColumn<int>("opened"); // the order in the details view; 0: none
        QTest::addColumn<int>("preparing");
        QTest::addColumn<QString>("answer"); // ok or a failure text
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the opened order")
            << 5 << 1 << "ok"
            << QStringList{"carrier=updateInProgress", "orders=[6]/2 selected=5:carrying stats=0/0/1/0",
                           "carrier=updateSuccess"};
        QTest::newRow("another order opened")
            << 7 << 1 << "ok"
            << QStringList{"carrier=updateInProgress", "orders=[6]/2 stats=0/0/1/0", "carrier=updateSuccess"};
        QTest::newRow("no order opened")
            << 0 << 1 << "ok"
            << QStringList{"carrier=updateInProgress", "orders=[6]/2 stats=0/0/1/0", "carrier=updateSuccess"};
        // With no order in preparing, preparing stays at 0 while carrying rises to 1.
        QTest::newRow("preparing never below zero")
            << 0 << 0 << "ok"
            << QStringList{"carrier=updateInProgress", "orders=[6]/2 stats=0/0/1/0", "carrier=updateSuccess"};
        QTest::newRow("fails") << 5 << 1 << "assign down"
                               << QStringList{"carrier=updateInProgress",
                                              "carrier=updateError error=assign down"};
    }
    void carrierAssignment() {
        QFETCH(int, opened);
        QFETCH(int, preparing);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        // Loaded with 5,6 on the preparing tab, with preparing set by the row. When an order is
        // opened first, restart hides its publications.
        loadList("5,6", OrderStatus::preparing, stats(0, preparing));
        if (opened) {
            repo->details.answer(order(opened, "preparing"));
            testsupport::await(cubit->fetchOrder(QString::number(opened)));
            restart();
        }
        if (answer != "ok")
            repo->assignments.fail(answer);
        testsupport::await(cubit->assignOrderToCarrier(5, 31));
        QCOMPARE(changes(), expected);
        QCOMPARE(repo->assignCalls, (QList<std::pair<qint64, qint64>>{{5, 31}}));
        // The counters are updated locally, without a request.
        QCOMPARE(repo->counters.calls, 0);
    }

    void openingAnOrder_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("answer"); // ok or a failure text
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("loads") << "12"
                               << "ok"
                               << QStringList{"details=loading", "selected=12:preparing details=loaded"};
        QTest::newRow("fails") << "12"
                               << "details down"
                               << QStringList{"details=loading", "details=error error=details down"};
        // Ids that do not read as a whole number publish nothing and make no request.
        QTest::newRow("not a number") << "abc"
                                      << "ok" << QStringList{};
        QTest::newRow("empty") << ""
                               << "ok" << QStringList{};
        QTest::newRow("a real") << "1.5"
                                << "ok" << QStringList{};
    }
    void openingAnOrder() {
        QFETCH(QString, id);
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        if (answer == "ok")
            repo->details.answer(order(12, "preparing"));
        else
            repo->details.fail(answer);
        testsupport::await(cubit->fetchOrder(id));
        QCOMPARE(changes(), expected);
        // A request is made only for the rows that publish something, and it is always for order
        // 12.
        QCOMPARE(repo->detailCalls, expected.isEmpty() ? QList<qint64>{} : QList<qint64>{12});
    }

    // Order 7 answers (or fails) after order 8 was opened: the older answer is dropped.
    void olderDetailsAnswerIsDropped_data() {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answers late") << false;
        QTest::newRow("older fails late") << true;
    }
    void olderDetailsAnswerIsDropped() {
        QFETCH(bool, olderFails);
        // Order 7's answer or failure is held, while order 8's answer is queued and lands first.
        const auto olderGate = olderFails ? repo->details.failLater("details down")
                                          : repo->details.answerLater(order(7, "preparing"));
        repo->details.answer(order(8, "waiting"));
        auto older = cubit->fetchOrder("7");
        testsupport::await(cubit->fetchOrder("8"));
        olderGate->open();
        testsupport::await(std::move(older));
        // Order 7's late answer adds no publication to the two made for order 8.
        QCOMPARE(changes(), (QStringList{"details=loading", "selected=8:waiting details=loaded"}));
        QCOMPARE(cubit->state().selectedOrder->id, 8);
    }

    // Opening another order, or a decision starting or ending, is always published.
    void openedOrderAndDecisionsTakePartInEquality() {
        // The default state is compared with copies that differ only in the opened order or in the
        // decisions in flight.
        OrderState a;
        OrderState b = a;
        b.selectedOrder = order(1);
        QVERIFY(a != b);
        OrderState c = b;
        c.selectedOrder = order(2);
        QVERIFY(b != c);
        OrderState d = a;
        d.decisionsInFlight.insert(1);
        QVERIFY(a != d);
        QVERIFY(a == OrderState{});
    }

    void closedHolderIgnoresTheChannel() {
        loadList("1");
        // After close, neither an arrival nor a cancellation publishes, plays a sound or requests
        // counters.
        cubit->close();
        channel->deliver(newOrder(9));
        channel->deliver(
            json{{"type", "ORDER_CANCELLED"}, {"data", {{"orderId", 1}, {"orderStatus", "cancelled"}}}});
        QCOMPARE(changes(), QStringList{});
        QCOMPARE(sounds(), 0);
        QCOMPARE(repo->counters.calls, 0);
    }

    // The holder may go while a request waits: its answer then touches nothing.
    void holderGoneWhileARequestWaits_data() {
        QTest::addColumn<QString>("operation");
        // One row for each kind of request the holder can leave waiting.
        for (const char* op : {"fetch", "next", "counters", "details", "decide", "assign"})
            QTest::newRow(op) << op;
    }
    void holderGoneWhileARequestWaits() {
        QFETCH(QString, operation);
        // Loaded with link p2, so the next row issues a request.
        loadList("1", OrderStatus::wait, stats(1), QStringLiteral("p2"));
        std::shared_ptr<testsupport::Gate> gate;
        if (operation == "fetch") {
            gate = repo->pages.failLater("late");
            cubit->fetchOrders();
        } else if (operation == "next") {
            gate = repo->pages.answerLater(page("2"));
            cubit->loadNextPage();
        } else if (operation == "counters") {
            gate = repo->counters.answerLater(stats(3));
            cubit->fetchOrderDailyReport();
        } else if (operation == "details") {
            gate = repo->details.answerLater(order(1));
            cubit->fetchOrder(QStringLiteral("1"));
        } else if (operation == "decide") {
            gate = repo->estimates.answerLater(estimateFor(1));
            cubit->updateOrderStatus(1, true);
        } else {
            gate = repo->assignments.failLater("late");
            cubit->assignOrderToCarrier(1, 2);
        }
        // Confirms that the request really reached its gate before the holder is destroyed.
        QVERIFY(gate->isWaited());
        recorder.reset();
        cubit.reset();
        // The fake channel was owned by the holder and was destroyed with it.
        channel = nullptr; // went with the holder
        gate->open();      // a use of the gone holder fails under the sanitizers
    }
};

// Qt Test's entry point for a test without a GUI; the moc include provides the Q_OBJECT code for
// the class defined in this source.
QTEST_GUILESS_MAIN(TestOrderCubit)
#include "test_order_cubit.moc"
