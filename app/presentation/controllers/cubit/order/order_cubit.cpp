#include "presentation/controllers/cubit/order/order_cubit.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/services/socker_models/new_order_message.h"
#include "infrastructure/services/socker_models/order_cancelled_message.h"
#include "infrastructure/services/socker_models/socket_event.h"
#include "infrastructure/services/socker_models/subscribe_order_message.h"
#include "infrastructure/services/socker_models/vendor_status_message.h"
#include "infrastructure/services/socket_codec.h"
#include "infrastructure/services/socket_service.h"
#include "infrastructure/services/sound_helper.h"
#include "presentation/controllers/cubit/failure_text.h"
#include "presentation/resources/app_string.h"

#include <kit/core/log/console_line.h>
#include <kit/core/support/detach.h>

#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace orvane {

namespace {

using kit::printLine;

// For lines about what the channel sent: the text is built only when the level prints it.
template <typename Text> void printBuilt(Text text) {
    const QLoggingCategory* category = QLoggingCategory::defaultCategory();
    if (!category || category->isInfoEnabled())
        qInfo().noquote() << text();
}

// The id of an order that did not read, for its console line: the customer's name, phone and
// position stay out of it.
QString orderIdText(const nlohmann::json& message) {
    const nlohmann::json* data = jsonread::field(message, "data");
    const nlohmann::json* id = data && data->is_object() ? jsonread::field(*data, "id") : nullptr;
    return id && !id->is_structured() ? shortJson(*id) : QStringLiteral("none");
}

bool isOfKind(const std::exception_ptr& error, AppErrorKind kind) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.kind() == kind;
    } catch (...) {
        return false;
    }
}

// The service refused the account as no registered vendor: the screens offer registration.
bool needsToRegister(const std::exception_ptr& error) {
    return isOfKind(error, AppErrorKind::invalidUserType);
}

qint64 lowered(qint64 counter) {
    return std::max<qint64>(0, counter - 1);
}

void removeOrder(ListedOrders& page, qint64 orderId) {
    page.results.removeIf([orderId](const Order& order) { return order.id == orderId; });
}

// The service's link with another page number: its "page" item replaced, every other part kept
// as the service wrote it. None when the link names no page.
std::optional<QString> withPageNumber(const QString& link, int page) {
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    if (query < 0)
        return std::nullopt;
    qsizetype end = link.indexOf(QLatin1Char('#'), query);
    if (end < 0)
        end = link.size();
    qsizetype at = query + 1;
    while (at < end) {
        qsizetype itemEnd = link.indexOf(QLatin1Char('&'), at);
        if (itemEnd < 0 || itemEnd > end)
            itemEnd = end;
        if (QStringView(link).mid(at, itemEnd - at).startsWith(u"page=")) {
            QString relocated = link;
            relocated.replace(at, itemEnd - at, QStringLiteral("page=") + QString::number(page));
            return relocated;
        }
        at = itemEnd + 1;
    }
    return std::nullopt;
}

} // namespace

OrderCubit::OrderCubit(RepoOrder& repo, std::unique_ptr<OrderChannel> channel, QObject* parent)
    : kit::Cubit<OrderState>(OrderState{}, parent)
    , repo_(repo)
    , channel_(channel ? std::move(channel)
                       : std::make_unique<SocketOrderChannel>(SocketService::instance())) {
    refetchRetry_.setSingleShot(true);
    refetchRetry_.setInterval(kRefetchRetry);
    connect(&refetchRetry_, &QTimer::timeout, this, [this] { kit::detach(refetchQuietly()); });
    settleRefetch_.setSingleShot(true);
    settleRefetch_.setInterval(kSettleRefetch);
    connect(&settleRefetch_, &QTimer::timeout, this, [this] { kit::detach(refetchQuietly()); });
    initSocketListener();
}

OrderCubit::~OrderCubit() {
    QObject::disconnect(subscription_);
    QObject::disconnect(reopenedSubscription_);
}

