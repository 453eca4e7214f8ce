#pragma once

#include "applications/repositories/repo_order.h"
#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/order/order_channel.h"
#include "presentation/controllers/cubit/order/order_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

// The orders behind every order screen: the list of the selected tab with its paging and date
// range, the opened order, today's counters, the new-order badge, accept and reject, carrier
// assignment, and the live reaction to new and cancelled orders. Operations return tasks that a
// caller may await or leave running; each handles its own failures and publishes them.
class OrderCubit : public kit::Cubit<OrderState>, public AccountScope {
public:
    // Listens to the app's realtime channel unless given another one.
    explicit OrderCubit(RepoOrder& repo, std::unique_ptr<OrderChannel> channel = nullptr,
                        QObject* parent = nullptr);
    ~OrderCubit() override;

    // A refetch in the background that failed tries again after this long.
    static constexpr std::chrono::seconds kRefetchRetry{5};
    // A reopened channel's list is fetched again this long after the first refetch: the service
    // may read the new subscription after that list request, and an order placed in between would
    // reach the app neither live nor in the page.
    static constexpr std::chrono::seconds kSettleRefetch{2};
    // The counters are asked again this long after the vendor's last decision: the decision goes
    // out on the channel and the counters request over REST, and the service may count the order
    // as waiting in the answer to the request made with the decision.
    static constexpr std::chrono::seconds kSettleCounters{3};

    // Loads the first page of the selected tab and range, and refreshes the counters. A load the
    // vendor asked for stops any background refetch waiting or running, and gives up the list
    // requests whose answers it makes stale.
    QCoro::Task<> fetchOrders();
    // fetchOrders, unless such a load of the same tab and range is already on its way: a screen
    // built while the start's load runs waits for that one instead of asking twice.
    QCoro::Task<> fetchOrdersUnlessLoading();
    // The same in the background, after the channel reopened or an order message did not read:
    // the list stays shown, and a failure keeps it and tries again. Triggers that come while one
    // runs make one more run after it; one that comes while a next page or the vendor's own load
    // is on its way runs once that request has ended.
    QCoro::Task<> refetchQuietly();
    // The background refetch when the vendor comes back to the window: a return is a look at the
    // list, so a waiting tab that loads clears the new-order badge as the vendor's own load does.
    // The look belongs to that one refetch, whether it lands, fails or is given up.
    QCoro::Task<> refetchOnReturn();
    // Appends the next page, unless there is none, a list request is on its way or the list shown
    // is not the selected tab's and range's. The service's count in the answer tells whether the
    // page follows the list without a gap; when it does not, the page the first order not yet
    // listed now stands on is asked instead.
    QCoro::Task<> loadNextPage();
    void setOrderStatus(OrderStatus status);
    void setDateFilter(const QDateTime& from, const QDateTime& to);
    void clearDateFilter();
    QCoro::Task<> fetchOrderDailyReport();
    // Loads an order for the details view; an id text that is no decimal number does nothing.
    QCoro::Task<> fetchOrder(QString orderId);
    // Accepts or rejects a waiting order; ignored while a decision for the same order runs.
    QCoro::Task<> updateOrderStatus(qint64 orderId, bool accepted);
    QCoro::Task<> assignOrderToCarrier(qint64 orderId, qint64 carrierId);
    // Stops listening to the channel, then publishes nothing more.
    void close();
    // Forgets the signed-in account: no retry stays armed, no answer or decision still on its way
    // is used or sent, and the initial state (no orders, counters, badge or decisions) is published.
    void clearAccount();
    // Tests wait less than kRefetchRetry, or another time than kSettleRefetch and kSettleCounters.
    void setRefetchRetryDelay(std::chrono::milliseconds delay);
    void setSettleRefetchDelay(std::chrono::milliseconds delay);
    void setSettleCountersDelay(std::chrono::milliseconds delay);

private:
    // Handles one decoded message of the realtime channel.
    void handleSocketMessage(const nlohmann::json& message);
    void initSocketListener();
    void handleNewOrder(Order order);
    void handleUnreadableNewOrder();
    // The order left the list for the tab of movesTo.
    void handleDeleteOrder(qint64 orderId, OrderStatus movesTo);
    void finishDecision(qint64 orderId, const QString& failure);
    QCoro::Task<> loadFirstPage(bool quiet);
    // Gives up the request behind a cancel token, if one runs, and forgets the token.
    static void giveUp(std::shared_ptr<kit::http::CancelToken>& cancel);
    // An order left the list (decided, cancelled, handed to a carrier) for the tab of movesTo: no
    // page of another tab lists it until a first page asked after it left has landed.
    void noteDeparture(qint64 orderId, OrderStatus movesTo);
    bool hasLeft(qint64 orderId, OrderStatus tab) const;
    // The page of a first-page request with what arrived live while it loaded, without what left.
    ListedOrders withLiveChanges(const PaginatedResponse<Order>& page, OrderStatus tab) const;
    // The listed orders with a next page merged in: repeats and what left dropped, an order first
    // seen above a listed one put above it.
    ListedOrders withNextPage(const PaginatedResponse<Order>& page, OrderStatus tab);
    // The list now ends with this page of the service's, answered with its count.
    void setEnd(int page, const PaginatedResponse<Order>& answer);
    // The page holding this position of the service's list, and the link that asks it (none:
    // the first page's request).
    std::pair<int, std::optional<QString>> pageHolding(qint64 position) const;
    // Starts the background refetch that waited for the list request that has just ended.
    void runWaitingRefetch();

