// The app's actions timed as the user waits for them: the app loaded from the bundle as the host
// loads it, in this process, against the stand-in service (its own process), each action timed on
// the wall clock from the input (a click, a scroll, the frame reaching the socket) to the last
// frame it causes. The goal is known by a frame that draws the awaited widget in the awaited state;
// the frames that follow it without a pause of kQuietMs belong to the same action.
//   bench_live_actions language COUNT ROUNDS   switch languages in the settings with COUNT listed
//   bench_live_actions menu FOODS               open the menu once (its first opening fetches it)
//   bench_live_actions new_order COUNT ROUNDS   a NEW_ORDER frame with COUNT listed
//   bench_live_actions paging PAGE_SIZE PAGES   scroll the list to its end, page after page
//   bench_live_actions bare_new_order COUNT ROUNDS   the floor: a bare fixed-row item view
// Each timed action prints "sample <what> <ms to the last frame> goal <ms to the goal's frame> frames
// <count>". The stand-in's fixture is $ORVANE_FAKE_FIXTURE.
#include "journey.h"
#include "order_rows.h"

#include "support/fake_service_process.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kQuietMs = 150;
constexpr int kGoalTimeoutMs = 20000;

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

quint16 peerPort(qintptr fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getpeername(int(fd), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

// Watches every event of the application: the frames drawn into one window (a frame ends on the
// loop turn after its paints) and, when asked, data arriving on a socket from a given port.
class ActionClock : public QObject {
public:
    explicit ActionClock(QWidget* window)
        : window_(window) {
        qApp->installEventFilter(this);
    }
    ~ActionClock() override { qApp->removeEventFilter(this); }

    // Starts one action: its goal is a frame that paints the widget named target (or the viewport
    // of the item view of that name) with goal() true.
    // With a port, the action starts when data from that port reaches a socket; else now.
    void begin(QString target, std::function<bool()> goal, quint16 fromPort = 0) {
        target_ = std::move(target);
        goal_ = std::move(goal);
        fromPort_ = fromPort;
        start_ = fromPort ? -1 : nowNs();
        goalAt_ = lastAt_ = -1;
        frames_ = 0;
        targetPainted_ = false;
        armed_ = true;
    }
    // Runs the loop until the goal's frame and the frames that follow it without a pause; the
    // milliseconds from the start to the last of them, or a negative number on a time-out.
    double finish() {
        QElapsedTimer waited;
        waited.start();
        // Waits for events rather than spinning: the tick only wakes the loop to look at the clock.
        QTimer tick;
        tick.start(2);
        while (waited.elapsed() < kGoalTimeoutMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (goalAt_ >= 0 && nowNs() - lastAt_ >= kQuietMs * 1000000LL)
                break;
        }
        armed_ = false;
        if (goalAt_ < 0 || start_ < 0)
            return -1;
        return double(lastAt_ - start_) / 1e6;
    }
    // Of the last action: the milliseconds to its goal's frame, and the frames drawn up to its end.
    double toGoal() const { return double(goalAt_ - start_) / 1e6; }
    int frames() const { return frames_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!armed_)
            return false;
        if (event->type() == QEvent::SockAct && start_ < 0) {
            auto* notifier = qobject_cast<QSocketNotifier*>(watched);
            if (notifier && notifier->type() == QSocketNotifier::Read &&
                peerPort(notifier->socket()) == fromPort_)
                start_ = nowNs();
        } else if (event->type() == QEvent::Paint && start_ >= 0) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_) {
                // The widget itself, or the viewport of the item view of that name.
                const QWidget* parent = widget->parentWidget();
                if (widget->objectName() == target_ || (parent && parent->objectName() == target_))
                    targetPainted_ = true;
                if (!stampQueued_) {
                    stampQueued_ = true;
                    QTimer::singleShot(0, this, [this] { frameDrawn(); });
                }
            }
        }
        return false;
    }

private:
    void frameDrawn() {
        stampQueued_ = false;
        if (!armed_)
            return;
        const long long at = nowNs();
        if (goalAt_ < 0 || at - lastAt_ < kQuietMs * 1000000LL)
            ++frames_;
        if (goalAt_ < 0 && targetPainted_ && goal_())
            goalAt_ = at;
        if (goalAt_ >= 0)
            lastAt_ = at;
        targetPainted_ = false;
    }

    QPointer<QWidget> window_;
    QString target_;
    std::function<bool()> goal_;
    quint16 fromPort_ = 0;
    bool armed_ = false;
    bool stampQueued_ = false;
    bool targetPainted_ = false;
    long long start_ = -1;
    long long goalAt_ = -1;
    long long lastAt_ = -1;
    int frames_ = 0;
};