void OrderCubit::initSocketListener() {
    subscription_ = connect(channel_.get(), &OrderChannel::messageReceived, this,
                            [this](const nlohmann::json& message) { handleSocketMessage(message); });
    // What was placed or cancelled while no channel was open reaches the list only from the service.
    reopenedSubscription_ = connect(channel_.get(), &OrderChannel::reopened, this, [this] {
        if (isClosed())
            return;
        kit::detach(refetchQuietly());
        settleRefetch_.start();
    });
}

void OrderCubit::close() {
    QObject::disconnect(subscription_);
    QObject::disconnect(reopenedSubscription_);
    refetchRetry_.stop();
    settleRefetch_.stop();
    refetchAfterNextPage_ = false;
    ++listGeneration_;
    ++countersGeneration_;
    giveUp(firstPageCancel_);
    giveUp(nextPageCancel_);
    giveUp(countersCancel_);
    kit::CubitBase::close();
}

void OrderCubit::giveUp(std::shared_ptr<kit::http::CancelToken>& cancel) {
    // From the event loop, as the REST client gives its requests up: the request's wait ends
    // outside the caller's code, and its answer is dropped as stale.
    const std::shared_ptr<kit::http::CancelToken> running = std::move(cancel); // leaves it empty
    if (running)
        QTimer::singleShot(0, running.get(), [running] { running->cancel(); });
}

void OrderCubit::clearAccount() {
    endAccount();
    refetchRetry_.stop();
    settleRefetch_.stop();
    // The loop of a refetch still on its way ends at its next step.
    refetching_ = false;
    refetchAgain_ = false;
    returnLook_ = false;
    refetchAfterNextPage_ = false;
    ++listGeneration_;
    ++countersGeneration_;
    ++detailsGeneration_;
    giveUp(firstPageCancel_);
    giveUp(nextPageCancel_);
    giveUp(countersCancel_);
    nextPageFor_.reset();
    listedIds_.clear();
    chainPage_ = 0;
    pageSize_ = 0;
    endFirstPageLoad();
    publish(OrderState{});
}

void OrderCubit::setRefetchRetryDelay(std::chrono::milliseconds delay) {
    refetchRetry_.setInterval(delay);
}

void OrderCubit::setSettleRefetchDelay(std::chrono::milliseconds delay) {
    settleRefetch_.setInterval(delay);
}

QCoro::Task<> OrderCubit::fetchOrders() {
    // The vendor's own load: nothing waiting in the background replaces it afterwards.
    settleRefetch_.stop();
    refetchAgain_ = false;
    refetchAfterNextPage_ = false;
    co_await loadFirstPage(false);
}

QCoro::Task<> OrderCubit::fetchOrdersUnlessLoading() {
    if (firstPageLoading_ && state().status == OrderStatusRequest::loading)
        co_return;
    co_await fetchOrders();
}

QCoro::Task<> OrderCubit::refetchQuietly() {
    if (refetching_) {
        // The request under way may have been answered before what triggered this one.
        refetchAgain_ = true;
        co_return;
    }
    const SameAccount alive(this);
    refetching_ = true;
    do {
        refetchAgain_ = false;
        co_await loadFirstPage(true);
        if (!alive)
            co_return;
    } while (refetchAgain_ && !isClosed());
    refetching_ = false;
}

QCoro::Task<> OrderCubit::refetchOnReturn() {
    returnLook_ = true;
    co_await refetchQuietly();
}

