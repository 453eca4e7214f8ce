/*
 * Drives a load run through the realtime demo controls. A precise timer fires the requested number
 * of steps at the given rate, and each step either adds a waiting order or cancels a random one,
 * while optional timers drop or mute realtime connections. Every action goes through
 * Service::callControl, and each order id is sorted into a delivered or undelivered list by the
 * "sent" count in the answer. record() reports these lists beside the store's waiting and
 * cancelled orders, plus subscription and drop times measured on the run's clock. A service reset
 * stops the run.
 */
#include "soak.h"

#include "realtime.h"
#include "service.h"

#include <algorithm>

namespace fake {

namespace {

// A missing "sent" field reads as 0, which counts as undelivered.
bool delivered(const QJsonObject& answer) {
    return answer.value(QStringLiteral("sent")).toInt() > 0;
}

} // namespace

Soak::Soak(Service& service, Realtime& realtime, QObject* parent)
    : QObject(parent)
    , service_(service) {
    connect(&events_, &QTimer::timeout, this, &Soak::step);
    connect(&drops_, &QTimer::timeout, this, &Soak::drop);
    connect(&silences_, &QTimer::timeout, this, &Soak::silence);
    // PreciseTimer holds short intervals such as the 1 ms that a rate of 1000 gives.
    events_.setTimerType(Qt::PreciseTimer);
    connect(&realtime, &Realtime::vendorSubscribed, this, [this](qint64 vendor, quint64 connection) {
        // clock_ becomes valid only once start() has run, so subscriptions before any run are
        // ignored, and so are those of other vendors.
        if (!clock_.isValid() || vendor != service_.accountId())
            return;
        subscriptions_.append(QJsonObject{{QStringLiteral("at_ms"), sinceStart()},
                                          {QStringLiteral("connection"), qint64(connection)}});
    });
    // A reset ends the run, and the counters stay where the reset found them.
    connect(&service_, &Service::resetDone, this, &Soak::stop);
    service_.addControlHandler(QStringLiteral("soak_start"),
                               [this](const QJsonObject& body) { return start(body); });
    service_.addControlHandler(QStringLiteral("soak_stop"), [this](const QJsonObject&) {
        stop();
        return record();
    });
    service_.addControlHandler(QStringLiteral("soak_record"),
                               [this](const QJsonObject&) { return record(); });
}

QJsonObject Soak::start(const QJsonObject& body) {
    const int events = body.value(QStringLiteral("events")).toInt(0);
    const double rate = body.value(QStringLiteral("rate")).toDouble(0);
    // rate is events per second. It must be above 0 and at most 1000, which keeps the timer
    // interval at 1 ms or more.
    if (events <= 0 || rate <= 0 || rate > 1000)
        return {
            {QStringLiteral("ok"), false},
            {QStringLiteral("error"), QStringLiteral("events and a rate of 1 to 1000 a second are needed")}};
    // Any earlier run is stopped first, so its timers do not fire into the new counters.
    stop();
    remaining_ = events;
    sent_ = 0;
    keep_ = std::max(2, body.value(QStringLiteral("keep")).toInt(200));
    // A fixed seed (24 by default) repeats the same choice of cancelled orders when the waiting
    // list is the same.
    random_.seed(quint32(body.value(QStringLiteral("seed")).toInt(24)));
    waiting_.clear();
    deliveredNew_ = undeliveredNew_ = deliveredCancelled_ = undeliveredCancelled_ = QJsonArray();
    dropLog_ = subscriptions_ = QJsonArray();
    finishedAt_ = -1;
    // periodicFailures is the service's running total, so this run's failures are the difference
    // from this point.
    failuresBefore_ = service_.periodicFailures();
    clock_.start();
    service_.failEvery(body.value(QStringLiteral("fail_every")).toInt(0));
    // The page size stays set after the run ends.
    if (const int size = body.value(QStringLiteral("page_size")).toInt(0); size > 0)
        service_.setPageSize(size);
    if (const int every = body.value(QStringLiteral("drop_every_ms")).toInt(0); every > 0)
        drops_.start(every);
    if (const int every = body.value(QStringLiteral("silent_every_ms")).toInt(0); every > 0)
        silences_.start(every);
    // A rate of 4 gives 250 ms, and a rate of 3 gives 333 ms because the division is truncated.
    events_.start(std::max(1, int(1000 / rate)));
    return {{QStringLiteral("ok"), true}};
}

void Soak::stop() {
    // finishedAt_ and failEvery change only when a timer was running, so a second stop keeps the
    // first end time.
    if (events_.isActive() || drops_.isActive() || silences_.isActive()) {
        finishedAt_ = sinceStart();
        service_.failEvery(0);
    }
    events_.stop();
    drops_.stop();
    silences_.stop();
}

void Soak::step() {
    // A step after the count has run out only stops the run.
    if (remaining_ <= 0) {
        stop();
        return;
    }
    --remaining_;
    ++sent_;
    // Orders decided elsewhere leave waiting_ first, so cancelOne picks only orders still waiting
    // in the store.
    dropDecided();
    // Up to keep waiting orders, then one cancelled for each new one: a steady list after the start.
    if (waiting_.size() < keep_)
        pushNew();
    else
        cancelOne();
    // Stops right after the last event rather than one interval later.
    if (remaining_ == 0)
        stop();
}

void Soak::dropDecided() {
    QSet<qint64> stillWaiting;
    for (const QJsonValue& value : service_.store().value(QStringLiteral("orders")).toArray()) {
        const QJsonObject order = value.toObject();
        if (order.value(QStringLiteral("status")).toString() == QLatin1String("waiting"))
            stillWaiting.insert(order.value(QStringLiteral("id")).toInteger());
    }
    waiting_.removeIf([&stillWaiting](qint64 id) { return !stillWaiting.contains(id); });
}

void Soak::pushNew() {
    const QJsonObject answer = service_.callControl(QStringLiteral("realtime_demo_order"), QJsonObject());
    const qint64 id = answer.value(QStringLiteral("order_id")).toInteger(-1);
    // An answer without an order id adds nothing to the lists.
    if (id < 0)
        return;
    waiting_.append(id);
    (delivered(answer) ? deliveredNew_ : undeliveredNew_).append(id);
}

void Soak::cancelOne() {
    // waiting_ cannot be empty here, because step calls this only when its size is at least keep_,
    // which is at least 2.
    const qsizetype at = qsizetype(random_.bounded(quint32(waiting_.size())));
    const qint64 id = waiting_.takeAt(at);
    const QJsonObject answer =
        service_.callControl(QStringLiteral("realtime_order_cancelled"), {{QStringLiteral("order_id"), id}});
    (delivered(answer) ? deliveredCancelled_ : undeliveredCancelled_).append(id);
}

void Soak::drop() {
    const QJsonObject answer = service_.callControl(QStringLiteral("realtime_close"), QJsonObject());
    dropLog_.append(QJsonObject{{QStringLiteral("at_ms"), sinceStart()},
                                {QStringLiteral("closed"), answer.value(QStringLiteral("closed")).toInt()},
                                {QStringLiteral("silent"), false}});
}

void Soak::silence() {
    const QJsonObject answer = service_.callControl(QStringLiteral("realtime_mute"), QJsonObject());
    // The muted count is logged under "closed" with silent set to true, so one list holds both
    // kinds of event.
    dropLog_.append(QJsonObject{{QStringLiteral("at_ms"), sinceStart()},
                                {QStringLiteral("closed"), answer.value(QStringLiteral("muted")).toInt()},
                                {QStringLiteral("silent"), true}});
}

QJsonObject Soak::record() const {
    const bool running = events_.isActive();
    QJsonArray storeWaiting, storeCancelled;
    for (const QJsonValue& value : service_.store().value(QStringLiteral("orders")).toArray()) {
        const QJsonObject order = value.toObject();
        const QString status = order.value(QStringLiteral("status")).toString();
        if (status == QLatin1String("waiting"))
            storeWaiting.append(order.value(QStringLiteral("id")));
        else if (status == QLatin1String("cancelled"))
            storeCancelled.append(order.value(QStringLiteral("id")));
    }
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("running"), running},
            {QStringLiteral("events"), sent_},
            {QStringLiteral("elapsed_ms"), running ? sinceStart() : std::max<qint64>(finishedAt_, 0)},
            {QStringLiteral("delivered_new"), deliveredNew_},
            {QStringLiteral("undelivered_new"), undeliveredNew_},
            {QStringLiteral("delivered_cancelled"), deliveredCancelled_},
            {QStringLiteral("undelivered_cancelled"), undeliveredCancelled_},
            {QStringLiteral("failed_requests"), service_.periodicFailures() - failuresBefore_},
            {QStringLiteral("drops"), dropLog_},
            {QStringLiteral("subscriptions"), subscriptions_},
            {QStringLiteral("store_waiting"), storeWaiting},
            {QStringLiteral("store_cancelled"), storeCancelled}};
}

} // namespace fake
