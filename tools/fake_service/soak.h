#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

namespace fake {

class Realtime;
class Service;

// A long run of live traffic for the demo vendor: new and cancelled orders on the realtime channel
// at a steady rate, the channel dropped now and then, and one request in so many failed. It keeps
// the record a soak test checks the app against: which orders reached a subscribed connection and
// which did not. Control calls:
//   soak_start {"events", "rate", "keep"?, "drop_every_ms"?, "silent_every_ms"?, "fail_every"?,
//               "page_size"?, "seed"?}
//       sends events messages, rate a second: a new order (as realtime_demo_order) while fewer than
//       keep (default 200) of its orders wait, else the cancellation of one of them picked at random
//       (as realtime_order_cancelled). Those the vendor decided meanwhile no longer count as
//       waiting once the store holds them so. Every drop_every_ms the
//       channel's connections are closed (as realtime_close); every silent_every_ms they go silent
//       without closing (as realtime_mute), until the app gives them up; every fail_every-th
//       request fails. page_size sets the orders per page of the order list from then on.
//       Stops by itself after the last event, and the drops and failures with it.
//   soak_stop {}       stops it early
//   soak_record {}     {"running", "events", "elapsed_ms", "delivered_new", "undelivered_new",
//                       "delivered_cancelled", "undelivered_cancelled" (order ids), "failed_requests",
//                       "drops" [{"at_ms", "closed", "silent"}], "subscriptions" [{"at_ms", "connection"}],
//                       "store_waiting", "store_cancelled" (the ids the store holds so right now)}
//                       "delivered" is sent to at least one connection subscribed for the vendor; a
//                       drop is "silent" when it muted the connections ("closed" counts them).
class Soak : public QObject {
    Q_OBJECT
public:
    Soak(Service& service, Realtime& realtime, QObject* parent = nullptr);

private:
    QJsonObject start(const QJsonObject& body);
    void stop();
    QJsonObject record() const;
    void step();
    // Forgets the soak's orders that the store no longer holds as waiting.
    void dropDecided();
    void pushNew();
    void cancelOne();
    void drop();
    void silence();
    qint64 sinceStart() const { return clock_.isValid() ? clock_.elapsed() : 0; }

    Service& service_;
    QTimer events_;
    QTimer drops_;
    QTimer silences_;
    QElapsedTimer clock_;
    QRandomGenerator random_;
    int remaining_ = 0;
    int sent_ = 0;
    int keep_ = 200;
    qint64 finishedAt_ = -1;
    int failuresBefore_ = 0;
    // The soak's orders still waiting in the store, whether the app heard of them or not.
    QList<qint64> waiting_;
    QJsonArray deliveredNew_;
    QJsonArray undeliveredNew_;
    QJsonArray deliveredCancelled_;
    QJsonArray undeliveredCancelled_;
    QJsonArray dropLog_;
    QJsonArray subscriptions_;
};

} // namespace fake