QCoro::Task<> OrderCubit::loadFirstPage(bool quiet) {
    const SameAccount alive(this);
    if (quiet && nextPageFor_ == listGeneration_) {
        // A page the vendor asked for is on its way: it lands first, then the list is fetched.
        refetchAfterNextPage_ = true;
        co_return;
    }
    refetchRetry_.stop();
    kit::detach(fetchOrderDailyReport());
    // A newer list request makes this one's result stale, and the older requests are given up.
    const quint64 generation = ++listGeneration_;
    giveUp(firstPageCancel_);
    giveUp(nextPageCancel_);
    const auto cancel = std::make_shared<kit::http::CancelToken>();
    firstPageCancel_ = cancel;
    if (!quiet) {
        OrderState next = state();
        next.status = OrderStatusRequest::loading;
        next.needToRegister = false;
        publish(std::move(next));
    }
    const OrderStatus tab = state().orderStatus;
    const auto from = state().from;
    const auto to = state().to;
    if (!quiet)
        printLine(QStringLiteral("Selected Status in Fetch: ") + OrderStatusEx::wireName(tab));
    endFirstPageLoad();
    firstPageLoading_ = true;
    loadingTab_ = tab;
    waitingTabLoading_ = tab == OrderStatus::wait;
    firstPageDeparturesAtAsk_ = departures_;
    try {
        PaginatedResponse<Order> page = co_await repo_.fetchOrders(tab, from, to, std::nullopt, cancel);
        if (!alive || generation != listGeneration_)
            co_return;
        firstPageCancel_.reset();
        OrderState next = state();
        next.orders = withLiveChanges(page);
        ++firstPagesLanded_;
        listedIds_.clear();
        for (const Order& order : next.orders.results)
            listedIds_.insert(order.id);
        next.status = OrderStatusRequest::loaded;
        next.needToRegister = false;
        // A refetch in the background is no look at the waiting tab, unless the vendor's return
        // asked for it: the badge stays.
        const bool looked = !quiet || std::exchange(returnLook_, false);
        if (looked && next.orderStatus == OrderStatus::wait)
            next.newOrderCount = 0;
        endFirstPageLoad();
        publish(std::move(next));
    } catch (...) {
        if (!alive || generation != listGeneration_)
            co_return;
        firstPageCancel_.reset();
        endFirstPageLoad();
        const std::exception_ptr failure = std::current_exception();
        // A refetch that failed leaves the list as it is and tries again; only when it replaced a
        // load the vendor is waiting for does its failure show.
        if (quiet && !needsToRegister(failure) && state().status != OrderStatusRequest::loading) {
            refetchRetry_.start();
            if (state().status == OrderStatusRequest::loadingMore && nextPageFor_ != listGeneration_) {
                // The next page on its way when this refetch started was dropped for it: the
                // footer and the paging must not wait for a page that will not come.
                OrderState next = state();
                next.status = OrderStatusRequest::loaded;
                publish(std::move(next));
            }
            co_return;
        }
        OrderState next = state();
        next.status = OrderStatusRequest::error;
        if (needsToRegister(failure)) {
            next.needToRegister = true;
        } else {
            next.errorMessage = failureText(failure);
            next.needToRegister = false;
        }
        publish(std::move(next));
    }
}

void OrderCubit::endFirstPageLoad() {
    firstPageLoading_ = false;
    waitingTabLoading_ = false;
    arrivedWhileLoading_.clear();
    leftWhileLoading_.clear();
    pagedWhileLoading_.clear();
}

ListedOrders OrderCubit::withLiveChanges(const PaginatedResponse<Order>& page) {
    ListedOrders listed{page.count, page.next, page.previous, {}};
    QSet<qint64> ids;
    for (const Order& order : page.results)
        ids.insert(order.id);
    if (!arrivedWhileLoading_.isEmpty()) {
        // Newest first, as they were put in the list.
        for (auto it = arrivedWhileLoading_.crbegin(); it != arrivedWhileLoading_.crend(); ++it) {
            if (ids.contains(it->id))
                continue;
            ids.insert(it->id);
            listed.results.append(*it);
        }
        listed.count += listed.results.size();
    }
    for (const Order& order : page.results) {
        // Decided or cancelled after the service wrote this page.
        if (leftWhileLoading_.contains(order.id)) {
            listed.count = lowered(listed.count);
            continue;
        }
        ids.insert(order.id);
        listed.results.append(order);
    }
    // The page replaces the list: the pages listed before it may have moved under it.
    pageSize_ = 0;
    chainThrough(1, firstPageDeparturesAtAsk_, page.results.size(), page.next.has_value());
    // Next pages asked after it stay when they follow it without a gap: the page after the last
    // one kept, asked with no order gone from above since this page was asked.
    for (const PageMeanwhile& paged : pagedWhileLoading_) {
        if (paged.number != chainPage_ + 1 || paged.departuresAtAsk != firstPageDeparturesAtAsk_)
            break;
        for (const Order& order : paged.page.results) {
            if (ids.contains(order.id) || !listedIds_.contains(order.id))
                continue;
            ids.insert(order.id);
            listed.results.append(order);
        }
        listed.count = std::max<qint64>(paged.page.count, listed.results.size());
        listed.next = paged.page.next;
        listed.previous = paged.page.previous;
        chainThrough(paged.number, paged.departuresAtAsk, paged.page.results.size(),
                     paged.page.next.has_value());
    }
    return listed;
}

