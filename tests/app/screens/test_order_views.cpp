#include "support/app_locales.h"
#include "support/fake_channels.h"
#include "support/fake_repo_order.h"
#include "support/sample_orders.h"
#include "support/screen_test.h"
#include "support/screenshot_rows.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/components/custom_row_icon.h>
#include <presentation/components/dashboard/dashboard_figures.h>
#include <presentation/components/dashboard/dashboard_order_status_card.h>
#include <presentation/components/dashboard/dashboard_revenue_card.h>
#include <presentation/components/order/order_card_delegate.h>
#include <presentation/components/order/order_list_model.h>
#include <presentation/components/order/order_pill.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/home/order_list_view.h>
#include <presentation/screens/home/screen_home.h>
#include <presentation/screens/order_dashboard/screen_order_dashboard.h>
#include <presentation/sections/order_header_section.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>
#include <presentation/utils/extensions/formatting.h>
#include <presentation/utils/responsive.h>

#include <kit/core/engine/app_lifecycle.h>
#include <kit/core/support/audio_player.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/date_range_picker.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

using namespace orvane;
using testsupport::clickThroughWindow;
using testsupport::FakeOrderChannel;
using testsupport::FakeRepoOrder;
using testsupport::sampleOrder;
using testsupport::samplePage;

namespace {

class RecordingNavigator : public kit::Navigator {
public:
    void go(const QString& location) override { calls << QStringLiteral("go ") + location; }
    void push(const QString& location) override { calls << QStringLiteral("push ") + location; }
    QStringList calls;
};

OrderDashboardStats stats(qint64 pending, qint64 preparing, qint64 carrying, qint64 delivered,
                          std::optional<double> sale = std::nullopt) {
    OrderDashboardStats s;
    s.name = QStringLiteral("Kabul Kabob House");
    s.pendingOrders = pending;
    s.preparingOrders = preparing;
    s.carryingOrders = carrying;
    s.deliveredOrders = delivered;
    s.totalSale = sale;
    return s;
}

nlohmann::json newOrderMessage(qint64 id) {
    nlohmann::json order = {
        {"id", id}, {"customer_name", "Nazanin"}, {"status", "waiting"}, {"total_price", 300.0}};
    nlohmann::json message = {{"type", "NEW_ORDER"}, {"data", order}};
    return message;
}

// Lets rebuilt views settle: replaced widgets go, added ones show and are laid out.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A resized list lays its rows out in a second pass.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// Scrolls the nearest scrolling strip or list around widget so that it can be tapped.
void reveal(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->ensureWidgetVisible(widget, 0, 0);
            break;
        }
        if (auto* list = qobject_cast<QAbstractScrollArea*>(w)) {
            const QRect place(widget->mapTo(list->viewport(), QPoint()), widget->size());
            QScrollBar* bar = list->verticalScrollBar();
            if (place.bottom() > list->viewport()->height())
                bar->setValue(bar->value() + place.bottom() - list->viewport()->height() + 1);
            else if (place.top() < 0)
                bar->setValue(bar->value() + place.top());
            break;
        }
    }
    QCoreApplication::processEvents();
}

// A point of the list's viewport near its middle that lies on a card (not in a gap).
QPoint onACard(const OrderListView* list) {
    QPoint point = list->viewport()->rect().center();
    while (!list->indexAt(point).isValid() && point.y() < list->viewport()->height())
        point.ry() += 4;
    return point;
}

// A shown window that provides a real order state holder over a fake repository, and a navigator
// that records where the views asked to go.
struct Harness {
    testsupport::FakeChannels plugins; // the new-order sound
    FakeRepoOrder repo;
    FakeOrderChannel* channel = nullptr;
    RecordingNavigator* navigator = nullptr;
    QWidget window;

    explicit Harness(QSize size = {700, 900}) {
        plugins.answer(kit::AudioPlayer::kChannel, QStringLiteral("play"), {});
        repo.pages.fallback.value = samplePage(1, 3);
        repo.counters.fallback.value = stats(3, 1, 2, 5, 4200);
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            auto fake = std::make_unique<FakeOrderChannel>();
            channel = fake.get();
            return std::make_unique<OrderCubit>(repo, std::move(fake));
        });
        kit::provide<kit::Navigator>(&window, [this](QWidget*) {
            auto recording = std::make_unique<RecordingNavigator>();
            navigator = recording.get();
            return recording;
        });
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(size);
    }
    OrderCubit& cubit() { return kit::lookup<OrderCubit>(&window); }
    QStringList navigations() {
        kit::Navigator::of(&window);
        return navigator->calls;
    }
    template <typename Screen> Screen* open() {
        auto* screen = new Screen(&window);
        window.layout()->addWidget(screen);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        QCoreApplication::processEvents();
        return screen;
    }
};

using Part = OrderListView::Part;

// A card alone in a list in a window of the given width.
struct CardWindow {
    QWidget window;
    OrderListView* view;
    OrderListModel model;
    int taps = 0, accepts = 0, rejects = 0;
    CardWindow(const Order& order, int width, bool processing = false) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view = new OrderListView(&window));
        view->setOrders(&model);
        kit::SharedList<Order> orders;
        orders.append(order);
        model.sync(orders, processing ? QSet<qint64>{order.id} : QSet<qint64>{});
        QObject::connect(view, &OrderListView::opened, [this](qint64) { ++taps; });
        QObject::connect(view, &OrderListView::decided,
                         [this](qint64, bool accepted) { ++(accepted ? accepts : rejects); });
        window.resize(width, 400);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        QCoreApplication::processEvents();
        view->setNarrow(Responsive::isMobile(view));
    }
    QVariant role(int role) const { return model.index(0).data(role); }
    QRect part(Part p) const { return view->partRect(0, p); }
    OrderCardDelegate::Geometry geometry() const {
        OrderCardDelegate::Card card{&model.orderAt(0), part(Part::card).width(), view->isNarrow(),
                                     model.isProcessing(0), view->layoutDirection()};
        return OrderCardDelegate::layOut(card, view->font());
    }
    void tap(Part p, QPoint at = QPoint(-1, -1)) {
        const QRect rect = part(p);
        testsupport::clickThroughWindow(view->viewport(), at.x() < 0 ? rect.center() : rect.topLeft() + at);
    }
};

// A page of many orders of several heights in a wide window, handed straight to the list's model:
// every 50th order holds many long items that wrap over several lines, so that guessing its height
// by the cards measured before it comes out wrong.
struct LongList {
    QWidget window;
    OrderListView* view;
    OrderListModel model;
    QList<qint64> accepted;
    std::chrono::milliseconds now{100000}; // the view's clock
    explicit LongList(int count) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view = new OrderListView(&window));
        // Its width stays the same when the page comes: a scroll bar that appeared would measure
        // the cards anew at the narrower width.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setOrders(&model);
        view->setClock([this] { return now; });
        QObject::connect(view, &OrderListView::decided, [this](qint64 id, bool accept) {
            if (accept)
                accepted << id;
        });
        window.resize(1280, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not exposed");
        QCoreApplication::processEvents();
        kit::SharedList<Order> orders;
        for (int id = 1; id <= count; ++id) {
            Order order = sampleOrder(id);
            if (id % 50 == 0) {
                order.items.clear();
                for (int line = 0; line < 8; ++line) {
                    OrderItem item;
                    item.foodName =
                        QStringLiteral("Qabuli palaw with lamb, carrots and raisins %1").arg(line);
                    item.quantity = 2;
                    order.items.append(item);
                }
            }
            orders.append(order);
        }
        model.sync(orders, {});
    }
    QRect rect(int row) const { return view->visualRect(model.index(row)); }
    // The row's height as the card lays itself out.
    int measured(int row) const {
        const OrderCardDelegate::Card card{&model.orderAt(row), view->viewport()->width() - 24, false, false,
                                           view->layoutDirection()};
        return OrderCardDelegate::layOut(card, view->font()).height;
    }
    // The rows whose cards show in the view.
    QList<int> shown() const {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            if (rect(row).intersects(view->viewport()->rect()))
                rows << row;
        return rows;
    }
};

// The listed orders' ids, top first, as the list's model holds them.
QList<qint64> listedIds(const ScreenHome* home) {
    QList<qint64> ids;
    for (int row = 0; row < home->orders()->rowCount(); ++row)
        ids << home->orders()->index(row).data(OrderListModel::OrderIdRole).toLongLong();
    return ids;
}

int listed(const ScreenHome* home) {
    return home->orders()->rowCount();
}

// A tap through the window on a part of a listed card.
void tapCard(ScreenHome* home, int row, Part part, QPoint at = QPoint(-1, -1)) {
    const QRect rect = home->list()->partRect(row, part);
    QVERIFY(!rect.isNull());
    clickThroughWindow(home->list()->viewport(), at.x() < 0 ? rect.center() : rect.topLeft() + at);
}