int failures = 0;

// "sample <what> <ms to the last frame> goal <ms to the goal's frame> frames <count>"
void report(const char* what, double ms, const ActionClock& clock) {
    if (ms < 0) {
        std::fprintf(stderr, "bench_live_actions: %s never reached its goal\n", what);
        ++failures;
        return;
    }
    std::printf("sample %s %.2f goal %.2f frames %d\n", what, ms, clock.toGoal(), clock.frames());
    std::fflush(stdout);
}

int rowsOf(const QAbstractItemView* view) {
    return view && view->model() ? view->model()->rowCount() : -1;
}

bool startSignedIn(e2e::Journey& journey) {
    QString error;
    if (!journey.start({}, &error)) {
        std::fprintf(stderr, "bench_live_actions: %s\n", qPrintable(error));
        return false;
    }
    if (!e2e::waitOrders(journey, 30000)) {
        std::fprintf(stderr, "bench_live_actions: the order list never showed\n");
        return false;
    }
    return true;
}

// The settings' language drop-down: each round chooses another entry (the first two in turn),
// from the click on the entry until the rebuilt order list is painted with every order.
int languageSwitch(int listed, int rounds) {
    e2e::Journey journey;
    if (!startSignedIn(journey))
        return 1;
    ActionClock clock(journey.window());
    for (int round = 0; round < rounds; ++round) {
        QPointer<QAbstractItemView> before = e2e::orderList(journey);
        if (!journey.open(e2e::Journey::Section::settings) ||
            !journey.waitVisible(QStringLiteral("settingsLanguage"))) {
            std::fprintf(stderr, "bench_live_actions: no language drop-down in the settings\n");
            return 1;
        }
        auto* box = journey.visible<QComboBox>(QStringLiteral("settingsLanguage"));
        const int index = box->currentIndex() == 0 ? 1 : 0;
        e2e::Journey::click(box);
        QAbstractItemView* entries = box->view();
        if (!QTest::qWaitFor([entries] { return entries->isVisible(); }, 5000))
            return 1;
        const QModelIndex entry = entries->model()->index(index, box->modelColumn(), entries->rootIndex());
        entries->scrollTo(entry);
        const QPoint at = entries->visualRect(entry).center();
        QTest::mouseMove(entries->viewport(), at);
        QCoreApplication::processEvents();
        clock.begin(QStringLiteral("orderCardsViewport"), [&] {
            QAbstractItemView* list = e2e::orderList(journey);
            return list && (before.isNull() || list != before.data()) && rowsOf(list) == listed;
        });
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        report("language", clock.finish(), clock);
    }
    return 0;
}

// The first opening of the menu in a run, from the side-bar click until every food is listed and
// painted: it fetches and reads the foods.
int menuOpen(int foods) {
    e2e::Journey journey;
    if (!startSignedIn(journey))
        return 1;
    ActionClock clock(journey.window());
    QWidget* item = journey.reach(QStringLiteral("sideBarItem%1").arg(int(e2e::Journey::Section::menu)));
    if (!item) {
        std::fprintf(stderr, "bench_live_actions: no menu item in the side bar\n");
        return 1;
    }
    clock.begin(QStringLiteral("foodCards"), [&] {
        auto* grid = journey.visible<QAbstractItemView>(QStringLiteral("foodCards"));
        return rowsOf(grid) == foods;
    });
    e2e::Journey::click(item);
    report("menu", clock.finish(), clock);
    return 0;
}

// A NEW_ORDER frame pushed by the stand-in, from its arrival at the app's socket until its card and
// the dashboard counters are painted; the order is then cancelled again (not timed).
int newOrder(int listed, int rounds) {
    e2e::Journey journey;
    if (!startSignedIn(journey))
        return 1;
    // Subscribed once the channel is open: the stand-in sends only to subscribed channels.
    if (!QTest::qWaitFor([&] { return !journey.messages(QStringLiteral("SUBSCRIBE_VENDOR")).isEmpty(); },
                         15000)) {
        std::fprintf(stderr, "bench_live_actions: the app never subscribed\n");
        return 1;
    }
    const quint16 realtimePort = QUrl(journey.service().realtimeUrl(QString())).port();
    ActionClock clock(journey.window());
    for (int round = 0; round < rounds; ++round) {
        // The frame may come while the control call is still answered: the goal is the count.
        clock.begin(
            QStringLiteral("orderCardsViewport"),
            [&] { return rowsOf(e2e::orderList(journey)) == listed + 1; }, realtimePort);
        const QJsonObject sent = journey.service().control(QStringLiteral("realtime_demo_order"));
        const qint64 id = sent.value(QStringLiteral("order_id")).toInteger(-1);
        const double ms = clock.finish();
        const QList<qint64> ids = e2e::listedIds(journey);
        report("new_order", !ids.isEmpty() && ids.first() == id ? ms : -1, clock);
        journey.service().control(QStringLiteral("realtime_order_cancelled"), {{"order_id", id}});
        if (!QTest::qWaitFor([&] { return e2e::listedIds(journey).size() == listed; }, 10000))
            return 1;
        QTest::qWait(50);
    }
    return 0;
}