void OrderCubit::chainThrough(int page, quint64 departuresAtAsk, qsizetype pageResults, bool hasNext) {
    chainPage_ = page;
    chainDepartures_ = departuresAtAsk;
    chainArrivals_ = arrivals_;
    if (hasNext && pageResults > 0)
        pageSize_ = pageSize_ == 0 ? pageResults : std::min(pageSize_, pageResults);
}

QCoro::Task<> OrderCubit::loadNextPage() {
    const SameAccount alive(this);
    const OrderStatusRequest status = state().status;
    // One list request at a time: a first page or a next page is already on its way.
    if (status == OrderStatusRequest::loading || status == OrderStatusRequest::loadingMore)
        co_return;
    if (!state().orders.next) {
        OrderState next = state();
        next.status = OrderStatusRequest::noMoreData;
        publish(std::move(next));
        co_return;
    }
    const quint64 generation = listGeneration_;
    nextPageFor_ = generation;
    {
        OrderState next = state();
        next.status = OrderStatusRequest::loadingMore;
        publish(std::move(next));
    }
    const OrderStatus tab = state().orderStatus;
    const auto from = state().from;
    const auto to = state().to;
    std::optional<QString> link = state().orders.next;
    // The service cuts its pages by position: every listed order that left since the last page
    // was asked moved the first order not listed a place up, every order that arrived on top
    // since its answer a place down. Its page is asked, and what it repeats is merged away.
    int number = chainPage_ > 0 ? chainPage_ + 1 : 0;
    const qint64 movedUp = qint64(departures_ - chainDepartures_) - qint64(arrivals_ - chainArrivals_);
    if (number > 0 && movedUp > 0) {
        const qint64 size = std::max<qint64>(1, pageSize_);
        number = int(std::max<qint64>(1, number - (movedUp + size - 1) / size));
        const std::optional<QString> relocated = number > 1 ? withPageNumber(*link, number) : std::nullopt;
        if (relocated) {
            link = relocated;
        } else {
            // From the top: the first page, or a link that names no page to move back to.
            link.reset();
            number = 1;
        }
    }
    const quint64 departuresAtAsk = departures_;
    const quint64 landedAtAsk = firstPagesLanded_;
    const auto cancel = std::make_shared<kit::http::CancelToken>();
    nextPageCancel_ = cancel;
    try {
        PaginatedResponse<Order> page = co_await repo_.fetchOrders(tab, from, to, link, cancel);
        if (!alive)
            co_return;
        if (nextPageFor_ == generation)
            nextPageFor_.reset();
        if (nextPageCancel_ == cancel)
            nextPageCancel_.reset();
        if (generation != listGeneration_)
            co_return;
        OrderState next = state();
        if (landedAtAsk != firstPagesLanded_ &&
            (number != chainPage_ + 1 || departuresAtAsk != chainDepartures_)) {
            // A first page replaced the list while this page was on its way, and this page does
            // not follow it without a gap: its orders are reached through the list's next link.
            next.status = OrderStatusRequest::loaded;
            publish(std::move(next));
            if (refetchAfterNextPage_) {
                refetchAfterNextPage_ = false;
                kit::detach(refetchQuietly());
            }
            co_return;
        }
        // Only the page's ids are looked up: the merge costs the same at page 100 as at page 2.
        ListedOrders orders{page.count, page.next, page.previous, next.orders.results};
        for (const Order& order : page.results) {
            if (listedIds_.contains(order.id))
                continue;
            listedIds_.insert(order.id);
            orders.results.append(order);
        }
        chainThrough(number, departuresAtAsk, page.results.size(), page.next.has_value());
        if (firstPageLoading_)
            pagedWhileLoading_.append(PageMeanwhile{number, departuresAtAsk, std::move(page)});
        next.orders = std::move(orders);
        next.status = OrderStatusRequest::loaded;
        publish(std::move(next));
    } catch (...) {
        if (!alive)
            co_return;
        if (nextPageFor_ == generation)
            nextPageFor_.reset();
        if (nextPageCancel_ == cancel)
            nextPageCancel_.reset();
        if (generation != listGeneration_)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        OrderState next = state();
        if (isOfKind(failure, AppErrorKind::notFound)) {
            // The page is past the end: orders the list never heard of left the tab. The list is
            // fetched again from its first page; nothing failed that the vendor could mend.
            next.status = OrderStatusRequest::loaded;
            publish(std::move(next));
            refetchAfterNextPage_ = false;
            kit::detach(refetchQuietly());
            co_return;
        }
        next.status = OrderStatusRequest::errorLoadMore;
        next.errorMessage = failureText(failure);
        publish(std::move(next));
    }
    if (refetchAfterNextPage_ && alive) {
        refetchAfterNextPage_ = false;
        kit::detach(refetchQuietly());
    }
}