// Follows a model through its signals as a view does: the order ids it has been told, checked
// against the model at every signal, and the changes in words ("remove 0-1", "insert 2",
// "change 3"; "move" and "reset" are never expected).
class SignalRecorder {
public:
    explicit SignalRecorder(const OrderListModel& model)
        : model_(model)
        , told_(idsOf(model)) {
        QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &context_,
                         [this](const QModelIndex&, int, int) { check(QStringLiteral("before a removal")); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             told_.remove(first, last - first + 1);
                             note(QStringLiteral("remove"), first, last);
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsAboutToBeInserted, &context_,
            [this](const QModelIndex&, int, int) { check(QStringLiteral("before an insertion")); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 told_.insert(row, model_.orderAt(row).id);
                             note(QStringLiteral("insert"), first, last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             note(QStringLiteral("change"), first.row(), last.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context_,
                         [this] { log << QStringLiteral("move"); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context_,
                         [this] { log << QStringLiteral("reset"); });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &context_,
                         [this] { log << QStringLiteral("layout"); });
    }
    static QList<qint64> idsOf(const OrderListModel& model) {
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids << model.index(row).data(OrderListModel::OrderIdRole).toLongLong();
        return ids;
    }

    QStringList log;
    QStringList faults; // where what the model showed differed from what it had told

private:
    void check(const QString& when) {
        const QList<qint64> shown = idsOf(model_);
        // Not QList's ==: it hands two empty lists' data to memcmp, one of them null.
        if (!std::equal(shown.begin(), shown.end(), told_.begin(), told_.end()))
            faults << when + QStringLiteral(" (") + log.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    void note(const QString& what, int first, int last) {
        log << what + QStringLiteral(" ") + QString::number(first) +
                   (last > first ? QStringLiteral("-") + QString::number(last) : QString());
        check(QStringLiteral("after ") + log.last());
    }

    const OrderListModel& model_;
    QList<qint64> told_;
    QObject context_;
};

bool sameOrderShown(const Order& a, const Order& b) {
    return a.id == b.id && a.customerName == b.customerName;
}

// Orders written as ids in a line, "3*" for order 3 with its content changed.
kit::SharedList<Order> ordersOf(const QString& line) {
    kit::SharedList<Order> orders;
    for (QString word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool changed = word.endsWith(QLatin1Char('*'));
        if (changed)
            word.chop(1);
        Order order = sampleOrder(word.toLongLong());
        if (changed)
            order.customerName += QStringLiteral(" (changed)");
        orders.append(order);
    }
    return orders;
}

} // namespace

class TestOrderViews : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() {
        testsupport::useBundleTranslations(testsupport::kEnUs);
        QVERIFY(useAppFonts() > 0);
    }
    void init() { useLanguage(testsupport::kEnUs); }

    // --- order card ---

    void cardControlsPerStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("processing");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("controls"); // "round", "labelled", "spinner" or "none"
        QTest::addColumn<bool>("date");
        for (int width : {599, 600}) {
            const QByteArray w = QByteArray::number(width);
            QTest::newRow("waiting " + w)
                << "waiting" << false << width << (width < 600 ? "round" : "labelled") << false;
            QTest::newRow("waiting deciding " + w) << "waiting" << true << width << "spinner" << false;
            QTest::newRow("preparing deciding " + w) << "preparing" << true << width << "spinner" << true;
            for (const char* s : {"preparing", "delivered", "carrying", "cancelled"})
                QTest::newRow(QByteArray(s) + ' ' + w) << s << false << width << "none" << true;
        }
    }
    void cardControlsPerStatus() {
        QFETCH(QString, status);
        QFETCH(bool, processing);
        QFETCH(int, width);
        QFETCH(QString, controls);
        QFETCH(bool, date);
        const Order order = sampleOrder(12, OrderStatusEx::fromString(status));
        CardWindow w(order, width, processing);
        const bool decision = controls == u"round" || controls == u"labelled";
        QCOMPARE(!w.part(Part::reject).isNull(), decision);
        QCOMPARE(!w.part(Part::accept).isNull(), decision);
        QCOMPARE(w.role(OrderListModel::DecidableRole).toBool(), decision);
        QCOMPARE(!w.geometry().spinner.isNull(), controls == u"spinner");
        QCOMPARE(w.role(OrderListModel::ProcessingRole).toBool(), controls == u"spinner");
        QCOMPARE(!w.geometry().date.isNull(), date);
        QCOMPARE(w.role(OrderListModel::CreatedAtTextRole).toString(),
                 date ? Formatting::toReadableString2(*order.createdAt) : QString());
        QCOMPARE(w.role(OrderListModel::CustomerNameRole).toString(), order.customerName);
        QCOMPARE(w.role(OrderListModel::StatusTextRole).toString(),
                 OrderStatusEx::toLongString(order.status));
        if (!decision)
            return;
        const QRect reject = w.part(Part::reject);
        const QRect accept = w.part(Part::accept);
        if (controls == u"round") {
            QCOMPARE(reject.size(), QSize(36, 36));
            QCOMPARE(accept.size(), QSize(36, 36));
        } else {
            // Buttons as wide as their fixed English labels.
            QFont bold = w.view->font();
            bold.setPixelSize(12);
            bold.setWeight(QFont::Bold);
            const QFontMetrics metrics(bold);
            QCOMPARE(reject.size(), QSize(metrics.horizontalAdvance(QStringLiteral("Cancel")) + 24, 28));
            QCOMPARE(accept.size(), QSize(metrics.horizontalAdvance(QStringLiteral("Accept")) + 24, 28));
        }
        // Reject comes first in the reading direction.
        QVERIFY(reject.x() < accept.x());
        w.tap(Part::reject);
        w.tap(Part::accept);
        QCOMPARE(w.rejects, 1);
        QCOMPARE(w.accepts, 1);
        QCOMPARE(w.taps, 0); // the controls' taps are theirs alone
        w.tap(Part::card, QPoint(w.part(Part::card).width() / 2, 6));
        QCOMPARE(w.taps, 1);
    }

    // Right to left, the card reads from the right: the avatar at the right, reject right of accept.
    void cardReadsRightToLeft() {
        CardWindow w(sampleOrder(4), 800);
        w.window.setLayoutDirection(Qt::RightToLeft);
        QCoreApplication::processEvents();
        const OrderCardDelegate::Geometry g = w.geometry();
        QVERIFY(g.avatar.x() > g.name.x());
        QVERIFY(g.arrow.x() < g.accept.x());
        QVERIFY(w.part(Part::reject).x() > w.part(Part::accept).x());
        w.tap(Part::accept);
        QCOMPARE(w.accepts, 1);
        QCOMPARE(w.rejects, 0);
    }

    // A change of the cards' looks (here the Persian font, then the reading direction, as a language
    // switch sends them) is measured at the first need: the geometry asked for at once is the new
    // one, and painting and hit-testing agree with it.
    void aLookChangeIsMeasuredAtTheFirstNeed() {
        CardWindow w(sampleOrder(4), 800);
        const int before = w.part(Part::card).height();
        QFont persian = w.view->font(); // taller lines than the Latin one
        persian.setFamily(QString::fromLatin1(kAppFontFamily));
        w.view->setFont(persian);
        w.view->setLayoutDirection(Qt::RightToLeft);
        const QRect card = w.part(Part::card); // no event has run since
        QVERIFY(card.height() > before);
        QCOMPARE(card.height(), w.geometry().height);
        QCOMPARE(w.part(Part::accept), w.geometry().accept.translated(card.topLeft()));
        QCoreApplication::processEvents();
        QCOMPARE(w.part(Part::card), card);
        w.tap(Part::accept);
        QCOMPARE(w.accepts, 1);
    }

    void cardFollowsTheWindowWidth() {
        Harness h({600, 700});
        h.repo.pages.fallback.value = samplePage(3, 1);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 1);
        QCOMPARE(home->list()->partRect(0, Part::accept).height(), 28);
        h.window.resize(599, 700);
        QTRY_VERIFY(home->list()->isNarrow());
        QCOMPARE(home->list()->partRect(0, Part::accept).size(), QSize(36, 36));
    }

