#pragma once

// The waiting orders as the stand-in holds them and as the window shows them, for the journeys
// that decide orders against a service that applies decisions late.
#include "journey.h"
#include "order_rows.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QtTest>

namespace e2e {

// The stand-in's orders, newest first, as its store holds them.
inline QJsonArray storedOrders(Journey& journey) {
    return journey.service().control(QStringLiteral("store"), {{"key", "orders"}}).value("value").toArray();
}

// The status the stand-in holds for the order; empty when it holds no such order.
inline QString statusAtService(Journey& journey, qint64 id) {
    for (const QJsonValue& order : storedOrders(journey))
        if (order.toObject().value("id").toInteger() == id)
            return order.toObject().value("status").toString();
    return {};
}

// The ids of the orders waiting at the stand-in, newest first.
inline QList<qint64> waitingAtService(Journey& journey) {
    QList<qint64> ids;
    for (const QJsonValue& order : storedOrders(journey))
        if (order.toObject().value("status").toString() == QLatin1String("waiting"))
            ids << order.toObject().value("id").toInteger();
    return ids;
}

// Starts the app signed in against a stand-in that pages its orders by pageSize, and waits for
// the list, the vendor's subscription and the window's focus; an empty text, or what failed.
inline QString startPaged(Journey& journey, int pageSize) {
    JourneyStart how;
    how.prepareService = [pageSize](testsupport::FakeServiceProcess& service) {
        service.control("page-size", {{"size", pageSize}});
    };
    QString error;
    if (!journey.start(how, &error))
        return error;
    if (!waitOrders(journey))
        return QStringLiteral("the order list never showed");
    if (!QTest::qWaitFor([&] { return journey.messages("SUBSCRIBE_VENDOR").size() == 1; }, 15000))
        return QStringLiteral("the vendor was never subscribed");
    journey.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(journey.window()))
        return QStringLiteral("the window never became active");
    return {};
}

// Leaves exactly count orders waiting at the stand-in, new ones placed without a message and the
// older ones cancelled without one, so that the app hears of none of it; their ids, newest first.
inline QList<qint64> makeWaiting(Journey& journey, int count) {
    testsupport::FakeServiceProcess& service = journey.service();
    QList<qint64> before = waitingAtService(journey);
    if (before.isEmpty()) {
        // A new order copies a waiting one: the oldest order waits again for a moment.
        const QJsonArray orders = storedOrders(journey);
        const qint64 model = orders.last().toObject().value("id").toInteger();
        service.control("order_leaves_silently", {{"order_id", model}, {"status", "waiting"}});
        before << model;
    }
    for (int i = 0; i < count; ++i)
        service.control("realtime_demo_order", {{"silent", true}});
    for (qint64 id : std::as_const(before))
        service.control("order_leaves_silently", {{"order_id", id}, {"status", "cancelled"}});
    return waitingAtService(journey);
}

// The waiting tab loaded again as the vendor would: another tab, then the waiting one.
inline bool reloadWaitingTab(const Journey& journey) {
    if (!journey.click(QStringLiteral("statusChip_preparing")))
        return false;
    QTest::qWait(300);
    return journey.click(QStringLiteral("statusChip_waiting"));
}

// The figure of the waiting counter on the dashboard, in Western digits; empty when none shows.
inline QString waitingCounter(const Journey& journey) {
    QWidget* card = journey.visible(QStringLiteral("pendingCard"));
    auto* value = card ? card->findChild<QLabel*>(QStringLiteral("countValue")) : nullptr;
    return value ? westernDigits(value->text()).trimmed() : QString();
}

// Waits until the listed orders have stayed the same, with no page on its way, for quietMs (the
// vendor looks before the next click); false when that does not happen within timeoutMs.
inline bool waitListSettled(const Journey& journey, int quietMs, int timeoutMs = 15000) {
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    QList<qint64> seen = listedIds(journey);
    while (total.elapsed() < timeoutMs) {
        QTest::qWait(25);
        const QList<qint64> now = listedIds(journey);
        const bool loading =
            journey.visible(QStringLiteral("loadingMore")) || journey.visible(QStringLiteral("listLoading"));
        if (now != seen || loading) {
            seen = now;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

} // namespace e2e