    // The tab and range a list belongs to.
    struct ListSource {
        OrderStatus tab = OrderStatus::wait;
        std::optional<QDateTime> from;
        std::optional<QDateTime> to;
        bool operator==(const ListSource&) const = default;
    };
    ListSource selectedSource() const;

    RepoOrder& repo_;
    std::unique_ptr<OrderChannel> channel_;
    QMetaObject::Connection subscription_;
    QMetaObject::Connection reopenedSubscription_;
    QTimer refetchRetry_;
    QTimer settleRefetch_;
    QTimer settleCounters_;
    bool refetching_ = false;
    bool refetchAgain_ = false;
    bool returnLook_ = false; // a return asked for the refetch coming
    // A background refetch waits for the list request on its way: a next page, the vendor's load.
    bool refetchWaiting_ = false;
    // A next page asked while a background refetch replaces the list: asked once it has landed.
    bool nextPageWanted_ = false;
    // The first page on its way is the vendor's own load.
    bool vendorLoading_ = false;
    // Counts the first-page requests; a result of an older one than the last is dropped.
    quint64 listGeneration_ = 0;
    quint64 detailsGeneration_ = 0; // the newest order-details request; older answers are dropped
    // Accept, reject, cancel and every list fetch ask for the counters anew; only the newest
    // request's answer (or failure) is shown.
    quint64 countersGeneration_ = 0;
    // The ids of state().orders.results, kept with every change of the list, so that a page, a new
    // and a cancelled order are checked against it without going through every listed order.
    QSet<qint64> listedIds_;
    // The tab and range of the first page that gave the listed orders; none before one landed.
    std::optional<ListSource> listSource_;
    OrderStatus loadingTab_ = OrderStatus::wait;
    // Orders that arrived live while a first page of the waiting tab was loading.
    QList<Order> arrivedWhileLoading_;
    // Orders that left the list, with the tab each moved to and the newest first-page request
    // asked before it left. The service may apply a decision after it cut a page: every page
    // drops them until a first page asked after they left has landed.
    struct Departure {
        OrderStatus movesTo = OrderStatus::wait;
        quint64 since = 0;
    };
    QHash<qint64, Departure> left_;

    // Where the listed orders end among the service's pages, which it cuts by position: the last
    // page the list holds without a gap, and the service's count in the answer that gave it.
    int endPage_ = 0;
    qint64 endCount_ = 0;
    qsizetype pageLength_ = 0; // the length of a full page: one with a next link

    // Requests on their way whose answers can still be used; a newer one gives the older up. A
    // list request's token, while held, is the list's one-request lock.
    std::shared_ptr<kit::http::CancelToken> firstPageCancel_;
    std::shared_ptr<kit::http::CancelToken> nextPageCancel_;
    std::shared_ptr<kit::http::CancelToken> countersCancel_;
};

} // namespace orvane