    void cardBannerPreviewAndInitials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lottery");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("initials");
        QTest::newRow("empty name") << "" << false << 0 << "?";
        QTest::newRow("blank name") << "   " << false << 1 << "?";
        QTest::newRow("one word") << "ahmad" << true << 2 << "A";
        QTest::newRow("three words") << "sarah jane smith" << false << 1 << "SJ";
        QTest::newRow("several blanks") << "ali    reza" << true << 0 << "AR";
        QTest::newRow("dari") << QStringLiteral("احمد ولی") << false << 3 << QStringLiteral("او");
    }
    void cardBannerPreviewAndInitials() {
        QFETCH(QString, name);
        QFETCH(bool, lottery);
        QFETCH(int, lines);
        QFETCH(QString, initials);
        Order order = sampleOrder(5);
        order.customerName = name;
        order.orderType = lottery ? OrderType::diridPayment : OrderType::idle;
        order.items.resize(lines);
        for (int i = 0; i < lines; ++i)
            order.items[i] = OrderItem{{}, QStringLiteral("Mantu"), i + 1, 100, 100.0 * (i + 1)};
        CardWindow w(order, 800);
        QCOMPARE(!w.geometry().banner.isNull(), lottery);
        QCOMPARE(w.role(OrderListModel::LotteryRole).toBool(), lottery);
        QStringList expected;
        for (int i = 0; i < lines; ++i)
            expected << QStringLiteral("Mantu \u00D7%1").arg(i + 1);
        QCOMPARE(w.role(OrderListModel::ItemsRole).toStringList(), expected);
        QCOMPARE(w.geometry().items.size(), lines);
        QCOMPARE(w.role(OrderListModel::InitialsRole).toString(), initials);
    }

    // --- order list ---

    void widthThresholds_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("roundControls");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<bool>("miniDashboard");
        QTest::newRow("599") << 599 << true << "push" << true;
        QTest::newRow("600") << 600 << false << "push" << true;
        QTest::newRow("799") << 799 << false << "push" << true;
        QTest::newRow("800") << 800 << false << "go" << true;
        QTest::newRow("949") << 949 << false << "go" << true;
        QTest::newRow("950") << 950 << false << "go" << false;
    }
    void widthThresholds() {
        QFETCH(int, width);
        QFETCH(bool, roundControls);
        QFETCH(QString, tap);
        QFETCH(bool, miniDashboard);
        Harness h({width, 900});
        h.repo.pages.fallback.value = samplePage(7, 1);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 1);
        QTRY_COMPARE(home->list()->isNarrow(), roundControls);
        QCOMPARE(home->findChild<QWidget*>(QStringLiteral("miniDashboard"))->isVisible(), miniDashboard);
        tapCard(home, 0, Part::card, QPoint(home->list()->partRect(0, Part::card).width() / 2, 6));
        QCOMPARE(h.navigations(), QStringList{tap + QStringLiteral(" /order/7")});
    }

    void badgeOnlyOnWaitingChip_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("arrivals");
        QTest::newRow("none, waiting tab") << "waiting" << 0;
        QTest::newRow("one, waiting tab") << "waiting" << 1;
        QTest::newRow("three, waiting tab") << "waiting" << 3;
        QTest::newRow("none, preparing tab") << "preparing" << 0;
        QTest::newRow("three, preparing tab") << "preparing" << 3;
    }
    void badgeOnlyOnWaitingChip() {
        QFETCH(QString, tab);
        QFETCH(int, arrivals);
        Harness h;
        auto* home = h.open<ScreenHome>();
        h.cubit().setOrderStatus(OrderStatusEx::fromString(tab));
        QTRY_COMPARE(h.cubit().state().status, OrderStatusRequest::loaded);
        for (int i = 0; i < arrivals; ++i)
            h.channel->deliver(newOrderMessage(500 + i));
        QCOMPARE(h.cubit().state().newOrderCount, arrivals);
        settle();
        for (OrderStatus status : OrderStatusEx::kAll) {
            QLabel* badge = home->header()->badge(status);
            const bool expected = status == OrderStatus::wait && arrivals > 0;
            QCOMPARE(badge->isVisible(), expected);
            if (expected)
                QCOMPARE(badge->text(), QString::number(arrivals));
            QCOMPARE(home->header()->statusChip(status)->isSelected(),
                     OrderStatusEx::wireName(status) == tab);
        }
        auto* pending = home->findChild<DashboardOrderStatusCard*>(QStringLiteral("pendingCard"));
        QVERIFY(pending);
        QCOMPARE(pending->badgeText(), arrivals > 0 ? QString::number(arrivals) : QString());
        for (const char* other : {"preparingCard", "carryingCard", "deliveredCard"})
            QCOMPARE(home->findChild<DashboardOrderStatusCard*>(QLatin1String(other))->badgeText(),
                     QString());
    }

    void homeDashboardTakesANewReportInPlace() {
        Harness h;
        auto* home = h.open<ScreenHome>();
        h.cubit().fetchOrderDailyReport();
        const auto card = [&](const char* name) {
            return home->findChild<DashboardOrderStatusCard*>(QLatin1String(name));
        };
        QTRY_COMPARE(card("deliveredCard")->countText(), QStringLiteral("5"));
        settle();
        auto* pending = card("pendingCard");
        auto* revenue = home->findChild<DashboardRevenueCard*>();
        QCOMPARE(revenue->amountText(), Formatting::toAfghaniString(4200.0));
        h.repo.counters.fallback.value = stats(7, 0, 4, 9, 900);
        h.cubit().fetchOrderDailyReport();
        QTRY_COMPARE(card("deliveredCard")->countText(), QStringLiteral("9"));
        settle();
        // The same cards, with the new day's figures.
        QCOMPARE(card("pendingCard"), pending);
        QCOMPARE(home->findChild<DashboardRevenueCard*>(), revenue);
        QCOMPARE(home->findChildren<DashboardRevenueCard*>().size(), 1);
        QCOMPARE(home->findChildren<DashboardOrderStatusCard*>().size(), 4);
        QCOMPARE(pending->countText(), QStringLiteral("7"));
        QCOMPARE(card("preparingCard")->countText(), QStringLiteral("0"));
        QCOMPARE(card("carryingCard")->countText(), QStringLiteral("4"));
        QCOMPARE(revenue->amountText(), Formatting::toAfghaniString(900.0));
        QCOMPARE(pending->badgeText(), QString());
        h.channel->deliver(newOrderMessage(501));
        QTRY_COMPARE(pending->badgeText(), QStringLiteral("1"));
        QVERIFY(!pending->findChild<QWidget*>(QStringLiteral("countDot"))->isVisibleTo(pending));
    }

    void dateChipClearsARangeWithoutThePicker() {
        Harness h;
        auto* home = h.open<ScreenHome>();
        const QDateTime from(QDate(2025, 5, 1), QTime(0, 0));
        const QDateTime to(QDate(2025, 5, 31), QTime(0, 0));
        h.cubit().setDateFilter(from, to);
        CustomRowIcon* chip = home->header()->dateChip();
        QVERIFY(chip->isSelected());
        QCOMPARE(chip->text(), Formatting::toReadableString2(from) + QStringLiteral(" - ") +
                                   Formatting::toReadableString2(to));
        QCOMPARE(h.repo.listCalls.last().start, std::optional<QDateTime>(from));
        const qsizetype calls = h.repo.listCalls.size();
        reveal(chip);
        clickThroughWindow(chip);
        QVERIFY(!kit::ModalOverlay::topmostOver(&h.window));
        QVERIFY(!h.cubit().state().from && !h.cubit().state().to);
        QCOMPARE(h.repo.listCalls.size(), calls + 1);
        QCOMPARE(h.repo.listCalls.last().start, std::nullopt);
        QVERIFY(!chip->isSelected());
        QCOMPARE(chip->text(), AppStrings::selectDateRange());
    }

    void dateChipOpensThePickerWithoutARange() {
        Harness h;
        auto* home = h.open<ScreenHome>();
        const qsizetype calls = h.repo.listCalls.size();
        reveal(home->header()->dateChip());
        clickThroughWindow(home->header()->dateChip());
        kit::DateRangePicker* picker = nullptr;
        QTRY_VERIFY((picker = h.window.findChild<kit::DateRangePicker*>()));
        const QDate today = QDate::currentDate();
        QCOMPARE(picker->options().initialRange, (kit::DateRange{today, today.addDays(30)}));
        QCOMPARE(picker->options().firstDate, QDate(2020, 1, 1));
        QCOMPARE(picker->options().lastDate, today.addDays(30));
        clickThroughWindow(picker->cancelButton()); // dismissed: nothing changes
        QTRY_VERIFY(!kit::ModalOverlay::topmostOver(&h.window));
        QCOMPARE(h.repo.listCalls.size(), calls);
        QVERIFY(!h.cubit().state().from);

        clickThroughWindow(home->header()->dateChip());
        QTRY_VERIFY((picker = h.window.findChild<kit::DateRangePicker*>()));
        picker->pick(QDate(2025, 5, 10));
        picker->pick(QDate(2025, 5, 3)); // before the start: a new start
        picker->pick(QDate(2025, 5, 12));
        clickThroughWindow(picker->confirmButton());
        QTRY_COMPARE(h.cubit().state().from, std::optional<QDateTime>(QDate(2025, 5, 3).startOfDay()));
        QCOMPARE(h.cubit().state().to, std::optional<QDateTime>(QDate(2025, 5, 12).startOfDay()));
        QCOMPARE(h.repo.listCalls.size(), calls + 1);
    }

    void pagingNearTheEnd_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("requested");
        QTest::newRow("at the end") << 0 << true;
        QTest::newRow("200 from the end") << 200 << true;
        QTest::newRow("201 from the end") << 201 << false;
    }
    void pagingNearTheEnd() {
        QFETCH(int, distance);
        QFETCH(bool, requested);
        Harness h({700, 600});
        const QString next = QStringLiteral("http://127.0.0.1/api/vendor/vendor-orders/?page=2");
        h.repo.pages.fallback.value = samplePage(1, 20, next);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 20);
        QScrollBar* bar = home->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        const qsizetype calls = h.repo.listCalls.size();
        bar->setValue(bar->maximum() - distance);
        QCOMPARE(h.repo.listCalls.size(), calls + (requested ? 1 : 0));
        if (requested)
            QCOMPARE(h.repo.listCalls.last().nextPageUrl, std::optional<QString>(next));
    }

    void noPagingWhileTheFirstPageLoads() {
        Harness h({700, 600});
        const QString next = QStringLiteral("http://127.0.0.1/page2");
        h.repo.pages.fallback.value = samplePage(1, 20, next);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 20);
        QScrollBar* bar = home->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        auto gate = h.repo.pages.answerLater(samplePage(1, 20, next));
        h.cubit().fetchOrders();
        QCOMPARE(h.cubit().state().status, OrderStatusRequest::loading);
        const qsizetype calls = h.repo.listCalls.size();
        bar->setValue(bar->maximum());
        bar->setValue(bar->maximum() - 50);
        QCOMPARE(h.repo.listCalls.size(), calls);
        gate->open();
        QTRY_COMPARE(h.cubit().state().status, OrderStatusRequest::loaded);
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QCOMPARE(h.repo.listCalls.size(), calls + 1);
        QCOMPARE(h.repo.listCalls.last().nextPageUrl, std::optional<QString>(next));
    }

    void footerRows() {
        Harness h({700, 600});
        const QString next = QStringLiteral("http://127.0.0.1/page2");
        // Each page carries the tab's count, as the service's do.
        auto first = samplePage(1, 20, next);
        auto last = samplePage(21, 5);
        first.count = last.count = 25;
        h.repo.pages.answer(first);
        h.repo.pages.fail(AppStrings::errorOrderFetchFailed());
        h.repo.pages.answer(last);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 20);
        QScrollBar* bar = home->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 1000);
        bar->setValue(bar->maximum());
        QCOMPARE(h.cubit().state().status, OrderStatusRequest::errorLoadMore);
        settle();
        auto* error = home->findChild<QWidget*>(QStringLiteral("loadMoreError"));
        QVERIFY(error && error->isVisible());
        QVERIFY(error->findChild<QLabel*>() != nullptr);
        auto* retry = error->findChild<QAbstractButton*>(QStringLiteral("actionPill"));
        reveal(retry);
        clickThroughWindow(retry);
        QTRY_COMPARE(listed(home), 25);
        QCOMPARE(h.repo.listCalls.last().nextPageUrl, std::optional<QString>(next));
        QTRY_VERIFY(bar->value() < bar->maximum());
        bar->setValue(bar->maximum()); // no next page left
        QCOMPARE(h.cubit().state().status, OrderStatusRequest::noMoreData);
        QLabel* noMore = nullptr;
        QTRY_VERIFY((noMore = home->findChild<QLabel*>(QStringLiteral("noMoreOrders"))) &&
                    noMore->isVisible());
        QCOMPARE(noMore->text(), AppStrings::noMoreOrders());
        QCOMPARE(noMore->text(), QStringLiteral("No more orders"));
    }

    void decisionsGoThroughTheStateHolder_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accept") << true;
        QTest::newRow("reject") << false;
    }
    void decisionsGoThroughTheStateHolder() {
        QFETCH(bool, accept);
        Harness h({1280, 800});
        h.repo.pages.fallback.value = samplePage(7, 2);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 2);
        auto gate = h.repo.estimates.answerLater(OrderCalculation{35, 50.0, 20, 620, 670, 7, 35});
        const QRect control = home->list()->partRect(0, accept ? Part::accept : Part::reject);
        tapCard(home, 0, accept ? Part::accept : Part::reject);
        QCOMPARE(h.repo.estimateCalls, (QList<std::pair<qint64, bool>>{{7, accept}}));
        // While the decision runs the card shows its spinner and offers no second one.
        QVERIFY(home->orders()->index(0).data(OrderListModel::ProcessingRole).toBool());
        QVERIFY(home->list()->partRect(0, Part::accept).isNull());
        QVERIFY(home->list()->partRect(0, Part::reject).isNull());
        QCOMPARE(home->list()->partAt(control.center()), Part::card);
        QVERIFY(!home->list()->partRect(1, Part::accept).isNull());
        gate->open();
        QTRY_COMPARE(listed(home), 1);
        QCOMPARE(listedIds(home), QList<qint64>{8});
        QCOMPARE(h.channel->sent.size(), size_t(2));
        QCOMPARE(QString::fromStdString(h.channel->sent[1]["type"].get<std::string>()),
                 accept ? QStringLiteral("VENDOR_ACCEPTED") : QStringLiteral("VENDOR_REJECTED"));
    }

    // The model tells the rows by order id: an order that takes another's row is a removal and an
    // insertion, an order that moved leaves its row and comes in at its new one, and only an order
    // that keeps its id and changes is a changed row. Between the steps the rows read as told.
    void syncTellsRowsByOrderId_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("told");
        const auto add = [](const char* name, const char* before, const char* after,
                            const QStringList& told) {
            QTest::newRow(name) << QString::fromLatin1(before) << QString::fromLatin1(after) << told;
        };
        add("swapped in place", "1 2 3 4 5 6", "1 9 3 4 5 6", {"remove 1", "insert 1"});
        add("moved up by a refetch", "1 2 3 4 5 6", "2 3 4 5 6 7", {"remove 0", "insert 5"});
        add("inserted above", "1 2 3", "8 9 1 2 3", {"insert 0-1"});
        add("removed", "1 2 3 4", "1 3 4", {"remove 1"});
        add("removed below, inserted above", "1 2 3 4 5", "9 1 2 4 5", {"remove 2", "insert 0"});
        add("moved down", "1 2 3 4", "1 3 4 2", {"remove 1", "insert 3"});
        add("moved to the top", "1 2 3 4", "4 1 2 3", {"remove 3", "insert 0"});
        add("content changed", "1 2 3", "1 2* 3", {"change 1"});
        add("changed beside a swap", "1 2 3 4", "1* 9 3* 4",
            {"remove 1", "insert 1", "change 0", "change 2"});
        add("changed among a refetch's rows", "1 2 3 4 5", "2 3* 4 5 6",
            {"remove 0", "insert 4", "change 1"});
        add("moved and changed", "1 2 3", "2 3 1*", {"remove 0", "insert 2"});
        add("all replaced", "1 2 3", "7 8 9", {"remove 0-2", "insert 0-2"});
        add("a page appended", "1 2", "1 2 3 4", {"insert 2-3"});
        add("emptied", "1 2", "", {"remove 0-1"});
        add("unchanged", "1 2 3", "1 2 3", {});
    }
    void syncTellsRowsByOrderId() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, told);
        OrderListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.sync(ordersOf(before), {});
        SignalRecorder recorder(model);
        const kit::SharedList<Order> wanted = ordersOf(after);
        model.sync(wanted, {});
        QCOMPARE(recorder.log, told);
        QVERIFY2(recorder.faults.isEmpty(), qPrintable(recorder.faults.join(QStringLiteral("; "))));
        QCOMPARE(model.rowCount(), int(wanted.size()));
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.orderAt(row).id, wanted[row].id);
            QCOMPARE(model.index(row).data(OrderListModel::CustomerNameRole).toString(),
                     wanted[row].customerName);
        }
    }

    // Any list after any other, duplicates of an id included (from a fixed seed): the rows read as
    // told at every step, and end as the new list.
    void syncFollowsAnyChange() {
        QRandomGenerator random(48);
        OrderListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int round = 0; round < 300; ++round) {
            QStringList words;
            const int length = int(random.bounded(10));
            for (int i = 0; i < length; ++i)
                words << QString::number(random.bounded(1, 13)) + (random.bounded(4) == 0 ? "*" : "");
            const QString line = words.join(QLatin1Char(' '));
            const kit::SharedList<Order> wanted = ordersOf(line);
            SignalRecorder recorder(model);
            model.sync(wanted, {});
            QVERIFY2(recorder.faults.isEmpty(), qPrintable(line + ": " + recorder.faults.join("; ")));
            QVERIFY2(!recorder.log.contains(QStringLiteral("reset")), qPrintable(line));
            QCOMPARE(model.rowCount(), int(wanted.size()));
            for (int row = 0; row < model.rowCount(); ++row)
                QVERIFY2(sameOrderShown(model.orderAt(row), wanted[row]), qPrintable(line));
        }
    }

    // The holder's own changes to a long list (a new order on top, one leaving from the middle, a
    // refetch that moves the rest up) share most of its chunks: each is still told as its rows.
    void syncTellsALongListsChangesAsTheirRows() {
        kit::SharedList<Order> orders;
        for (qint64 id = 1; id <= 300; ++id)
            orders.append(sampleOrder(id));
        OrderListModel model;
        model.sync(orders, {});
        SignalRecorder recorder(model);
        orders.prepend(sampleOrder(900));
        model.sync(orders, {});
        orders.removeIf([](const Order& order) { return order.id == 150; });
        model.sync(orders, {});
        kit::SharedList<Order> movedUp;
        for (qsizetype i = 1; i < orders.size(); ++i)
            movedUp.append(orders[i]);
        movedUp.append(sampleOrder(301));
        model.sync(movedUp, {});
        QCOMPARE(recorder.log, (QStringList{"insert 0", "remove 150", "remove 0", "insert 299"}));
        QVERIFY2(recorder.faults.isEmpty(), qPrintable(recorder.faults.join(QStringLiteral("; "))));
    }

    // A new order goes first; scrolled away from the top, the cards in view stay where they are
    // and the offset grows by the new card. At the top the list stays at its top and the new card
    // pushes the others down, wherever the pointer rests.
    void aNewOrderKeepsTheCardsInView_data() {
        QTest::addColumn<int>("scrolled");
        QTest::addColumn<bool>("pointerOver");
        QTest::addColumn<bool>("still");
        QTest::newRow("scrolled away") << 400 << false << true;
        QTest::newRow("pointer over, at the top") << 0 << true << false;
        QTest::newRow("scrolled, pointer over") << 250 << true << true;
        QTest::newRow("at the top, pointer away") << 0 << false << false;
    }
    void aNewOrderKeepsTheCardsInView() {
        QFETCH(int, scrolled);
        QFETCH(bool, pointerOver);
        QFETCH(bool, still);
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(1, 12);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 12);
        OrderListView* list = home->list();
        QScrollBar* bar = list->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > scrolled + 100);
        bar->setValue(scrolled);
        const QPoint middle = onACard(list);
        // Away: outside the window.
        QTest::mouseMove(list->viewport(), middle);
        if (!pointerOver) // away, over the status chips
            QTest::mouseMove(home->header(), QPoint(5, 5));
        QTRY_COMPARE(list->viewport()->underMouse(), pointerOver);
        const int row = list->indexAt(middle).row();
        QVERIFY(row >= 0);
        const qint64 id = listedIds(home)[row];
        const QRect before = list->visualRect(home->orders()->index(row));
        h.channel->deliver(newOrderMessage(900));
        QCOMPARE(listedIds(home).first(), 900);
        QCOMPARE(listedIds(home)[row + 1], id);
        const QRect after = list->visualRect(home->orders()->index(row + 1));
        const int added = list->visualRect(home->orders()->index(0)).height() + 12;
        if (still) {
            QCOMPARE(after, before);
            QCOMPARE(bar->value(), scrolled + added);
            QCOMPARE(list->indexAt(middle).row(), row + 1);
        } else {
            QCOMPARE(after, before.translated(0, added));
            QCOMPARE(bar->value(), 0);
        }
        // An order that leaves from above the view takes its height back with it.
        if (still && scrolled > 0) {
            const QRect shown = list->visualRect(home->orders()->index(row + 1));
            nlohmann::json cancelled = {{"type", "ORDER_CANCELLED"},
                                        {"data", {{"orderId", 900}, {"orderStatus", "cancelled"}}}};
            h.channel->deliver(cancelled);
            QTRY_COMPARE(listedIds(home).first(), 1);
            QCOMPARE(list->visualRect(home->orders()->index(row)), shown);
        }
    }

    // The vendor aims at one card's Accept while new orders come in, before the press or between
    // the press and the release: the order of the card aimed at is the one accepted.
    // At the top the cards move down under the pointer, and the click, too soon after, does
    // nothing rather than accept the order that slid into place.
    void aClickAimedAtAcceptAcceptsThatOrder_data() {
        QTest::addColumn<bool>("betweenPressAndRelease");
        QTest::addColumn<int>("scrolled");
        QTest::addColumn<bool>("acts");
        QTest::newRow("arrivals before the click, at the top") << false << 0 << false;
        QTest::newRow("arrivals before the click, scrolled") << false << 300 << true;
        QTest::newRow("arrivals while pressed, at the top") << true << 0 << false;
        QTest::newRow("arrivals while pressed, scrolled") << true << 300 << true;
    }
    void aClickAimedAtAcceptAcceptsThatOrder() {
        QFETCH(bool, betweenPressAndRelease);
        QFETCH(int, scrolled);
        QFETCH(bool, acts);
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(1, 12);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 12);
        OrderListView* list = home->list();
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > scrolled);
        list->verticalScrollBar()->setValue(scrolled);
        const int row = list->indexAt(onACard(list)).row();
        const qint64 aimed = listedIds(home)[row];
        const auto decision = h.repo.estimates.answerLater(OrderCalculation{}); // stays under way
        const QPoint target = list->partRect(row, Part::accept).center();
        QTest::mouseMove(list->viewport(), target);
        QTRY_VERIFY(list->viewport()->underMouse());
        if (!betweenPressAndRelease) {
            for (int i = 0; i < 3; ++i)
                h.channel->deliver(newOrderMessage(900 + i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        } else {
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, target);
            for (int i = 0; i < 3; ++i)
                h.channel->deliver(newOrderMessage(900 + i));
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, target);
        }
        QCOMPARE(listed(home), 15);
        using Calls = QList<std::pair<qint64, bool>>;
        const Calls expected = acts ? Calls{{aimed, true}} : Calls();
        QCOMPARE(h.repo.estimateCalls, expected);
    }

    // The pointer rests over the list at its top while orders come in: each new order shows at the
    // top. A click on the top card's Accept once the cards have been still for 600 ms decides that
    // order; one 100 ms after an arrival does nothing.
    void newOrdersShowAtTheTopUnderThePointer() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(1, 6);
        h.repo.estimates.fallback.value = OrderCalculation{35, 50.0, 20, 620, 670, 0, 35};
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 6);
        OrderListView* list = home->list();
        std::chrono::milliseconds now{100000};
        list->setClock([&now] { return now; });
        const QPoint target = list->partRect(0, Part::accept).center();
        QTest::mouseMove(list->viewport(), target);
        QTRY_VERIFY(list->viewport()->underMouse());
        for (int i = 0; i < 3; ++i) {
            now += std::chrono::milliseconds(2000);
            h.channel->deliver(newOrderMessage(900 + i));
            QCOMPARE(listedIds(home).first(), 900 + i);
            QCOMPARE(list->verticalScrollBar()->value(), 0);
            QCOMPARE(list->indexAt(target).row(), 0); // the new card, where the vendor looks
        }
        now += std::chrono::milliseconds(100);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        QVERIFY(h.repo.estimateCalls.isEmpty());
        now += std::chrono::milliseconds(500);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        QCOMPARE(h.repo.estimateCalls, (QList<std::pair<qint64, bool>>{{902, true}}));
        QTest::mouseMove(home->header(), QPoint(5, 5));
    }

    // The pointer rests on the second card's Accept. The top order leaves with no message (decided
    // elsewhere), and the refetch after the channel reopens lists the rest moved up: another order
    // takes the row under the pointer, and a click 100 ms after the answer does nothing; 600 ms
    // after, it decides the order then shown. The same when the refetch brings the order under the
    // pointer changed. Scrolled away, the cards in view stay where they are and the click acts at
    // once on the order aimed at.
    void aRefetchThatChangesTheCardUnderThePointer_data() {
        QTest::addColumn<int>("listedCount");
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<bool>("movedUp");    // else the order under the pointer changes in place
        QTest::addColumn<qint64>("shown");    // the order under the pointer after the answer
        QTest::addColumn<bool>("actsAtOnce"); // the click 100 ms after the answer
        QTest::newRow("moved up, at the top") << 6 << false << true << qint64(3) << false;
        QTest::newRow("moved up, scrolled away") << 12 << true << true << qint64(5) << true;
        QTest::newRow("changed in place") << 6 << false << false << qint64(2) << false;
    }
    void aRefetchThatChangesTheCardUnderThePointer() {
        QFETCH(int, listedCount);
        QFETCH(bool, scrolled);
        QFETCH(bool, movedUp);
        QFETCH(qint64, shown);
        QFETCH(bool, actsAtOnce);
        // Cards of one look, so that the new one under the pointer stands exactly where the old did.
        const auto page = [listedCount](qint64 first) {
            PaginatedResponse<Order> orders;
            for (qint64 id = first; id < first + listedCount; ++id)
                orders.results.append(sampleOrder(id, OrderStatus::wait, 0));
            orders.count = listedCount;
            return orders;
        };
        const auto ids = [listedCount](qint64 first) {
            QList<qint64> listedFrom;
            for (qint64 id = first; id < first + listedCount; ++id)
                listedFrom << id;
            return listedFrom;
        };
        Harness h({1280, 700});
        h.repo.pages.fallback.value = page(1);
        h.repo.estimates.fallback.value = OrderCalculation{35, 50.0, 20, 620, 670, 0, 35};
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listedIds(home), ids(1));
        OrderListView* list = home->list();
        QScrollBar* bar = list->verticalScrollBar();
        int row = 1;
        if (scrolled) {
            // The first three cards wholly above the view.
            const int third = list->visualRect(home->orders()->index(3)).top() - 4;
            QTRY_VERIFY(bar->maximum() > third + 100);
            bar->setValue(third);
            row = 4;
        }
        std::chrono::milliseconds now{100000};
        list->setClock([&now] { return now; });
        const QPoint target = list->partRect(row, Part::accept).center();
        const QRect card = list->visualRect(home->orders()->index(row));
        QTest::mouseMove(list->viewport(), target);
        QTRY_VERIFY(list->viewport()->underMouse());
        now += std::chrono::milliseconds(2000); // the cards have long been still

        PaginatedResponse<Order> answer = page(movedUp ? 2 : 1);
        if (!movedUp)
            answer.results[row].customerName = QStringLiteral("Sarah Johnson");
        h.repo.pages.fallback.value = answer;
        h.channel->reopen();
        QTRY_COMPARE(listedIds(home), ids(movedUp ? 2 : 1));
        QTRY_COMPARE(home->orders()->orderAt(row).customerName, answer.results[row].customerName);
        QCOMPARE(listedIds(home)[list->indexAt(target).row()], shown);
        QCOMPARE(list->partAt(target), Part::accept);
        if (scrolled)
            QCOMPARE(list->visualRect(home->orders()->index(row - 1)), card); // where it was
        now += std::chrono::milliseconds(100);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        using Calls = QList<std::pair<qint64, bool>>;
        if (!actsAtOnce) {
            QVERIFY(h.repo.estimateCalls.isEmpty());
            now += std::chrono::milliseconds(500);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        }
        QCOMPARE(h.repo.estimateCalls, (Calls{{shown, true}}));
        QTest::mouseMove(home->header(), QPoint(5, 5));
    }

    // On a narrow window the counters stand above the cards. Scrolled a little, with the first card
    // in full view, a new order shows at the top where the vendor looks; scrolled on until the first
    // card's top is out of view, the cards in view keep still.
    void aNarrowWindowKeepsStillOnceTheFirstCardIsScrolledAway_data() {
        QTest::addColumn<int>("pastFirstTop"); // the offset against the first card's top
        QTest::addColumn<bool>("still");
        QTest::newRow("counters scrolled a little away") << -20 << false;
        QTest::newRow("first card's top in line with the view's") << 0 << false;
        QTest::newRow("first card's top out of view") << 20 << true;
    }
    void aNarrowWindowKeepsStillOnceTheFirstCardIsScrolledAway() {
        QFETCH(int, pastFirstTop);
        QFETCH(bool, still);
        Harness h({700, 800});
        h.repo.pages.fallback.value = samplePage(1, 12);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 12);
        settle();
        OrderListView* list = home->list();
        QVERIFY(home->findChild<QWidget*>(QStringLiteral("miniDashboard"))->isVisible());
        QScrollBar* bar = list->verticalScrollBar();
        const int firstTop = list->visualRect(home->orders()->index(0)).top() + bar->value();
        QVERIFY(firstTop > 100); // under the counters
        QTRY_VERIFY(bar->maximum() > firstTop + 100);
        bar->setValue(firstTop + pastFirstTop);
        const QRect first = list->visualRect(home->orders()->index(0));
        h.channel->deliver(newOrderMessage(900));
        QCOMPARE(listedIds(home).first(), 900);
        QCOMPARE(listedIds(home)[1], 1);
        const int added = list->visualRect(home->orders()->index(0)).height() + 12;
        if (still) {
            QCOMPARE(bar->value(), firstTop + pastFirstTop + added);
            QCOMPARE(list->visualRect(home->orders()->index(1)), first);
        } else {
            QCOMPARE(bar->value(), firstTop + pastFirstTop);
            QCOMPARE(list->visualRect(home->orders()->index(0)).top(), first.top()); // the new card
            QCOMPARE(list->visualRect(home->orders()->index(1)), first.translated(0, added));
        }
    }

    // A press on a card that another order takes the place of before the release is no tap.
    void aPressAndAReleaseOnDifferentOrdersIsNoTap() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(1, 4);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 4);
        OrderListView* list = home->list();
        const QPoint target = list->partRect(0, Part::accept).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, target);
        // Taken away under the pressed pointer: the next order slides into its place.
        nlohmann::json cancelled = {{"type", "ORDER_CANCELLED"},
                                    {"data", {{"orderId", 1}, {"orderStatus", "cancelled"}}}};
        h.channel->deliver(cancelled);
        QTRY_COMPARE(listed(home), 3);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, target);
        QVERIFY(h.repo.estimateCalls.isEmpty());
        QVERIFY(h.navigations().isEmpty());
    }

    // A double click on a card's Cancel rejects that order once: its second press belongs to the
    // click, though the next card has moved up under the pointer. A press on a control within
    // 500 ms after the cards under the pointer moved does nothing; the next press acts.
    void aDoubleClickOnAControlActsOnce() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(1, 5);
        h.repo.estimates.fallback.value = OrderCalculation{35, 50.0, 20, 620, 670, 0, 35};
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 5);
        OrderListView* list = home->list();
        std::chrono::milliseconds now{100000};
        list->setClock([&now] { return now; });
        const QPoint target = list->partRect(0, Part::reject).center();
        QTest::mouseMove(list->viewport(), target);
        QTRY_VERIFY(list->viewport()->underMouse());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        QTRY_COMPARE(listed(home), 4);
        QCOMPARE(list->partAt(target), Part::reject); // order 2's Cancel is under the pointer now
        // The second press of the double click, with the settle guard lapsed: it acts on nothing.
        now += std::chrono::milliseconds(600);
        QMouseEvent second(QEvent::MouseButtonDblClick, target, list->viewport()->mapToGlobal(target),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &second);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, target);
        QCOMPARE(h.repo.estimateCalls, (QList<std::pair<qint64, bool>>{{1, false}}));

        // The guard on its own: the cards move under the pointer again, and a click too soon after
        // is taken for one aimed at the card that left.
        nlohmann::json cancelled = {{"type", "ORDER_CANCELLED"},
                                    {"data", {{"orderId", 2}, {"orderStatus", "cancelled"}}}};
        h.channel->deliver(cancelled);
        QTRY_COMPARE(listed(home), 3);
        now += std::chrono::milliseconds(499);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        QCOMPARE(h.repo.estimateCalls.size(), 1);
        now += std::chrono::milliseconds(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target);
        QCOMPARE(h.repo.estimateCalls, (QList<std::pair<qint64, bool>>{{1, false}, {3, false}}));
        QTest::mouseMove(home->header(), QPoint(5, 5));
    }

    // A first page that does not fill the view is at its end already: the next page is asked for
    // without a scroll, until the view is full or no page is left.
    void aShortListAsksForTheNextPage() {
        Harness h({1280, 900});
        const QString next = QStringLiteral("http://127.0.0.1/api/vendor/vendor-orders/?page=2");
        auto first = samplePage(1, 3, next);
        auto last = samplePage(4, 1);
        first.count = last.count = 4; // the tab's count, as the service gives it
        h.repo.pages.answer(first);
        h.repo.pages.answer(last);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 4);
        QCOMPARE(home->list()->verticalScrollBar()->maximum(), 0);
        QCOMPARE(h.repo.listCalls.size(), 2);
        QCOMPARE(h.repo.listCalls.last().nextPageUrl, std::optional<QString>(next));
        // Nothing more to ask for: no request, and no "no more orders" row under a short list.
        settle();
        QCOMPARE(h.repo.listCalls.size(), 2);
        QCOMPARE(h.cubit().state().status, OrderStatusRequest::loaded);
    }

    // A long page shows without measuring every card first: the cards through the view are
    // measured at once, the rest stand at a guess and are measured on later loop turns, ending
    // exactly where measuring them all would put them.
    void aLongPageIsMeasuredThroughTheViewFirst() {
        LongList l(400);
        const QList<int> shown = l.shown();
        QVERIFY(!shown.isEmpty() && shown.last() < 20);
        QVERIFY(l.view->unmeasured() >= 400 - 20);
        for (int row : shown)
            QCOMPARE(l.rect(row).height(), l.measured(row));
        QVERIFY(l.rect(49).height() != l.measured(49)); // the fixture's guesses are wrong
        QTRY_COMPARE(l.view->unmeasured(), 0);
        for (int row = 0; row < 400; ++row) {
            QCOMPARE(l.rect(row).height(), l.measured(row));
            if (row > 0)
                QCOMPARE(l.rect(row).top(), l.rect(row - 1).bottom() + 1 + 12);
        }
        QScrollBar* bar = l.view->verticalScrollBar();
        QCOMPARE(bar->maximum() + l.view->viewport()->height(), l.rect(399).bottom() + 1 + bar->value() + 50);
    }

    // Scrolled into the guessed rows before they are measured: the cards that come into view are
    // measured with all above them, and stay where they are while the rows below are measured, so
    // nothing moves under the pointer and a press on a control acts at once.
    void cardsInViewStayWhileTheRestIsMeasured() {
        LongList l(400);
        QScrollBar* bar = l.view->verticalScrollBar();
        QVERIFY(bar->maximum() > 8000);
        bar->setValue(6000);
        QVERIFY(l.view->unmeasured() > 200);
        const QList<int> shown = l.shown();
        QVERIFY(!shown.isEmpty());
        QList<QRect> before;
        for (int row : shown) {
            QCOMPARE(l.rect(row).height(), l.measured(row));
            before << l.rect(row);
        }
        l.now += OrderListView::kSettleAfterMove; // the page's arrival is long past
        const int row = shown.first() + 1;
        const QPoint accept = l.view->partRect(row, Part::accept).center();
        QTest::mouseMove(l.view->viewport(), accept);
        QTRY_VERIFY(l.view->viewport()->underMouse());
        QTRY_COMPARE(l.view->unmeasured(), 0);
        QCOMPARE(bar->value(), 6000);
        for (qsizetype i = 0; i < shown.size(); ++i)
            QCOMPARE(l.rect(shown[i]), before[i]);
        QTest::mouseClick(l.view->viewport(), Qt::LeftButton, {}, accept);
        QCOMPARE(l.accepted, QList<qint64>{l.model.orderAt(row).id});
    }

    // End goes to the last card before the rows on the way are measured: the card shows whole at
    // the bottom of the view, where it stays once the rest are measured.
    void theKeyboardReachesTheLastCardOfALongPage() {
        LongList l(400);
        QVERIFY(testsupport::showActive(&l.window));
        l.view->setFocus(Qt::TabFocusReason);
        QVERIFY(l.view->unmeasured() > 300);
        QTest::keyClick(l.view, Qt::Key_End);
        QCOMPARE(l.view->currentIndex().row(), 399);
        const QRect last = l.rect(399);
        QCOMPARE(last.height(), l.measured(399));
        QCOMPARE(last.bottom() + 1 + 12, l.view->viewport()->height());
        QTRY_COMPARE(l.view->unmeasured(), 0);
        QCOMPARE(l.rect(399), last);
    }

    // Tab reaches the list and walks a card's parts; arrows go from card to card; Enter opens the
    // card or runs the control the keyboard is on.
    void theKeyboardReachesCardsAndTheirControls() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(7, 3);
        const auto decision = h.repo.estimates.answerLater(OrderCalculation{}); // stays under way
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 3);
        OrderListView* list = home->list();
        QVERIFY(testsupport::showActive(&h.window));
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(list->hasFocus());
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->focusedPart(), Part::card);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(h.navigations(), QStringList{QStringLiteral("go /order/7")});
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(list->focusedPart(), Part::reject);
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(list->focusedPart(), Part::accept);
        QTest::keyClick(list, Qt::Key_Backtab);
        QCOMPARE(list->focusedPart(), Part::reject);
        QTest::keyClick(list, Qt::Key_Right);
        QCOMPARE(list->focusedPart(), Part::accept);
        QTest::keyClick(list, Qt::Key_Enter);
        QCOMPARE(h.repo.estimateCalls, (QList<std::pair<qint64, bool>>{{8, true}}));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 2);
        QCOMPARE(list->focusedPart(), Part::card);
    }

    // Each row speaks its order: who, its status and what was ordered, as plain text.
    void rowsAreAccessible() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(7, 2);
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 2);
        const Order& order = home->orders()->orderAt(1);
        const QString text = home->orders()->index(1).data(Qt::AccessibleTextRole).toString();
        QVERIFY(text.startsWith(order.customerName + QStringLiteral(", ") +
                                OrderStatusEx::toLongString(order.status)));
        for (const OrderItem& item : order.items)
            QVERIFY(text.contains(item.foodName));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(home->list());
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::List);
        QVERIFY(view->childCount() >= 2);
        QStringList names;
        for (int i = 0; i < view->childCount(); ++i)
            names << view->child(i)->text(QAccessible::Name);
        QVERIFY2(names.contains(text), qPrintable(names.join(QStringLiteral(" | "))));

        // The service's texts are read out without the controls that would turn their direction.
        Order turned = sampleOrder(9);
        turned.customerName = QStringLiteral("\u202EAli Karimi\u202C");
        turned.items = {OrderItem{QString(), QStringLiteral("\u202BMantu"), 2, 150, 300}};
        CardWindow w(turned, 1280);
        const QString spoken = w.role(Qt::AccessibleTextRole).toString();
        QVERIFY2(spoken.startsWith(QStringLiteral("Ali Karimi, ")), qPrintable(spoken));
        QVERIFY2(spoken.endsWith(QStringLiteral(", Mantu \u00D72")), qPrintable(spoken));
    }

    // The pointer over a control darkens it, a press more; over a card the pointer is a hand.
    void controlsShowHoverAndPress() {
        Harness h({1280, 700});
        h.repo.pages.fallback.value = samplePage(7, 2);
        // Another order's estimate: the decision is refused at once and the controls come back.
        h.repo.estimates.fallback.value = OrderCalculation{35, 50.0, 20, 620, 670, 999, 35};
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(listed(home), 2);
        OrderListView* list = home->list();
        const QRect accept = list->partRect(0, Part::accept);
        // Inside the button, clear of its label.
        const QPoint spot = accept.topLeft() + QPoint(3, accept.height() / 2);
        const auto shade = [&] { return list->viewport()->grab().toImage().pixelColor(spot).lightness(); };
        const int idle = shade();
        QTest::mouseMove(list->viewport(), spot);
        QTRY_VERIFY(shade() < idle);
        const int hovered = shade();
        QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, spot);
        QTRY_VERIFY(shade() < hovered);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, spot);
        QTest::mouseMove(list->viewport(), QPoint(2, list->viewport()->height() - 2));
        QTRY_COMPARE(shade(), idle);
        QCOMPARE(list->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // A card is drawn once and then copied: when its order changes in place, or the language
    // changes, the list shows what a list built anew shows, never the old picture.
    void cardPicturesFollowTheirOrder_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("name") << "name";
        QTest::newRow("items") << "items";
        QTest::newRow("status") << "status";
        QTest::newRow("payment type") << "lottery";
        QTest::newRow("decision under way") << "processing";
        QTest::newRow("language") << "language";
    }
    void cardPicturesFollowTheirOrder() {
        QFETCH(QString, change);
        const Order before = sampleOrder(21, OrderStatus::wait, 1);
        Order after = before;
        bool processing = false;
        if (change == u"name")
            after.customerName = QStringLiteral("Sarah Jonson");
        else if (change == u"items")
            after.items[0].quantity += 1;
        else if (change == u"status")
            after.status = OrderStatus::preparing;
        else if (change == u"lottery")
            after.orderType = OrderType::diridPayment;
        else if (change == u"processing")
            processing = true;
        CardWindow shown(before, 800);
        const auto picture = [](CardWindow& w) { return w.view->viewport()->grab().toImage(); };
        const QImage old = picture(shown);
        if (change == u"language") {
            useLanguage(testsupport::kFaAf);
            QEvent languageChange(QEvent::LanguageChange);
            QCoreApplication::sendEvent(shown.view, &languageChange);
        } else {
            kit::SharedList<Order> orders;
            orders.append(after);
            shown.model.sync(orders, processing ? QSet<qint64>{after.id} : QSet<qint64>{});
        }
        QCoreApplication::processEvents();
        CardWindow fresh(after, 800, processing);
        // The spinner turns with time: its square is left out of the comparison.
        const QRect spinner = fresh.geometry().spinner.translated(fresh.part(Part::card).topLeft());
        const auto still = [&](QImage image) {
            if (!spinner.isNull()) {
                QPainter cover(&image);
                cover.fillRect(spinner, Qt::black);
            }
            return image;
        };
        const QImage now = still(picture(shown));
        QVERIFY(now != still(old));
        QCOMPARE(now, still(picture(fresh)));
    }

    // The spinner turns over the card's kept picture, and nothing else on the card moves.
    void theSpinnerTurnsOverTheKeptCard() {
        CardWindow w(sampleOrder(8), 800, true);
        const QRect spinner = w.geometry().spinner.translated(w.part(Part::card).topLeft());
        QVERIFY(!spinner.isNull());
        const auto picture = [&] { return w.view->viewport()->grab().toImage(); };
        const QImage first = picture();
        QTRY_VERIFY(picture().copy(spinner) != first.copy(spinner));
        QImage later = picture();
        QPainter blank(&later);
        blank.drawImage(spinner.topLeft(), first.copy(spinner));
        blank.end();
        QCOMPARE(later, first);
    }

    // Hover, press and the keyboard's ring show on a card drawn before, and go again.
    void keptCardsShowHoverPressAndFocus() {
        CardWindow w(sampleOrder(9), 800);
        const QRect accept = w.part(Part::accept);
        const QPoint spot = accept.topLeft() + QPoint(3, accept.height() / 2);
        const auto shade = [&] { return w.view->viewport()->grab().toImage().pixelColor(spot).lightness(); };
        const QImage idle = w.view->viewport()->grab().toImage();
        QTest::mouseMove(w.view->viewport(), spot);
        QTRY_VERIFY(shade() < idle.pixelColor(spot).lightness());
        const int hovered = shade();
        QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, spot);
        QTRY_VERIFY(shade() < hovered);
        QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, spot);
        QTest::mouseMove(w.view->viewport(), QPoint(2, w.view->viewport()->height() - 2));
        QCOMPARE(w.accepts, 1);
        // The keyboard on the accept control: a ring around it, gone when the list loses focus.
        QWidget other(&w.window);
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        QVERIFY(testsupport::showActive(&w.window));
        other.setFocus(Qt::OtherFocusReason);
        w.view->setFocus(Qt::TabFocusReason);
        QVERIFY(w.view->hasFocus());
        QTest::keyClick(w.view, Qt::Key_Tab);
        QTest::keyClick(w.view, Qt::Key_Tab);
        QCOMPARE(w.view->focusedPart(), Part::accept);
        const QPoint ring = accept.topLeft() + QPoint(accept.width() / 2, -2);
        QTRY_VERIFY(w.view->viewport()->grab().toImage().pixelColor(ring) != idle.pixelColor(ring));
        other.setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(w.view->viewport()->grab().toImage(), idle);
    }

    void needsRegistrationLeadsToRegisterAfterTheFrame() {
        Harness h;
        h.repo.pages.fail(AppStrings::inValidUserType(), AppErrorKind::invalidUserType);
        auto* home = h.open<ScreenHome>();
        QVERIFY(h.cubit().state().needToRegister);
        QVERIFY(!home->header()->isVisible());
        QVERIFY(!home->list()->isVisible());
        QTRY_COMPARE(h.navigations(), QStringList{QStringLiteral("go /register-restaurant")});
    }

    void emptyList_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("miniDashboard");
        QTest::newRow("narrow") << 700 << true;
        QTest::newRow("wide") << 1280 << false;
    }
    void emptyList() {
        QFETCH(int, width);
        QFETCH(bool, miniDashboard);
        Harness h({width, 900});
        h.repo.pages.fallback.value = samplePage(1, 0);
        auto* home = h.open<ScreenHome>();
        auto* empty = home->findChild<QWidget*>(QStringLiteral("emptyOrders"));
        auto* mini = home->findChild<QWidget*>(QStringLiteral("miniDashboard"));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(mini->isVisible(), miniDashboard);
        if (miniDashboard)
            QVERIFY(empty->mapTo(home, QPoint()).y() >= mini->mapTo(home, QPoint()).y() + mini->height());
        if (!miniDashboard) {
            // Centred in the height below its top, not in the upper half of it.
            QWidget* viewport = home->list()->viewport();
            const int top = empty->mapTo(viewport, QPoint()).y();
            auto* title = empty->findChild<QWidget*>(QStringLiteral("emptyTitle"));
            const int middle = title->mapTo(viewport, title->rect().center()).y();
            const int expected = (top + viewport->height()) / 2;
            QVERIFY2(qAbs(middle - expected) <= 60,
                     qPrintable(QStringLiteral("%1 vs %2").arg(middle).arg(expected)));
        }
        const qsizetype calls = h.repo.listCalls.size();
        clickThroughWindow(empty->findChild<QAbstractButton*>(QStringLiteral("actionPill")));
        QCOMPARE(h.repo.listCalls.size(), calls + 1);
    }

    void returningToTheForegroundReloads() {
        Harness h;
        h.open<ScreenHome>();
        h.cubit().setOrderStatus(OrderStatus::carrying);
        const qsizetype calls = h.repo.listCalls.size();
        kit::AppLifecycle::instance().notify(Qt::ApplicationInactive);
        QCOMPARE(h.repo.listCalls.size(), calls);
        kit::AppLifecycle::instance().notify(Qt::ApplicationActive);
        QCOMPARE(h.repo.listCalls.size(), calls + 1);
        QCOMPARE(h.repo.listCalls.last().status, OrderStatus::carrying);
    }

    void pullToRefreshWaitsForTheReload() {
        Harness h;
        auto* home = h.open<ScreenHome>();
        QTRY_COMPARE(h.cubit().state().status, OrderStatusRequest::loaded);
        auto gate = h.repo.pages.answerLater(samplePage(1, 3));
        bool done = false;
        auto watch = [](ScreenHome* screen, bool* finished) -> QCoro::Task<> {
            co_await screen->refresh();
            *finished = true;
        };
        auto running = watch(home, &done);
        // The full-page loading view stands in for the list meanwhile.
        auto* spinner = home->findChild<QWidget*>(QStringLiteral("refreshSpinner"));
        QVERIFY(spinner->isVisibleTo(home->list()));
        QVERIFY(home->findChild<QWidget*>(QStringLiteral("listLoading"))->isVisible());
        QVERIFY(!done);
        gate->open();
        QTRY_VERIFY(done);
        QVERIFY(!spinner->isVisibleTo(home->list()));
    }

    // --- dashboard ---

    void completionRateAndAverage_data() {
        QTest::addColumn<qint64>("pending");
        QTest::addColumn<qint64>("preparing");
        QTest::addColumn<qint64>("carrying");
        QTest::addColumn<qint64>("delivered");
        QTest::addColumn<std::optional<double>>("sale");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("average");
        using S = std::optional<double>;
        QTest::newRow("no orders") << 0LL << 0LL << 0LL << 0LL << S(0.0) << "0%"
                                   << "0";
        QTest::newRow("no orders, sales") << 0LL << 0LL << 0LL << 0LL << S(500.0) << "0%"
                                          << "0";
        QTest::newRow("two of three") << 1LL << 0LL << 0LL << 2LL << S(900.0) << "66.7%"
                                      << "300";
        QTest::newRow("one of three") << 1LL << 1LL << 0LL << 1LL << S(1000.0) << "33.3%"
                                      << "333";
        QTest::newRow("all delivered") << 0LL << 0LL << 0LL << 4LL << S(1234567.0) << "100.0%"
                                       << "308,641";
        QTest::newRow("no sales sent") << 2LL << 1LL << 1LL << 0LL << S() << "0.0%"
                                       << "0";
        QTest::newRow("rounds up") << 0LL << 0LL << 0LL << 1LL << S(999.999) << "100.0%"
                                   << "1,000";
        QTest::newRow("huge counters")
            << qint64(1) << qint64(0) << qint64(0) << std::numeric_limits<qint64>::max() << S(0.0) << "100.0%"
            << "0";
    }
    void completionRateAndAverage() {
        QFETCH(qint64, pending);
        QFETCH(qint64, preparing);
        QFETCH(qint64, carrying);
        QFETCH(qint64, delivered);
        QFETCH(std::optional<double>, sale);
        QFETCH(QString, rate);
        QFETCH(QString, average);
        const OrderDashboardStats s = stats(pending, preparing, carrying, delivered, sale);
        QCOMPARE(completionRateText(s), rate);
        QCOMPARE(averageOrderValueText(s), average + QLatin1Char(' ') + AppStrings::currencyAfghani());
    }

    void counterCardBadge_data() {
        QTest::addColumn<std::optional<qint64>>("badge");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << std::optional<qint64>() << "";
        QTest::newRow("zero") << std::optional<qint64>(0) << "";
        QTest::newRow("two") << std::optional<qint64>(2) << "2";
    }
    void counterCardBadge() {
        QFETCH(std::optional<qint64>, badge);
        QFETCH(QString, shown);
        DashboardOrderStatusCard card(
            {QStringLiteral("Pending"), 4, QColor(0xF59E0B), kit::Glyph::Schedule, badge, {}});
        card.show();
        QCOMPARE(card.badgeText(), shown);
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("countDot"))->isVisible(), shown.isEmpty());
        QCOMPARE(card.countText(), QStringLiteral("4"));
    }

    void dashboardShowsTheCounters() {
        Harness h({900, 800});
        auto gate = h.repo.counters.answerLater(stats(1, 0, 3, 2));
        auto* screen = h.open<ScreenOrderDashboard>();
        const auto body = [&] { return screen->findChild<QWidget*>(QStringLiteral("dashboardBody")); };
        QVERIFY(body()->inherits("orvane::LoadingState")); // nothing requested yet
        QCOMPARE(gate->isWaited(), false);
        h.cubit().fetchOrderDailyReport();
        QVERIFY(body()->inherits("orvane::LoadingState"));
        gate->open();
        QTRY_VERIFY(body()->inherits("QScrollArea"));
        settle();
        auto* revenue = screen->findChild<DashboardRevenueCard*>();
        QCOMPARE(revenue->amountText(), QStringLiteral("0 ") + AppStrings::currencyAfghani()); // none sent
        auto* carrying = screen->findChild<DashboardOrderStatusCard*>(QStringLiteral("carryingCard"));
        QCOMPARE(carrying->countText(), QStringLiteral("3"));
        QCOMPARE(screen->findChild<DashboardOrderStatusCard*>(QStringLiteral("pendingCard"))->badgeText(),
                 QString());
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("completionRateValue"))->text(),
                 QStringLiteral("33.3%"));
        clickThroughWindow(carrying);
        QCOMPARE(h.cubit().state().orderStatus, OrderStatus::carrying);
        QCOMPARE(h.repo.listCalls.last().status, OrderStatus::carrying);
        QVERIFY(h.navigations().isEmpty());
        settle(); // the body built before the tap goes
        QTRY_VERIFY((revenue = screen->findChild<DashboardRevenueCard*>()));
        clickThroughWindow(revenue);
        QCOMPARE(h.navigations(), QStringList{QStringLiteral("push /restaurant/revenue")});
    }

    // A new order raises the pending counter on the cards that stand, and the figures made from it.
    void dashboardTakesANewOrderInPlace() {
        Harness h({1280, 800});
        h.repo.counters.fallback.value = stats(1, 0, 3, 2, 7000);
        auto* screen = h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("dashboardBody"))->inherits("QScrollArea"));
        settle();
        const QPointer<QWidget> body = screen->findChild<QWidget*>(QStringLiteral("dashboardBody"));
        const QPointer<DashboardOrderStatusCard> pending =
            screen->findChild<DashboardOrderStatusCard*>(QStringLiteral("pendingCard"));
        QCOMPARE(pending->countText(), QStringLiteral("1"));
        h.channel->deliver(newOrderMessage(501));
        QCOMPARE(h.cubit().state().dashboardStats.pendingOrders, 2);
        settle();
        QVERIFY(body);
        QVERIFY(pending);
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("dashboardBody")), body.data());
        QCOMPARE(screen->findChildren<DashboardOrderStatusCard*>().size(), 4);
        QCOMPARE(pending->countText(), QStringLiteral("2"));
        QCOMPARE(pending->badgeText(), QString()); // the badge is the list's, not this screen's
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("completionRateValue"))->text(),
                 QStringLiteral("28.6%"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("averageOrderValueValue"))->text(),
                 Formatting::toAfghaniString(1000.0));
        QCOMPARE(screen->findChild<DashboardRevenueCard*>()->amountText(),
                 Formatting::toAfghaniString(7000.0));
        // A failed report replaces the figures, and the next one builds them anew.
        h.repo.counters.fail(AppStrings::errorGenericPleaseTryAgain());
        h.cubit().fetchOrderDailyReport();
        QTRY_VERIFY(
            screen->findChild<QWidget*>(QStringLiteral("dashboardBody"))->inherits("orvane::ErrorState"));
        settle();
        QVERIFY(!body);
        h.repo.counters.fallback.value = stats(4, 0, 0, 0);
        h.cubit().fetchOrderDailyReport();
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("dashboardBody"))->inherits("QScrollArea"));
        h.channel->deliver(newOrderMessage(502));
        QCOMPARE(screen->findChild<DashboardOrderStatusCard*>(QStringLiteral("pendingCard"))->countText(),
                 QStringLiteral("5"));
    }

    // A counter's title takes one line, cut with an ellipsis where the card is too narrow, in the
    // languages whose titles run long, narrow and wide: the cards keep their height.
    void counterTitlesTakeOneLine_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("width");
        for (const kit::AppLocale& locale : {testsupport::kFaAf, testsupport::kPsAf})
            for (int width : {500, 1280})
                QTest::addRow("%s-%d", qPrintable(locale.languageCode), width) << locale << width;
    }
    void counterTitlesTakeOneLine() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        Harness h({width, 800});
        h.repo.counters.fallback.value = stats(8, 3, 2, 11, 18450);
        h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QTRY_COMPARE(h.window.findChildren<DashboardOrderStatusCard*>().size(), 4);
        settle();
        for (DashboardOrderStatusCard* card : h.window.findChildren<DashboardOrderStatusCard*>()) {
            auto* title = card->findChild<QLabel*>(QStringLiteral("countTitle"));
            const QString shown = title->text();
            QVERIFY2(!shown.contains(QLatin1Char('\n')), qPrintable(shown));
            // An elided Arabic-script word keeps its joined form with a joiner before the ellipsis.
            QString kept = shown.chopped(1);
            kept.remove(QChar(0x200D));
            QVERIFY2(shown == card->title() ||
                         (shown.endsWith(QChar(0x2026)) && card->title().startsWith(kept)),
                     qPrintable(shown));
            QVERIFY2(title->fontMetrics().horizontalAdvance(shown) <= title->contentsRect().width(),
                     qPrintable(shown));
            QCOMPARE(title->height(), title->sizeHint().height());
            QVERIFY(card->rect().contains(QRect(title->mapTo(card, QPoint()), title->size())));
        }
    }

    // The counters of one row are as tall as the tallest, and their figures line up.
    void countersOfARowShareOneHeight_data() { counterTitlesTakeOneLine_data(); }
    void countersOfARowShareOneHeight() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        useLanguage(locale);
        Harness h({width, 800});
        h.repo.counters.fallback.value = stats(8, 3, 2, 11, 18450);
        h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QTRY_COMPARE(h.window.findChildren<DashboardOrderStatusCard*>().size(), 4);
        settle();
        const QList<DashboardOrderStatusCard*> cards = h.window.findChildren<DashboardOrderStatusCard*>();
        const auto top = [](DashboardOrderStatusCard* card, const char* part) {
            return card->findChild<QLabel*>(QLatin1String(part))->mapTo(card, QPoint()).y();
        };
        int tallest = 0;
        for (DashboardOrderStatusCard* card : cards)
            tallest = std::max(tallest, card->sizeHint().height());
        for (DashboardOrderStatusCard* card : cards) {
            QCOMPARE(card->height(), tallest);
            QCOMPARE(card->y(), cards.first()->y());
            QCOMPARE(top(card, "countValue"), top(cards.first(), "countValue"));
            QCOMPARE(top(card, "countTitle"), top(cards.first(), "countTitle"));
        }
    }

    void dashboardRetryReloadsOnlyTheCounters() {
        Harness h({900, 800});
        h.repo.counters.fail(AppStrings::errorGenericPleaseTryAgain());
        auto* screen = h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QWidget* body = nullptr;
        QTRY_VERIFY((body = screen->findChild<QWidget*>(QStringLiteral("dashboardBody"))) &&
                    body->inherits("orvane::ErrorState"));
        settle();
        const int counterCalls = h.repo.counters.calls;
        clickThroughWindow(body->findChild<QAbstractButton*>(QStringLiteral("actionPill")));
        QCOMPARE(h.repo.counters.calls, counterCalls + 1);
        QVERIFY(h.repo.listCalls.isEmpty());
        QTRY_VERIFY(screen->findChild<QWidget*>(QStringLiteral("dashboardBody"))->inherits("QScrollArea"));
    }

    // --- pictures for people ---

    void screenshots_data() {
        testsupport::addShotRows({{"en", testsupport::kEnUs}, {"fa", testsupport::kFaAf}});
    }
    // The dashboard's scroll bar shows only when its content does not fit.
    void dashboardScrollsOnlyWhenNeeded() {
        Harness h({900, 800});
        h.repo.counters.fallback.value = stats(8, 3, 2, 11, 18450);
        h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QTRY_VERIFY(h.window.findChild<DashboardRevenueCard*>());
        auto* body = h.window.findChild<QScrollArea*>(QStringLiteral("dashboardBody"));
        QVERIFY(body);
        QTRY_VERIFY(!body->verticalScrollBar()->isVisible());
        h.window.resize(900, 400);
        QTRY_VERIFY(body->verticalScrollBar()->isVisible());
    }

    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        for (int width : {1280, 500}) {
            Harness h({width, width > 600 ? 720 : 900});
            auto page = samplePage(101, 8, QStringLiteral("http://127.0.0.1/page2"));
            page.results[1].orderType = OrderType::diridPayment;
            h.repo.pages.fallback.value = page;
            h.repo.counters.fallback.value = stats(8, 3, 2, 11, 18450);
            auto* home = h.open<ScreenHome>();
            QTRY_COMPARE(listed(home), 8);
            h.channel->deliver(newOrderMessage(99));
            QTRY_COMPARE(listed(home), 9);
            QCOMPARE(home->layoutDirection(), locale.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            testsupport::saveScreenshot(
                &h.window, QStringLiteral("order_list_%1_%2").arg(locale.languageCode).arg(width));
        }
        Harness h({900, 800});
        h.repo.counters.fallback.value = stats(8, 3, 2, 11, 18450);
        h.open<ScreenOrderDashboard>();
        h.cubit().fetchOrderDailyReport();
        QTRY_VERIFY(h.window.findChild<DashboardRevenueCard*>());
        auto* body = h.window.findChild<QScrollArea*>(QStringLiteral("dashboardBody"));
        QTRY_VERIFY(!body->verticalScrollBar()->isVisible()); // laid out: everything fits
        testsupport::saveScreenshot(&h.window, QStringLiteral("order_dashboard_%1").arg(locale.languageCode));
    }
};

QTEST_MAIN(TestOrderViews)
#include "test_order_views.moc"
