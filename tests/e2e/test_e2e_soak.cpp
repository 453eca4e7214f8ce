// The signed-in app under live traffic: the stand-in pushes new and cancelled orders, drops the
// realtime channel now and then, makes it go silent without closing now and then, and fails one
// request in so many; its pages are shorter than the waiting list, and it applies the vendor's
// decisions late, just after its next list answer. The vendor accepts an order now and then. At the
// end nothing may be lost: the waiting list, paged to its end, must hold exactly the orders the
// service holds as waiting, those placed or cancelled while the channel was down or silent
// included; the app must have subscribed again after every drop and silence, and its
// resident memory must have stayed level over the second half. Then the vendor signs out, with a
// refetch's retry armed, and in again: nothing of the first session may be sent after the sign-out,
// and the second one lists what the service holds. The counts come from the environment
// (scripts/soak runs the long form); the defaults are a short form for CI.
#include "journey.h"
#include "order_rows.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include <unistd.h>

namespace {

int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The soak's figures, from the environment or the short form's defaults.
struct SoakPlan {
    int events = setting("ORVANE_SOAK_EVENTS", 600);
    int rate = setting("ORVANE_SOAK_RATE", 10);
    int keep = setting("ORVANE_SOAK_KEEP", 60);
    int dropEveryMs = setting("ORVANE_SOAK_DROP_MS", 5000);
    // A silent channel is found by the app's ping: up to 25 s without delivery each time.
    int silentEveryMs = setting("ORVANE_SOAK_SILENT_MS", 30000);
    int failEvery = setting("ORVANE_SOAK_FAIL_EVERY", 50);
    // Orders per page, fewer than wait; the vendor's accept every so often, applied by the service
    // just after its next list answer or this late at the most.
    int pageSize = setting("ORVANE_SOAK_PAGE_SIZE", 10);
    int decideEveryMs = setting("ORVANE_SOAK_DECIDE_MS", 2000);
    int lateDecisionMs = setting("ORVANE_SOAK_LATE_MS", 1000);
    // Allowed growth of resident memory over the second half, in percent; negative: not checked.
    int rssGrowthPercent = setting("ORVANE_SOAK_RSS_GROWTH", -1);
};

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

QSet<qint64> idSet(const QJsonValue& ids) {
    QSet<qint64> set;
    for (const QJsonValue& id : ids.toArray())
        set.insert(id.toInteger());
    return set;
}

QString someOf(const QSet<qint64>& ids) {
    QStringList shown;
    for (qint64 id : ids) {
        if (shown.size() == 10)
            break;
        shown << QString::number(id);
    }
    return shown.join(QStringLiteral(", ")) + (ids.size() > 10 ? QStringLiteral(", ...") : QString());
}

qint64 median(QList<qint64> values) {
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A figure at three points of the run, each the median of its samples (ms since the start, value):
// the first tenth, the middle tenth and the last tenth.
struct ThreePoints {
    qint64 first = -1, middle = -1, last = -1;
    double growthPercent() const { return middle > 0 ? 100.0 * double(last - middle) / double(middle) : 0; }
};

ThreePoints atThreePoints(const QList<QPair<qint64, qint64>>& samples) {
    const qint64 total = samples.isEmpty() ? 0 : samples.last().first;
    QList<qint64> first, middle, last;
    for (const auto& [at, value] : samples) {
        if (at <= total / 10)
            first << value;
        if (at >= total * 45 / 100 && at <= total * 55 / 100)
            middle << value;
        if (at >= total * 9 / 10)
            last << value;
    }
    return {median(first), median(middle), median(last)};
}

// The drops that closed a connection.
QJsonArray effective(const QJsonArray& drops) {
    QJsonArray closing;
    for (const QJsonValue& drop : drops)
        if (drop.toObject().value("closed").toInt() > 0)
            closing.append(drop);
    return closing;
}

// The time of the first subscription in (after, before); -1 when there is none.
qint64 firstSubscriptionAfter(const QJsonArray& subscriptions, qint64 after, qint64 before) {
    for (const QJsonValue& s : subscriptions) {
        const qint64 when = s.toObject().value("at_ms").toInteger();
        if (when > after && when < before)
            return when;
    }
    return -1;
}

// A drop that closed the app's channel and was not followed by a subscription for the vendor
// before the next such drop; empty when there is none.
QString unansweredDrop(const QJsonObject& record) {
    const QJsonArray drops = effective(record.value("drops").toArray());
    const QJsonArray subscriptions = record.value("subscriptions").toArray();
    for (qsizetype i = 0; i < drops.size(); ++i) {
        const qint64 at = drops[i].toObject().value("at_ms").toInteger();
        const qint64 until = i + 1 < drops.size() ? drops[i + 1].toObject().value("at_ms").toInteger()
                                                  : std::numeric_limits<qint64>::max();
        if (firstSubscriptionAfter(subscriptions, at, until) < 0)
            return QStringLiteral("no subscription after the drop at %1 ms: drops %2, subscriptions %3")
                .arg(at)
                .arg(QString::fromUtf8(QJsonDocument(drops).toJson(QJsonDocument::Compact)),
                     QString::fromUtf8(QJsonDocument(subscriptions).toJson(QJsonDocument::Compact)));
    }
    return QString();
}

// How many drops closed the app's channel, and the longest wait from one to the next subscription.
std::pair<int, qint64> dropFigures(const QJsonObject& record) {
    const QJsonArray drops = effective(record.value("drops").toArray());
    const QJsonArray subscriptions = record.value("subscriptions").toArray();
    qint64 slowest = 0;
    for (const QJsonValue& drop : drops) {
        const qint64 at = drop.toObject().value("at_ms").toInteger();
        const qint64 when = firstSubscriptionAfter(subscriptions, at, std::numeric_limits<qint64>::max());
        slowest = std::max(slowest, when - at);
    }
    return {int(drops.size()), slowest};
}

// What the list must hold at the end (the service's waiting orders) and what it must not (its
// cancelled ones).
struct Expected {
    QSet<qint64> must, mustNot;
};

// Why the listed ids do not meet what is expected; empty when they do.
QString mismatch(const QList<qint64>& listed, const Expected& expected) {
    const QSet<qint64> shown(listed.cbegin(), listed.cend());
    if (shown.size() != listed.size())
        return QStringLiteral("%1 cards for %2 orders: an order is listed twice")
            .arg(listed.size())
            .arg(shown.size());
    const QSet<qint64> missing = QSet<qint64>(expected.must).subtract(shown);
    if (!missing.isEmpty())
        return QStringLiteral("%1 orders the app was told of are not listed: %2")
            .arg(missing.size())
            .arg(someOf(missing));
    const QSet<qint64> cancelled = QSet<qint64>(expected.mustNot).intersect(shown);
    if (!cancelled.isEmpty())
        return QStringLiteral("%1 cancelled orders are still listed: %2")
            .arg(cancelled.size())
            .arg(someOf(cancelled));
    const QSet<qint64> unknown = QSet<qint64>(shown).subtract(expected.must);
    if (!unknown.isEmpty())
        return QStringLiteral("%1 listed orders are not waiting at the service: %2")
            .arg(unknown.size())
            .arg(someOf(unknown));
    return QString();
}

// The stand-in's log lines since its last mark that belong to a session: its requests to the
// vendor's endpoints, those carrying token, and the realtime messages (a channel's close aside).
QStringList sessionTraffic(const QList<QJsonObject>& log, const QString& token) {
    QStringList found;
    for (const QJsonObject& line : log) {
        const QString method = line.value("method").toString();
        const QString path = line.value("path").toString();
        const QString authorization = line.value("headers").toObject().value("authorization").toString();
        const bool carriesToken = !token.isEmpty() && (authorization.contains(token) ||
                                                       line.value("query").toString().contains(token));
        const bool message = method == "WS" && line.value("event").toString() != "closed";
        if (path.startsWith("/api/vendor/") || carriesToken || message)
            found << method + " " + path + (carriesToken ? " (the first session's token)" : "");
    }
    return found;
}

} // namespace

class TestE2eSoak : public QObject {
    Q_OBJECT
    e2e::Journey journey;