void OrderCubit::setOrderStatus(OrderStatus status) {
    OrderState next = state();
    next.orderStatus = status;
    publish(std::move(next));
    printLine(QStringLiteral("Selected Status on setOrderStatus: ") + OrderStatusEx::wireName(status));
    kit::detach(fetchOrders());
}

void OrderCubit::setDateFilter(const QDateTime& from, const QDateTime& to) {
    OrderState next = state();
    next.from = from;
    next.to = to;
    publish(std::move(next));
    kit::detach(fetchOrders());
}

void OrderCubit::clearDateFilter() {
    publish(state().clearDateFilter());
    kit::detach(fetchOrders());
}

QCoro::Task<> OrderCubit::fetchOrderDailyReport() {
    const SameAccount alive(this);
    const quint64 generation = ++countersGeneration_;
    // Only the newest counters are shown: an older request still running is given up.
    giveUp(countersCancel_);
    const auto cancel = std::make_shared<kit::http::CancelToken>();
    countersCancel_ = cancel;
    {
        OrderState next = state();
        next.dashboardReqStatus = OrderStatusRequest::loading;
        publish(std::move(next));
    }
    try {
        OrderDashboardStats stats = co_await repo_.fetchOrderDailyReport(cancel);
        if (!alive || generation != countersGeneration_)
            co_return;
        countersCancel_.reset();
        OrderState next = state();
        next.dashboardReqStatus = OrderStatusRequest::loaded;
        next.dashboardStats = std::move(stats);
        publish(std::move(next));
    } catch (...) {
        if (!alive || generation != countersGeneration_)
            co_return;
        countersCancel_.reset();
        const std::exception_ptr failure = std::current_exception();
        OrderState next = state();
        next.dashboardReqStatus = OrderStatusRequest::error;
        if (needsToRegister(failure))
            next.needToRegister = true;
        else
            next.errorMessage = failureText(failure);
        publish(std::move(next));
    }
}

