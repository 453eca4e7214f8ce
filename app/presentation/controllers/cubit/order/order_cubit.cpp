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
#include <tuple>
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
    settleCounters_.setSingleShot(true);
    settleCounters_.setInterval(kSettleCounters);
    connect(&settleCounters_, &QTimer::timeout, this, [this] { kit::detach(fetchOrderDailyReport()); });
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
    settleCounters_.stop();
    refetchWaiting_ = false;
    nextPageWanted_ = false;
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
    settleCounters_.stop();
    // The loop of a refetch still on its way ends at its next step.
    refetching_ = false;
    refetchAgain_ = false;
    returnLook_ = false;
    refetchWaiting_ = false;
    nextPageWanted_ = false;
    vendorLoading_ = false;
    ++listGeneration_;
    ++countersGeneration_;
    ++detailsGeneration_;
    giveUp(firstPageCancel_);
    giveUp(nextPageCancel_);
    giveUp(countersCancel_);
    listedIds_.clear();
    listSource_.reset();
    arrivedWhileLoading_.clear();
    left_.clear();
    endPage_ = 0;
    endCount_ = 0;
    pageLength_ = 0;
    publish(OrderState{});
}

void OrderCubit::setRefetchRetryDelay(std::chrono::milliseconds delay) {
    refetchRetry_.setInterval(delay);
}

void OrderCubit::setSettleRefetchDelay(std::chrono::milliseconds delay) {
    settleRefetch_.setInterval(delay);
}

void OrderCubit::setSettleCountersDelay(std::chrono::milliseconds delay) {
    settleCounters_.setInterval(delay);
}

OrderCubit::ListSource OrderCubit::selectedSource() const {
    return ListSource{state().orderStatus, state().from, state().to};
}

QCoro::Task<> OrderCubit::fetchOrders() {
    // The vendor's own load, itself a look: nothing waiting in the background replaces it
    // afterwards.
    settleRefetch_.stop();
    refetchAgain_ = false;
    refetchWaiting_ = false;
    returnLook_ = false;
    co_await loadFirstPage(false);
}