    // The order ids of the waiting list's cards, top first, read from the rows the list shows.
    QList<qint64> listedIds() const { return e2e::listedIds(journey); }

    // The vendor scrolls to the end of the list, so that it asks for its next page.
    void scrollToEnd() const {
        if (QAbstractItemView* view = e2e::orderList(journey))
            view->scrollToBottom();
    }

    // The vendor, scrolled a little down so that the cards in view keep still as new ones come on
    // top, accepts the card in the middle of the view.
    bool acceptOne() const {
        QAbstractItemView* view = e2e::orderList(journey);
        if (!view)
            return false;
        constexpr int kScrolledPx = 60;
        if (view->verticalScrollBar()->value() < kScrolledPx)
            view->verticalScrollBar()->setValue(kScrolledPx);
        QCoreApplication::processEvents();
        const int row =
            view->indexAt(QPoint(view->viewport()->width() / 2, view->viewport()->height() / 2)).row();
        return e2e::tapOrder(journey, row, "accept");
    }

    // Waits until the list, paged to its end, shows what the stand-in's record says is waiting and
    // not what it says is cancelled; the record is read again each time, as late decisions land.
    bool waitListTrue(QJsonObject* record, Expected* expected, int ms) {
        return QTest::qWaitFor(
            [&] {
                scrollToEnd();
                *record = journey.service().control("soak_record");
                expected->must = idSet(record->value("store_waiting"));
                expected->mustNot = idSet(record->value("store_cancelled"));
                return mismatch(listedIds(), *expected).isEmpty();
            },
            ms);
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(!listedIds().isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
    }

    void listStaysTrueUnderLiveTraffic() {
        const SoakPlan plan;
        const QList<qint64> before = listedIds();
        QVERIFY(journey.service()
                    .control("realtime_late_decisions", {{"after_list", true}, {"ms", plan.lateDecisionMs}})
                    .value("ok")
                    .toBool());
        const QJsonObject started =
            journey.service().control("soak_start", {{"events", plan.events},
                                                     {"rate", plan.rate},
                                                     {"keep", plan.keep},
                                                     {"drop_every_ms", plan.dropEveryMs},
                                                     {"silent_every_ms", plan.silentEveryMs},
                                                     {"page_size", plan.pageSize},
                                                     {"fail_every", plan.failEvery}});
        QVERIFY2(started.value("ok").toBool(), qPrintable(started.value("error").toString()));

        // Resident memory once a second, and the stand-in's record until it has sent everything. The
        // app runs in an event loop of its own meanwhile, as under the host: waiting in processEvents
        // for minutes would keep its deferred deletions waiting too.
        QList<QPair<qint64, qint64>> samples, cardSamples; // (ms since the start, bytes or cards)
        QElapsedTimer clock;
        clock.start();
        QJsonObject record;
        QEventLoop loop;
        QTimer tick;
        qint64 lastDecision = 0;
        int acceptClicks = 0;
        connect(&tick, &QTimer::timeout, this, [&] {
            samples.append({clock.elapsed(), residentBytes()});
            cardSamples.append({clock.elapsed(), listedIds().size()});
            if (plan.decideEveryMs > 0 && clock.elapsed() - lastDecision >= plan.decideEveryMs) {
                lastDecision = clock.elapsed();
                acceptClicks += acceptOne() ? 1 : 0;
            }
            record = journey.service().control("soak_record");
            if (!record.value("running").toBool())
                loop.quit();
        });
        tick.start(1000);
        const int expectedMs = plan.events * 1000 / std::max(1, plan.rate);
        QTimer::singleShot(expectedMs * 2 + 60000, &loop, &QEventLoop::quit);
        loop.exec();
        tick.stop();
        QVERIFY2(!record.isEmpty() && !record.value("running").toBool(), "the soak did not finish in time");
        QCOMPARE(record.value("events").toInt(), plan.events);
        // A drop at the very end: the app's new connection is still to come.
        const bool resubscribed = QTest::qWaitFor(
            [&] {
                record = journey.service().control("soak_record");
                return unansweredDrop(record).isEmpty();
            },
            30000);

        // What went by while the channel was down or silent reaches the app from the fetch that
        // follows every reopening: the service's own record is what the list must show. The last
        // messages, the last refetch and the last decisions may still be on their way.
        Expected expected;
        const bool settled = waitListTrue(&record, &expected, 20000);
        const QSet<qint64> deliveredNew = idSet(record.value("delivered_new"));
        const QSet<qint64> undeliveredNew = idSet(record.value("undelivered_new"));
        const QSet<qint64> deliveredCancelled = idSet(record.value("delivered_cancelled"));
        const QSet<qint64> undeliveredCancelled = idSet(record.value("undelivered_cancelled"));
        const QList<qint64> listed = listedIds();
        const qsizetype accepts = journey.messages("VENDOR_ACCEPTED").size();
        const QSet<qint64> shown(listed.cbegin(), listed.cend());

        // The figures first, so that a failing run shows them too.
        const auto [drops, slowestMs] = dropFigures(record);
        const int subscribed = int(journey.messages("SUBSCRIBE_VENDOR").size());
        const int failed = record.value("failed_requests").toInt();
        const ThreePoints rss = atThreePoints(samples);
        const ThreePoints cards = atThreePoints(cardSamples);
        const double mb = 1024.0 * 1024.0;
        std::printf("soak: %d events in %.1f s; new orders %lld delivered, %lld while the channel was down; "
                    "cancellations %lld delivered, %lld while it was down\n",
                    plan.events, double(record.value("elapsed_ms").toInteger()) / 1000.0,
                    qint64(deliveredNew.size()), qint64(undeliveredNew.size()),
                    qint64(deliveredCancelled.size()), qint64(undeliveredCancelled.size()));
        std::printf("soak: %d drops, each followed by a new subscription within %.1f s; %d subscriptions in "
                    "all; %d requests failed\n",
                    drops, double(slowestMs) / 1000.0, subscribed, failed);
        std::printf("soak: pages of %d; %d accept clicks, %lld accepts sent, each applied late; %lld list "
                    "requests\n",
                    plan.pageSize, acceptClicks, qint64(accepts),
                    qint64(journey.requests("GET", "/api/vendor/vendor-orders/").size()));
        std::printf(
            "soak: %lld cards listed at the end (%lld before the soak) for %lld orders waiting at the "
            "service; %lld cancelled ones still listed\n",
            qint64(listed.size()), qint64(before.size()), qint64(expected.must.size()),
            qint64(QSet<qint64>(shown).intersect(expected.mustNot).size()));
        std::printf(
            "soak: resident memory %.1f MB in the first tenth, %.1f MB at half time, %.1f MB in the last "
            "tenth: %+.1f %% over the second half\n",
            double(rss.first) / mb, double(rss.middle) / mb, double(rss.last) / mb, rss.growthPercent());
        std::printf("soak: cards listed at the same points: %lld, %lld, %lld\n", cards.first, cards.middle,
                    cards.last);
        std::fflush(stdout);

        QVERIFY2(settled, qPrintable(mismatch(listed, expected)));
        // One order list in the window, its rows the listed orders: nothing was left behind.
        QCOMPARE(journey.window()->findChildren<QAbstractItemView*>("orderCards").size(), 1);
        QCOMPARE(e2e::orderList(journey)->model()->rowCount(), listed.size());
        QVERIFY(journey.visible("screenHome"));
        QVERIFY(!journey.visible("listError"));
        QVERIFY2(resubscribed, qPrintable(unansweredDrop(record)));
        QVERIFY(subscribed >= drops + 1);
        // The soak did what it says, so that the checks above had something to check.
        QVERIFY(deliveredNew.size() > plan.events / 4);
        QVERIFY(!deliveredCancelled.isEmpty());
        if (plan.decideEveryMs > 0 && plan.decideEveryMs < expectedMs)
            QVERIFY2(accepts > 0, "the vendor decided nothing");
        if (plan.pageSize < plan.keep)
            QVERIFY2(listed.size() > plan.pageSize, "the list was never paged");
        if (plan.failEvery > 0)
            QVERIFY2(failed > 0, "no request was failed");
        int silences = 0;
        for (const QJsonValue& drop : effective(record.value("drops").toArray()))
            silences += drop.toObject().value("silent").toBool() ? 1 : 0;
        if (plan.silentEveryMs > 0 && plan.silentEveryMs < expectedMs)
            QVERIFY2(silences > 0, "the channel never went silent");
        // A drop while the channel is silent closes nothing: the app has not given it up yet.
        constexpr int kSilentMs = 26000;
        if (plan.dropEveryMs > 0)
            QVERIFY(drops - silences >=
                    expectedMs / plan.dropEveryMs - 1 - silences * (kSilentMs / plan.dropEveryMs + 1));
        QVERIFY(rss.middle > 0 && rss.last > 0);
        if (plan.rssGrowthPercent >= 0)
            QVERIFY2(rss.growthPercent() < plan.rssGrowthPercent,
                     qPrintable(QStringLiteral("resident memory grew %1 % over the second half")
                                    .arg(rss.growthPercent())));
    }

    // Signed out while a refetch that failed waits for its retry: nothing of the first session
    // goes out afterwards. Signed in again, the list is the service's.
    void signingOutEndsTheFirstSession() {
        const std::optional<QString> firstToken = journey.storedSecret("auth_token");
        QVERIFY(firstToken);
        // A reopening whose refetches fail (the one at once and the one 2 s later): the retry comes
        // 5 s after the second. Both are in the log before its mark, with their counters, so what
        // the mark finds after it can only come from after the sign-out.
        journey.service().markLog();
        journey.service().failNext({.path = "/api/vendor/vendor-orders/", .status = 500, .count = 2});
        journey.service().control("realtime_close");
        QTRY_VERIFY_WITH_TIMEOUT(
            journey.service().requestsTo("/api/vendor/vendor-orders/").size() >= 2 &&
                journey.service().requestsTo("/api/vendor/vendor-orders/abstract/").size() >= 2,
            40000);
        QVERIFY(journey.click("sideBarItem4"));
        QVERIFY(journey.waitVisible("settingsSignOutTile"));
        journey.service().markLog();
        QVERIFY(journey.click("settingsSignOutTile"));
        QVERIFY(journey.waitVisible("FormAuth"));
        QTest::qWait(8000); // past the retry, and past a reconnect's back-off
        const QStringList after = sessionTraffic(journey.service().requests(), *firstToken);
        QVERIFY2(after.isEmpty(), qPrintable(after.join(", ")));

        journey.service().markLog();
        QVERIFY(journey.signIn(QStringLiteral("700000001"), QStringLiteral("123456")));
        QVERIFY(e2e::waitOrders(journey));
        QTRY_COMPARE_WITH_TIMEOUT(journey.messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        QJsonObject record;
        Expected expected;
        const bool settled = waitListTrue(&record, &expected, 20000);
        QVERIFY2(settled, qPrintable(mismatch(listedIds(), expected)));
        const QStringList second = sessionTraffic(journey.service().requests(), *firstToken);
        QVERIFY2(second.filter("first session").isEmpty(), qPrintable(second.join(", ")));
    }
};

QTEST_MAIN(TestE2eSoak)
#include "test_e2e_soak.moc"