QCoro::Task<> OrderCubit::fetchOrder(QString orderId) {
    const SameAccount alive(this);
    const std::string digits = orderId.toStdString();
    const std::optional<qint64> id = jsonread::parseInt(digits);
    if (!id)
        co_return;
    const quint64 generation = ++detailsGeneration_;
    {
        OrderState next = state();
        next.orderReqStatus = OrderStatusRequest::loading;
        publish(std::move(next));
    }
    try {
        Order order = co_await repo_.fetchOrderDetails(*id);
        // Opened another order meanwhile: this answer is no longer the one asked for.
        if (!alive || generation != detailsGeneration_)
            co_return;
        OrderState next = state();
        next.orderReqStatus = OrderStatusRequest::loaded;
        next.selectedOrder = std::move(order);
        publish(std::move(next));
    } catch (...) {
        if (!alive || generation != detailsGeneration_)
            co_return;
        OrderState next = state();
        next.orderReqStatus = OrderStatusRequest::error;
        next.errorMessage = failureText(std::current_exception());
        publish(std::move(next));
    }
}

QCoro::Task<> OrderCubit::updateOrderStatus(qint64 orderId, bool accepted) {
    // A double click, or accept then reject: the first decision stands.
    if (state().isDeciding(orderId))
        co_return;
    const SameAccount alive(this);
    {
        OrderState next = state();
        next.newOrderCount = 0;
        next.decisionsInFlight.insert(orderId);
        publish(std::move(next));
    }
    QString failure;
    try {
        const OrderCalculation estimate = co_await repo_.estimateOrderTime(orderId, accepted);
        if (!alive)
            co_return;
        // An answer for another order would decide the wrong one. An empty answer is an all-zero
        // estimate, and one without "order_id" is about the order asked for: both go out.
        if (estimate.orderId != 0 && estimate.orderId != orderId) {
            failure = AppStrings::errorGenericPleaseTryAgain();
        } else {
            OrderCalculation decided = estimate;
            decided.orderId = orderId;
            const SubscribeOrderMessage subscribe{SocketEvent::subscribeOrder, orderId};
            const VendorStatusMessage decision{
                accepted ? SocketEvent::vendorAccepted : SocketEvent::vendorRejected, decided};
            // The order leaves the list only once the service can have heard the decision.
            if (!channel_->send(subscribe.toJson()) || !channel_->send(decision.toJson()))
                failure = AppStrings::errorGenericPleaseTryAgain();
        }
    } catch (...) {
        if (!alive)
            co_return;
        failure = failureText(std::current_exception());
    }
    if (failure.isEmpty())
        handleDeleteOrder(orderId, accepted ? OrderStatus::preparing : OrderStatus::cancelled);
    finishDecision(orderId, failure);
}

void OrderCubit::finishDecision(qint64 orderId, const QString& failure) {
    OrderState next = state();
    next.decisionsInFlight.remove(orderId);
    if (!failure.isEmpty()) {
        next.status = OrderStatusRequest::updateError;
        next.errorMessage = failure;
    }
    publish(std::move(next));
}

QCoro::Task<> OrderCubit::assignOrderToCarrier(qint64 orderId, qint64 carrierId) {
    const SameAccount alive(this);
    {
        OrderState next = state();
        next.carrierStatus = OrderStatusRequest::updateInProgress;
        publish(std::move(next));
    }
    try {
        co_await repo_.assignToCarrier(orderId, carrierId);
        if (!alive)
            co_return;
        OrderState next = state();
        if (next.selectedOrder && next.selectedOrder->id == orderId)
            next.selectedOrder = next.selectedOrder->copyWith(OrderStatus::carrying);
        removeOrder(next.orders, orderId);
        if (listedIds_.remove(orderId))
            ++departures_;
        noteDeparture(orderId, OrderStatus::carrying);
        next.dashboardStats.preparingOrders = lowered(next.dashboardStats.preparingOrders);
        ++next.dashboardStats.carryingOrders;
        publish(std::move(next));
        next = state();
        next.carrierStatus = OrderStatusRequest::updateSuccess;
        publish(std::move(next));
    } catch (...) {
        if (!alive)
            co_return;
        OrderState next = state();
        next.carrierStatus = OrderStatusRequest::updateError;
        next.errorMessage = failureText(std::current_exception());
        publish(std::move(next));
    }
}