QCoro::Task<> OrderCubit::fetchOrdersUnlessLoading() {
    if (vendorLoading_)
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

void OrderCubit::runWaitingRefetch() {
    if (!refetchWaiting_ || vendorLoading_ || nextPageCancel_ || isClosed())
        return;
    refetchWaiting_ = false;
    kit::detach(refetchQuietly());
}

QCoro::Task<> OrderCubit::loadFirstPage(bool quiet) {
    const SameAccount alive(this);
    if (quiet && (nextPageCancel_ || vendorLoading_)) {
        // The page the vendor asked for, or the vendor's own load, lands first; then the list is
        // fetched.
        refetchWaiting_ = true;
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
    vendorLoading_ = !quiet;
    // The return's look ends with this request, however it ends.
    const bool looked = !quiet || std::exchange(returnLook_, false);
    if (!quiet) {
        nextPageWanted_ = false;
        OrderState next = state();
        next.status = OrderStatusRequest::loading;
        next.needToRegister = false;
        publish(std::move(next));
    }
    const ListSource source = selectedSource();
    if (!quiet)
        printLine(QStringLiteral("Selected Status in Fetch: ") + OrderStatusEx::wireName(source.tab));
    arrivedWhileLoading_.clear();
    loadingTab_ = source.tab;
    try {
        PaginatedResponse<Order> page =
            co_await repo_.fetchOrders(source.tab, source.from, source.to, std::nullopt, cancel);
        if (!alive || generation != listGeneration_)
            co_return;
        firstPageCancel_.reset();
        vendorLoading_ = false;
        OrderState next = state();
        next.orders = withLiveChanges(page, source.tab);
        listedIds_.clear();
        for (const Order& order : next.orders.results)
            listedIds_.insert(order.id);
        listSource_ = source;
        arrivedWhileLoading_.clear();
        // What left before this page was asked is behind its cut; what left since may not be yet.
        left_.removeIf([generation](const auto& left) { return left.value().since < generation; });
        pageLength_ = 0;
        setEnd(1, page);
        next.status = OrderStatusRequest::loaded;
        next.needToRegister = false;
        // A refetch in the background is no look at the waiting tab, unless the vendor's return
        // asked for it: the badge stays.
        if (looked && next.orderStatus == OrderStatus::wait)
            next.newOrderCount = 0;
        publish(std::move(next));
        if (std::exchange(nextPageWanted_, false))
            kit::detach(loadNextPage());
    } catch (...) {
        if (!alive || generation != listGeneration_)
            co_return;
        firstPageCancel_.reset();
        vendorLoading_ = false;
        arrivedWhileLoading_.clear();
        const std::exception_ptr failure = std::current_exception();
        if (quiet && !needsToRegister(failure)) {
            // A refetch that failed leaves the list as it is, paging on, and tries again.
            refetchRetry_.start();
            if (std::exchange(nextPageWanted_, false))
                kit::detach(loadNextPage());
            co_return;
        }
        nextPageWanted_ = false;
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
    runWaitingRefetch();
}

bool OrderCubit::hasLeft(qint64 orderId, OrderStatus tab) const {
    const auto it = left_.constFind(orderId);
    return it != left_.cend() && it->movesTo != tab;
}

ListedOrders OrderCubit::withLiveChanges(const PaginatedResponse<Order>& page, OrderStatus tab) const {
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
    QSet<qint64> kept;
    for (const Order& order : page.results) {
        // Decided or cancelled, and maybe not yet applied when the service cut this page.
        if (hasLeft(order.id, tab)) {
            listed.count = lowered(listed.count);
            continue;
        }
        if (kept.contains(order.id))
            continue;
        kept.insert(order.id);
        listed.results.append(order);
    }
    return listed;
}

ListedOrders OrderCubit::withNextPage(const PaginatedResponse<Order>& page, OrderStatus tab) {
    const ListedOrders& current = state().orders;
    ListedOrders orders{page.count, page.next, page.previous, current.results};
    // The service lists its new orders on top: one the page holds above an order already listed
    // is newer than that order and goes above it, not to the end where the vendor would not look.
    QHash<qint64, QList<Order>> above;
    QList<Order> newer;
    QSet<qint64> fresh;
    for (const Order& order : page.results) {
        if (hasLeft(order.id, tab) || fresh.contains(order.id))
            continue;
        if (listedIds_.contains(order.id)) {
            if (!newer.isEmpty())
                above[order.id].append(std::exchange(newer, {}));
            continue;
        }
        fresh.insert(order.id);
        newer.append(order);
    }
    for (qint64 id : std::as_const(fresh))
        listedIds_.insert(id);
    if (!above.isEmpty()) {
        // Rare: the list is built once again around the orders that go above listed ones.
        decltype(orders.results) rebuilt;
        for (const Order& order : current.results) {
            const auto it = above.constFind(order.id);
            if (it != above.cend())
                for (const Order& inserted : *it)
                    rebuilt.append(inserted);
            rebuilt.append(order);
        }
        orders.results = std::move(rebuilt);
    }
    // Only the page's ids are looked up when nothing goes above: the merge costs the same at page
    // 100 as at page 2.
    for (const Order& order : std::as_const(newer))
        orders.results.append(order);
    return orders;
}

void OrderCubit::setEnd(int page, const PaginatedResponse<Order>& answer) {
    endPage_ = page;
    endCount_ = answer.count;
    if (answer.next && !answer.results.isEmpty())
        pageLength_ = std::max(pageLength_, answer.results.size());
}

std::pair<int, std::optional<QString>> OrderCubit::pageHolding(qint64 position) const {
    if (position < 1 || pageLength_ <= 0 || !state().orders.next)
        return {1, std::nullopt};
    const qint64 number = (position + pageLength_ - 1) / pageLength_;
    if (number <= 1)
        return {1, std::nullopt};
    if (number == endPage_ + 1)
        return {endPage_ + 1, state().orders.next};
    // The service's link with its page number moved; a link that names no page: the first page.
    std::optional<QString> link = withPageNumber(*state().orders.next, int(number));
    if (!link)
        return {1, std::nullopt};
    return {int(number), std::move(link)};
}

QCoro::Task<> OrderCubit::loadNextPage() {
    const SameAccount alive(this);
    if (isClosed())
        co_return;
    // One list request at a time: the lock is the request on its way, not the published status,
    // which a failed decision or a tab chosen meanwhile may have changed.
    if (nextPageCancel_)
        co_return;
    if (firstPageCancel_) {
        // A refetch in the background is replacing the list: its next page comes after it.
        if (!vendorLoading_)
            nextPageWanted_ = true;
        co_return;
    }
    // The list shown is another tab's or range's, whose first page did not come: none of its
    // pages is asked.
    const ListSource source = selectedSource();
    if (!listSource_ || *listSource_ != source)
        co_return;
    if (!state().orders.next) {
        OrderState next = state();
        next.status = OrderStatusRequest::noMoreData;
        publish(std::move(next));
        co_return;
    }
    const quint64 generation = listGeneration_;
    // Taken before anything is published: a screen that reacts at once finds the lock taken.
    auto cancel = std::make_shared<kit::http::CancelToken>();
    nextPageCancel_ = cancel;
    {
        OrderState next = state();
        next.status = OrderStatusRequest::loadingMore;
        publish(std::move(next));
    }
    if (nextPageCancel_ != cancel || generation != listGeneration_)
        co_return; // a load the vendor asked for meanwhile owns the list
    // A guess from the list's own count, to save a request: orders that left the list since its
    // end was set moved the first order not listed up. The service's count in the answer decides.
    const qint64 guessed = state().orders.count - endCount_;
    int number = endPage_ + 1;
    std::optional<QString> link = state().orders.next;
    if (guessed < 0)
        std::tie(number, link) = pageHolding(qint64(endPage_) * pageLength_ + guessed);
    for (;;) {
        if (!cancel) {
            cancel = std::make_shared<kit::http::CancelToken>();
            nextPageCancel_ = cancel;
        }
        std::optional<PaginatedResponse<Order>> answer;
        std::exception_ptr failure;
        try {
            answer = co_await repo_.fetchOrders(source.tab, source.from, source.to, link, cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        if (nextPageCancel_ == cancel)
            nextPageCancel_.reset();
        cancel.reset();
        // A first page replaced the list meanwhile: its own next link reaches what this page held.
        if (generation != listGeneration_)
            co_return;
        if (failure) {
            OrderState next = state();
            if (isOfKind(failure, AppErrorKind::notFound)) {
                // The page is past the end: orders the list never heard of left the tab. The list
                // is fetched again from its first page; nothing failed that the vendor could mend.
                next.status = OrderStatusRequest::loaded;
                publish(std::move(next));
                refetchWaiting_ = true;
            } else {
                next.status = OrderStatusRequest::errorLoadMore;
                next.errorMessage = failureText(failure);
                publish(std::move(next));
            }
            break;
        }
        // The paging rule. The list holds the service's pages up to endPage_ without a gap, as cut
        // when the service counted endCount_ orders. It rests on the service putting a tab's new
        // orders on top: between two cuts the count moves by the arrivals above minus the
        // departures anywhere, so the first order not listed then stands at position
        // endPage_ * N + (count - endCount_) + 1 or later. A page that starts at or before it
        // leaves no gap; the rule may repeat orders, never skip one, whatever the order of the
        // channel's messages and the service's pages.
        const qint64 shift = answer->count - endCount_;
        const qint64 length = pageLength_;
        const qint64 reached = qint64(endPage_) * length + shift;
        if (number == 1 || qint64(number - 1) * length <= reached) {
            OrderState next = state();
            next.orders = withNextPage(*answer, source.tab);
            setEnd(number, *answer);
            next.status = OrderStatusRequest::loaded;
            publish(std::move(next));
            break;
        }
        // Orders left above the end: the page holding the position before the first order not
        // listed is asked, and what it repeats is merged away.
        std::tie(number, link) = pageHolding(reached);
    }
    runWaitingRefetch();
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
    if (failure.isEmpty()) {
        handleDeleteOrder(orderId, accepted ? OrderStatus::preparing : OrderStatus::cancelled);
        // One more look once the service has read the decisions; a run of them asks once.
        settleCounters_.start();
    }
    finishDecision(orderId, failure);
}

void OrderCubit::finishDecision(qint64 orderId, const QString& failure) {
    OrderState next = state();
    next.decisionsInFlight.remove(orderId);
    if (!failure.isEmpty()) {
        // The list's own loading stays shown: its page is still on its way.
        if (next.status != OrderStatusRequest::loading && next.status != OrderStatusRequest::loadingMore)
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
        listedIds_.remove(orderId);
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
    left_.insert(orderId, Departure{movesTo, listGeneration_});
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
    next.orders.count = lowered(next.orders.count);
    next.dashboardStats.pendingOrders = lowered(next.dashboardStats.pendingOrders);
    publish(std::move(next));
}

void OrderCubit::handleNewOrder(Order order) {
    const qint64 id = order.id;
    // Listed already, or decided, cancelled or handed over since: the message is late or
    // repeated, and would list the order again.
    if (listedIds_.contains(id) || left_.contains(id))
        return;
    kit::detach(SoundHelper::playNewOrderBeep());
    // The badge, the list and the counter in one state: one publication per new order.
    OrderState next = state();
    ++next.newOrderCount;
    ++next.dashboardStats.pendingOrders;
    if (firstPageCancel_ && loadingTab_ == OrderStatus::wait)
        arrivedWhileLoading_.append(order);
    if (next.orderStatus == OrderStatus::wait) {
        // The list keeps the order read from the message, not a copy of it.
        next.orders.results.prepend(std::move(order));
        listedIds_.insert(id);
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
