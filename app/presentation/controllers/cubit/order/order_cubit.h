#pragma once

#include "applications/repositories/repo_order.h"
#include "presentation/controllers/cubit/account_scope.h"
#include "presentation/controllers/cubit/order/order_channel.h"
#include "presentation/controllers/cubit/order/order_state.h"

#include <kit/core/state/cubit.h>

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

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

    // Loads the first page of the selected tab and range, and refreshes the counters. A load the
    // vendor asked for stops any background refetch waiting or running, and gives up the list
    // requests whose answers it makes stale.
    QCoro::Task<> fetchOrders();
    // fetchOrders, unless such a load of the same tab and range is already on its way: a screen
    // built while the start's load runs waits for that one instead of asking twice.
    QCoro::Task<> fetchOrdersUnlessLoading();
    // The same in the background, after the channel reopened or an order message did not read:
    // the list stays shown, and a failure keeps it and tries again. Triggers that come while one
    // runs make one more run after it; one that comes while a next page is on its way runs once
    // that page has landed.
    QCoro::Task<> refetchQuietly();
    // The background refetch when the vendor comes back to the window: a return is a look at the
    // list, so a waiting tab that loads clears the new-order badge as the vendor's own load does.
    QCoro::Task<> refetchOnReturn();
    // Appends the next page, unless there is none or a list request is running. When orders left
    // the list since the last page was asked, the page asked is the one on which the first order
    // not yet listed now stands, so that none is skipped.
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
    // Tests wait less than kRefetchRetry, or another time than kSettleRefetch.
    void setRefetchRetryDelay(std::chrono::milliseconds delay);
    void setSettleRefetchDelay(std::chrono::milliseconds delay);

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
    void endFirstPageLoad();
    // Gives up the request behind a cancel token, if one runs, and forgets the token.
    static void giveUp(std::shared_ptr<kit::http::CancelToken>& cancel);
    // The listed orders reach this page of the service's pages; count the orders that left above
    // them from the moment it was asked, those that arrived from now.
    void chainThrough(int page, quint64 departuresAtAsk, qsizetype pageResults, bool hasNext);
    // An order left the list (decided, cancelled, handed to a carrier) for the tab of movesTo.
    void noteDeparture(qint64 orderId, OrderStatus movesTo);
    // The page of a first-page request merged with what arrived live while it loaded, without
    // what left meanwhile, followed by the next pages that follow it without a gap.
    ListedOrders withLiveChanges(const PaginatedResponse<Order>& page);

    RepoOrder& repo_;
    std::unique_ptr<OrderChannel> channel_;
    QMetaObject::Connection subscription_;
    QMetaObject::Connection reopenedSubscription_;
    QTimer refetchRetry_;
    QTimer settleRefetch_;
    bool refetching_ = false;
    bool refetchAgain_ = false;
    bool returnLook_ = false; // a return asked for the refetch under way or coming
    // Counts the first-page requests; a result of an older one than the last is dropped.
    quint64 listGeneration_ = 0;
    // The list generation of the next page on its way, if one is.
    std::optional<quint64> nextPageFor_;
    quint64 detailsGeneration_ = 0; // the newest order-details request; older answers are dropped
    // Accept, reject, cancel and every list fetch ask for the counters anew; only the newest
    // request's answer (or failure) is shown.
    quint64 countersGeneration_ = 0;
    // The ids of state().orders.results, kept with every change of the list, so that a page, a new
    // and a cancelled order are checked against it without going through every listed order.
    QSet<qint64> listedIds_;
    // Orders that arrived live while a first page of the waiting tab was loading.
    QList<Order> arrivedWhileLoading_;
    bool waitingTabLoading_ = false;
    // Orders that left the loading tab while its first page was loading: its page may still hold
    // them. One that moved to the loading tab belongs in its page.
    QSet<qint64> leftWhileLoading_;
    bool firstPageLoading_ = false;
    OrderStatus loadingTab_ = OrderStatus::wait;
    // Next pages merged while a first page was loading, in the order they came. Its answer keeps
    // those that follow it without a gap.
    struct PageMeanwhile {
        int number = 0; // 0: a link without a page number
        quint64 departuresAtAsk = 0;
        PaginatedResponse<Order> page;
    };
    QList<PageMeanwhile> pagedWhileLoading_;
    quint64 firstPageDeparturesAtAsk_ = 0;

    // Where the listed orders end among the service's pages, which are cut by position: an order
    // that leaves the list moves every later one a place up, one that arrives on top a place down.
    // chainPage_ is the last page the list holds without a gap (0: not known, the service's link
    // is followed as given); the departures counted from the moment it was asked and the arrivals
    // counted from its answer tell how far the first order not listed has moved since.
    int chainPage_ = 0;
    qsizetype pageSize_ = 0; // the fewest orders a page with a next link brought
    quint64 departures_ = 0;
    quint64 arrivals_ = 0;
    quint64 chainDepartures_ = 0;
    quint64 chainArrivals_ = 0;
    // Counts the first pages that replaced the list: a next page asked before one of them is
    // kept only where it follows it.
    quint64 firstPagesLanded_ = 0;
    // A background refetch waits for the next page on its way.
    bool refetchAfterNextPage_ = false;

    // Requests whose answers can still be used; a newer one gives the older up.
    std::shared_ptr<kit::http::CancelToken> firstPageCancel_;
    std::shared_ptr<kit::http::CancelToken> nextPageCancel_;
    std::shared_ptr<kit::http::CancelToken> countersCancel_;
};

} // namespace orvane