void OrderCubit::noteDeparture(qint64 orderId, OrderStatus movesTo) {
    if (firstPageLoading_ && movesTo != loadingTab_)
        leftWhileLoading_.insert(orderId);
}

void OrderCubit::handleDeleteOrder(qint64 orderId, OrderStatus movesTo) {
    kit::detach(fetchOrderDailyReport());
    arrivedWhileLoading_.removeIf([orderId](const Order& order) { return order.id == orderId; });
    noteDeparture(orderId, movesTo);
    if (!listedIds_.contains(orderId))
        return;
    OrderState next = state();
    removeOrder(next.orders, orderId);
    listedIds_.remove(orderId);
    ++departures_;
    next.orders.count = lowered(next.orders.count);
    next.dashboardStats.pendingOrders = lowered(next.dashboardStats.pendingOrders);
    publish(std::move(next));
}

void OrderCubit::handleNewOrder(Order order) {
    const qint64 id = order.id;
    if (listedIds_.contains(id))
        return;
    kit::detach(SoundHelper::playNewOrderBeep());
    // The badge, the list and the counter in one state: one publication per new order.
    OrderState next = state();
    ++next.newOrderCount;
    ++next.dashboardStats.pendingOrders;
    if (waitingTabLoading_)
        arrivedWhileLoading_.append(order);
    leftWhileLoading_.remove(id);
    if (next.orderStatus == OrderStatus::wait) {
        // The list keeps the order read from the message, not a copy of it.
        next.orders.results.prepend(std::move(order));
        listedIds_.insert(id);
        ++arrivals_;
        ++next.orders.count;
    }
    publish(std::move(next));
}

void OrderCubit::handleUnreadableNewOrder() {
    // The service's own copy of the order can show what its message could not.
    if (state().orderStatus == OrderStatus::wait)
        kit::detach(refetchQuietly());
    else
        kit::detach(fetchOrderDailyReport());
}

void OrderCubit::handleSocketMessage(const nlohmann::json& message) {
    if (isClosed())
        return;
    if (!message.is_object()) {
        printBuilt([&] {
            return QStringLiteral("Invalid socket message type: ") +
                   QString::fromLatin1(message.type_name()) + QStringLiteral(", value: ") +
                   shortJson(message);
        });
        return;
    }
    const auto type = message.find("type");
    if (type == message.end()) {
        printBuilt(
            [&] { return QStringLiteral("Socket message missing type field: ") + shortJson(message); });
        return;
    }
    if (!type->is_string()) {
        printBuilt(
            [&] { return QStringLiteral("Socket message type is not a string: ") + shortJson(*type); });
        return;
    }
    const std::optional<SocketEvent> event =
        SocketEventEx::fromString(std::string_view(type->get_ref<const std::string&>()));
    if (event == SocketEvent::newOrder) {
        NewOrderMessage received;
        try {
            received = NewOrderMessage::fromJson(message);
            // An order without an id could be neither told apart nor decided.
            if (received.data.id == 0)
                throw JsonReadError("the order has no id");
        } catch (const std::exception& e) {
            printBuilt([&] {
                return QStringLiteral("Error parsing new order message: ") + QString::fromUtf8(e.what()) +
                       QStringLiteral(", order id: ") + orderIdText(message);
            });
            handleUnreadableNewOrder();
            return;
        }
        handleNewOrder(std::move(received.data));
    } else if (event == SocketEvent::cancelOrder) {
        OrderCancelledMessage cancelled;
        try {
            cancelled = OrderCancelledMessage::fromJson(message);
        } catch (const std::exception& e) {
            printBuilt([&] {
                return QStringLiteral("Error handling socket message: ") + QString::fromUtf8(e.what());
            });
            printBuilt([&] { return QStringLiteral("Message that caused error: ") + shortJson(message); });
            return;
        }
        if (cancelled.orderStatus == OrderStatus::cancelled)
            handleDeleteOrder(cancelled.orderId, OrderStatus::cancelled);
    }
}

} // namespace orvane