// Scrolling the order list to its end, from the scroll until the next page's cards are painted.
int paging(int pageSize, int pages) {
    e2e::Journey journey;
    if (!startSignedIn(journey))
        return 1;
    ActionClock clock(journey.window());
    for (int page = 2; page <= pages; ++page) {
        QAbstractItemView* list = e2e::orderList(journey);
        const int before = rowsOf(list);
        clock.begin(QStringLiteral("orderCardsViewport"),
                    [&] { return rowsOf(e2e::orderList(journey)) >= before + pageSize; });
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        const QByteArray what = "page" + QByteArray::number(page);
        report(what.constData(), clock.finish(), clock);
        QTest::qWait(50);
    }
    return 0;
}

// The floor of NEW_ORDER: a bare Qt list with fixed-height rows, the only thing in its window, over
// its own channel to the stand-in; a NEW_ORDER frame read, its customer's name inserted at the top.
int bareNewOrder(int listed, int rounds) {
    testsupport::FakeServiceProcess service;
    QString error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "bench_live_actions: %s\n", qPrintable(error));
        return 1;
    }
    const QJsonObject tokens = service.control(QStringLiteral("issue-tokens"));
    QStandardItemModel model;
    for (int i = 0; i < listed; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("Customer %1").arg(i)));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new QListView(&window);
    view->setUniformItemSizes(true);
    view->setModel(&model);
    view->viewport()->setObjectName(QStringLiteral("bareRows"));
    column->addWidget(view);
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    QWebSocket socket;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &model, [&model](const QString& text) {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        if (message.value(QStringLiteral("type")).toString() != QLatin1String("NEW_ORDER"))
            return;
        const QJsonObject order = message.value(QStringLiteral("data")).toObject();
        auto* row = new QStandardItem(order.value(QStringLiteral("customer_name")).toString());
        row->setData(order.value(QStringLiteral("id")).toInteger(), Qt::UserRole);
        model.insertRow(0, row);
    });
    socket.open(QUrl(service.realtimeUrl(tokens.value(QStringLiteral("access")).toString())));
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 15000))
        return 1;
    const QJsonObject subscribe{{QStringLiteral("type"), QStringLiteral("SUBSCRIBE_VENDOR")},
                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("vendorId"),
                                                                      tokens.value(QStringLiteral("id"))}}}};
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(subscribe).toJson(QJsonDocument::Compact)));
    QTest::qWait(200);
    const quint16 realtimePort = QUrl(service.realtimeUrl(QString())).port();
    ActionClock clock(&window);
    for (int round = 0; round < rounds; ++round) {
        clock.begin(
            QStringLiteral("bareRows"), [&] { return model.rowCount() == listed + 1; }, realtimePort);
        const qint64 id = service.control(QStringLiteral("realtime_demo_order"))
                              .value(QStringLiteral("order_id"))
                              .toInteger(-1);
        const double ms = clock.finish();
        report("bare_new_order", model.item(0)->data(Qt::UserRole).toLongLong() == id ? ms : -1, clock);
        model.removeRow(0);
        QTest::qWait(50);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    const int second = argc > 3 ? std::atoi(argv[3]) : 5;
    int code = 2;
    if (mode == QLatin1String("language"))
        code = languageSwitch(first, second);
    else if (mode == QLatin1String("menu"))
        code = menuOpen(first);
    else if (mode == QLatin1String("new_order"))
        code = newOrder(first, second);
    else if (mode == QLatin1String("paging"))
        code = paging(first, second);
    else if (mode == QLatin1String("bare_new_order"))
        code = bareNewOrder(first, second);
    else
        std::fprintf(stderr, "usage: bench_live_actions language|menu|new_order|paging|bare_new_order ...\n");
    return code != 0 ? code : failures > 0 ? 1 : 0;
}
