/*
 * Tests how orders and the records around them are read from JSON. The order reader is lenient: it
 * converts or defaults many fields and fails only on specific type mismatches. By contrast, the
 * calculation and dashboard readers are strict. Tables built from a sample order check each
 * field's rule and the exact error text. Further tests cover timestamp parsing, the writers, paged
 * order lists that skip unreadable items with a console line, and value descriptions that stay
 * short for deep or long input. The last test checks status names against a small translation
 * table.
 */
#include "support/console_capture.h"
#include "support/order_text.h"
#include "support/test_env.h"

#include <applications/models/paginated_response.h>
#include <domain/json_read.h>
#include <domain/order/order.h>
#include <domain/order/order_calculation.h>
#include <domain/order/order_dashboard_stats.h>
#include <kit/core/l10n/localization.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;
using nlohmann::json;

// These metatype declarations let orders, calculations, dashboard stats and optional timestamps be
// used as QTest data columns.
Q_DECLARE_METATYPE(orvane::Order)
Q_DECLARE_METATYPE(orvane::OrderType)
Q_DECLARE_METATYPE(orvane::OrderCalculation)
Q_DECLARE_METATYPE(orvane::OrderDashboardStats)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace QTest {
// Gives QCOMPARE a readable form of an order for failure messages. QtTest frees the returned copy.
template <> char* toString(const orvane::Order& o) {
    return qstrdup(qPrintable(testsupport::orderText(o)));
}
template <> char* toString(const std::optional<QDateTime>& t) {
    // Prints the time spec as a number next to the ISO text. Two times at the same instant but in
    // different specs then show differently in failure output.
    return qstrdup(t ? qPrintable(t->toString(Qt::ISODateWithMs) + u' ' + QString::number(int(t->timeSpec())))
                     : "none");
}
} // namespace QTest

namespace {

// An order as the service sends it.
const char* kOrderJson = R"({
  "id": 101, "customer_name": "Ahmad", "payment_type": "cash", "user_phone": "+93700123456",
  "destination": [34.5553, 69.2075], "total_items": 3, "total_price": 450.5, "delivery_cost": 50,
  "status": "waiting", "paid": true, "created_at": "2024-05-01T10:20:30.123+04:30", "user": 7,
  "items": [{"image": "/media/kabuli.jpg", "food_name": "Kabuli", "quantity": 2, "price": 200.0,
             "subtotal": 400.0}]
})";

// The order kOrderJson must read as. Each reader row starts from this and changes only what its
// patch changes.
Order expectedOrder() {
    Order o;
    o.id = 101;
    o.customerName = "Ahmad";
    o.userPhone = "+93700123456";
    o.destination = {34.5553, 69.2075};
    o.totalItems = 3;
    o.totalPrice = 450.5;
    // The delivery cost is kept as text even when sent as a number: 50 becomes "50".
    o.deliveryCost = "50";
    o.status = OrderStatus::wait;
    o.paid = true;
    // The offset is given in seconds: 4 × 3600 + 1800 = 16200, matching "+04:30".
    o.createdAt = QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30, 123), Qt::OffsetFromUTC, 4 * 3600 + 1800);
    o.user = 7;
    o.items = {OrderItem{"/media/kabuli.jpg", "Kabuli", 2, 200.0, 400.0}};
    return o;
}

// The order's JSON with the members of patch set (and drop removed).
json orderWith(const QByteArray& patch, const QString& drop) {
    // Merges only at the top level. A patched member replaces the whole value, so an "items" patch
    // supplies the complete list.
    json j = json::parse(kOrderJson);
    const json changes = json::parse(patch.toStdString());
    for (const auto& [key, value] : changes.items())
        j[key] = value;
    // The key is removed after patching, so a row can test an absent field.
    if (!drop.isEmpty())
        j.erase(drop.toStdString());
    return j;
}

// Builds a wall-clock time in local time, as the parser returns for text with no zone.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

// A row of a strict record's table: the input, the record it reads as, or whether it fails.
template <typename Record> void checkStrictRecord() {
    // Shared body for the calculation and dashboard tables. Each must declare input, expected and
    // fails columns with these names and types.
    QFETCH(QByteArray, input);
    QFETCH(Record, expected);
    QFETCH(bool, fails);
    const json j = json::parse(input.toStdString());
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Record::fromJson(j));
        return;
    }
    // Expected values are used only on rows that read successfully; failing rows pass a default
    // record.
    QVERIFY(Record::fromJson(j) == expected);
}

} // namespace

class TestOrderRecords : public QObject {
    Q_OBJECT

private slots:
    void orderReader_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<Order>("expected");
        QTest::addColumn<OrderType>("type");
        QTest::addColumn<QString>("error"); // the failure's text, empty when the order reads
        // Each row copies base and applies one change, so a row's expectation differs from the
        // sample only in what it names.
        const Order base = expectedOrder();
        const auto with = [&](auto change) {
            Order o = base;
            change(o);
            return o;
        };
        // Rows that read successfully. drop removes a key, and type is the payment type expected,
        // which is compared separately.
        const auto ok = [](const char* name, QByteArray patch, Order expected, QString drop = {},
                           OrderType type = OrderType::idle) {
            QTest::newRow(name) << patch << drop << expected << type << QString();
        };
        // Rows whose read must fail; error is a substring the exception text must contain.
        const auto fails = [](const char* name, QByteArray patch, QString error) {
            QTest::newRow(name) << patch << QString() << Order() << OrderType::idle << error;
        };

        ok("every field", "{}", base);
        ok("id as text 17", R"({"id":"17"})", with([](Order& o) { o.id = 17; }));
        // Reals are truncated toward zero: 17.9 gives 17 and -17.9 gives -17.
        ok("id as real 17.9", R"({"id":17.9})", with([](Order& o) { o.id = 17; }));
        ok("id as real -17.9", R"({"id":-17.9})", with([](Order& o) { o.id = -17; }));
        // Text is converted only when it is a whole integer. "17.9", "abc" and a boolean all fall
        // back to 0 instead of failing.
        ok("id as text 17.9", R"({"id":"17.9"})", with([](Order& o) { o.id = 0; }));
        ok("id as text abc", R"({"id":"abc"})", with([](Order& o) { o.id = 0; }));
        ok("id as flag", R"({"id":true})", with([](Order& o) { o.id = 0; }));
        // A number too large for 64 bits is clamped to the largest qint64 rather than failing.
        ok("id past 64 bits", R"({"id":1e300})",
           with([](Order& o) { o.id = std::numeric_limits<qint64>::max(); }));
        ok("id absent", "{}", with([](Order& o) { o.id = 0; }), "id");
        ok("total as text 120.50", R"({"total_price":"120.50"})",
           with([](Order& o) { o.totalPrice = 120.5; }));
        // An unreadable total falls back to 0. That includes the text "nan", which is not read as
        // NaN.
        ok("total as text abc", R"({"total_price":"abc"})", with([](Order& o) { o.totalPrice = 0; }));
        ok("total as text nan", R"({"total_price":"nan"})", with([](Order& o) { o.totalPrice = 0; }));
        ok("total as integer", R"({"total_price":17})", with([](Order& o) { o.totalPrice = 17; }));
        ok("total absent", "{}", with([](Order& o) { o.totalPrice = 0; }), "total_price");
        ok("items count as text", R"({"total_items":"4"})", with([](Order& o) { o.totalItems = 4; }));
        ok("user as text", R"({"user":"12"})", with([](Order& o) { o.user = 12; }));
        // The delivery cost keeps the number's own text: 50.0 stays "50.0" rather than becoming
        // "50". Null gives an empty string.
        ok("delivery cost 50.0 stays 50.0", R"({"delivery_cost":50.0})",
           with([](Order& o) { o.deliveryCost = "50.0"; }));
        ok("delivery cost 50.5", R"({"delivery_cost":50.5})",
           with([](Order& o) { o.deliveryCost = "50.5"; }));
        ok("delivery cost text", R"({"delivery_cost":"free"})",
           with([](Order& o) { o.deliveryCost = "free"; }));
        ok("delivery cost null", R"({"delivery_cost":null})", with([](Order& o) { o.deliveryCost = ""; }));
        ok("phone as number", R"({"user_phone":700123456})",
           with([](Order& o) { o.userPhone = "700123456"; }));
        // An unsigned value above the signed 64-bit range keeps all its digits as text.
        ok("phone past the signed range", R"({"user_phone":18446744073709551615})",
           with([](Order& o) { o.userPhone = "18446744073709551615"; }));
        ok("delivery cost 0", R"({"delivery_cost":0})", with([](Order& o) { o.deliveryCost = "0"; }));
        ok("delivery cost at the signed end", R"({"delivery_cost":-9223372036854775808})",
           with([](Order& o) { o.deliveryCost = "-9223372036854775808"; }));
        ok("delivery cost as a flag", R"({"delivery_cost":false})",
           with([](Order& o) { o.deliveryCost = "false"; }));
        ok("phone absent", "{}", with([](Order& o) { o.userPhone = ""; }), "user_phone");
        // A missing status reads as preparing, not as the sample's waiting.
        ok("status absent reads preparing", "{}", with([](Order& o) { o.status = OrderStatus::preparing; }),
           "status");
        ok("status cancelled", R"({"status":"cancelled"})",
           with([](Order& o) { o.status = OrderStatus::cancelled; }));
        // One row per known status, checking that every wire name reads back to its own status.
        for (const OrderStatus status : OrderStatusEx::kAll) {
            const QByteArray wire = OrderStatusEx::wireName(status).toUtf8();
            // The row name is built from the wire name, for example "status waiting".
            ok(("status " + wire).constData(), "{\"status\":\"" + wire + "\"}",
               with([status](Order& o) { o.status = status; }));
        }
        // Status names must match exactly: case, surrounding spaces and look-alike characters all
        // fail. The message includes the raw text.
        fails("status Waiting", R"({"status":"Waiting"})", "Unknown Order Status: Waiting");
        fails("status with a space", R"({"status":"waiting "})", "Unknown Order Status: waiting ");
        fails("status in another script", R"({"status":"\u0648aiting"})",
              "Unknown Order Status: \u0648aiting");
        // A status of the wrong JSON kind fails with a message naming the key in quotes.
        fails("status as number", R"({"status":1})", "\"status\"");
        // paid defaults to false when absent or null, but text and numbers fail.
        ok("paid absent", "{}", with([](Order& o) { o.paid = false; }), "paid");
        ok("paid null", R"({"paid":null})", with([](Order& o) { o.paid = false; }));
        fails("paid as text", R"({"paid":"true"})", "\"paid\"");
        fails("paid as number", R"({"paid":1})", "\"paid\"");
        // Entries in destination that are not numbers are skipped rather than failing; 69 reads as
        // 69.0.
        ok("destination skips non-numbers", R"({"destination":[34.5,"x",69]})", with([](Order& o) {
               o.destination = {34.5, 69.0};
           }));
        ok("destination absent", "{}", with([](Order& o) { o.destination = {}; }), "destination");
        fails("destination as text", R"({"destination":"34.5,69"})", "\"destination\"");
        fails("customer name as number", R"({"customer_name":5})", "\"customer_name\"");
        ok("customer name null", R"({"customer_name":null})", with([](Order& o) { o.customerName = ""; }));
        // Only the exact lower-case "dirid_payment" selects that payment type. Other text,
        // including capitals, and an absent key give idle.
        ok("payment type dirid", R"({"payment_type":"dirid_payment"})", base, {}, OrderType::diridPayment);
        ok("payment type in capitals", R"({"payment_type":"DIRID_PAYMENT"})", base, {}, OrderType::idle);
        ok("payment type absent", "{}", base, "payment_type", OrderType::idle);
        fails("payment type as number", R"({"payment_type":2})", "\"payment_type\"");
        // Text that does not parse as a timestamp leaves createdAt empty, while a number fails.
        ok("created at no date", R"({"created_at":"yesterday"})",
           with([](Order& o) { o.createdAt.reset(); }));
        ok("created at empty", R"({"created_at":""})", with([](Order& o) { o.createdAt.reset(); }));
        // Fractions are read as milliseconds: ".5" gives 500 ms.
        ok("created at without zone is local", R"({"created_at":"2024-05-01T10:20:30.5"})",
           with([](Order& o) { o.createdAt = local(2024, 5, 1, 10, 20, 30, 500); }));
        fails("created at as number", R"({"created_at":1714544430})", "\"created_at\"");
        // Entries in items that are not objects are dropped. Missing item fields default to empty
        // or 0, and the quantity "2" as text reads as 2.
        ok("items: objects only, lenient fields", R"({"items":[{"food_name":"Kabuli","quantity":"2"},5]})",
           with([](Order& o) {
               o.items = {OrderItem{"", "Kabuli", 2, 0, 0}};
           }));
        ok("items null", R"({"items":null})", with([](Order& o) { o.items = {}; }));
        fails("items as object", R"({"items":{"food_name":"x"}})", "\"items\"");
        fails("item name as number", R"({"items":[{"food_name":3}]})", "\"food_name\"");
    }

    void orderReader() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, drop);
        QFETCH(Order, expected);
        QFETCH(OrderType, type);
        QFETCH(QString, error);
        const json input = orderWith(patch, drop);
        // For failing rows, the read must throw JsonReadError whose message contains the expected
        // text. If the read returns, QFAIL ends the row.
        if (!error.isEmpty()) {
            try {
                Order::fromJson(input);
                QFAIL("the order was read");
            } catch (const JsonReadError& e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
            }
            return;
        }
        const Order order = Order::fromJson(input);
        QCOMPARE(order, expected);
        // Checked on its own because order equality leaves the payment type out, as the equality
        // test below shows.
        QCOMPARE(order.orderType, type);
    }

    // A JSON null reads as a default order whose status is preparing and type idle. An array is
    // refused.
    void orderFromNullIsEmptyAndOtherKindsFail() {
        const Order empty = Order::fromJson(json());
        QCOMPARE(empty, Order());
        QCOMPARE(empty.status, OrderStatus::preparing);
        QCOMPARE(empty.orderType, OrderType::idle);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, Order::fromJson(json::array()));
    }

    // Equality ignores orderType but compares items deeply, down to a single subtotal.
    void orderEqualityLeavesOutPaymentTypeOnly() {
        Order a = expectedOrder(), b = expectedOrder();
        b.orderType = OrderType::diridPayment;
        QCOMPARE(a, b);
        b.items[0].subtotal = 1;
        QVERIFY(!(a == b));
        QCOMPARE(a.copyWith(OrderStatus::carrying).status, OrderStatus::carrying);
        // The base status is wait, so switching to carrying and back gives an order equal to the
        // original.
        QCOMPARE(a.copyWith(OrderStatus::carrying).copyWith(OrderStatus::wait), a);
    }

    // Rows for jsonread::parseDateTime. nullopt means the text is refused.
    void dateTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        const auto at = [](const char* name, const char* text, std::optional<QDateTime> t) {
            QTest::newRow(name) << QString(text) << t;
        };
        const QDate day(2024, 5, 1);
        // 16200 seconds is the "+04:30" offset.
        at("offset", "2024-05-01T10:20:30.123+04:30",
           QDateTime(day, QTime(10, 20, 30, 123), Qt::OffsetFromUTC, 16200));
        // "-0130" without a colon gives −5400 seconds, and "+04" gives 14400.
        at("offset without colon", "2024-05-01T10:20:30-0130",
           QDateTime(day, QTime(10, 20, 30), Qt::OffsetFromUTC, -5400));
        at("offset hours only", "2024-05-01T10:20:30+04",
           QDateTime(day, QTime(10, 20, 30), Qt::OffsetFromUTC, 14400));
        at("utc", "2024-05-01T10:20:30Z", QDateTime(day, QTime(10, 20, 30), Qt::UTC));
        // Digits past milliseconds are dropped, so .123456 gives 123 ms.
        at("microseconds", "2024-05-01T10:20:30.123456Z", QDateTime(day, QTime(10, 20, 30, 123), Qt::UTC));
        // With no zone, the result is local time. A space may stand for "T", and a bare date gives
        // midnight.
        at("local", "2024-05-01T10:20:30", local(2024, 5, 1, 10, 20, 30));
        at("local minutes", "2024-05-01T10:20", local(2024, 5, 1, 10, 20));
        at("space separator", "2024-05-01 10:20:30", local(2024, 5, 1, 10, 20, 30));
        at("date alone", "2024-05-01", local(2024, 5, 1));
        at("leap day", "2024-02-29", local(2024, 2, 29));
        at("no leap day", "2023-02-29", std::nullopt);
        at("month 13", "2024-13-01", std::nullopt);
        at("hour 25", "2024-05-01T25:00:00", std::nullopt);
        // Also refused are the compact date form, text after the zone, a one-digit offset hour
        // such as "+4:30", and a point with no digits.
        at("basic format", "20240501", std::nullopt);
        at("trailing text", "2024-05-01T10:20:30Zx", std::nullopt);
        at("bad offset", "2024-05-01T10:20:30+4:30", std::nullopt);
        at("empty fraction", "2024-05-01T10:20:30.Z", std::nullopt);
        at("empty", "", std::nullopt);
        at("words", "yesterday at noon", std::nullopt);
    }

    void dateTimes() {
        QFETCH(QString, text);
        QFETCH(std::optional<QDateTime>, expected);
        const auto read = jsonread::parseDateTime(text.toStdString());
        QCOMPARE(read, expected);
        // QDateTime equality compares instants only, so the time spec is checked as well.
        if (read)
            QCOMPARE(read->timeSpec(), expected->timeSpec());
    }

    void calculation_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<OrderCalculation>("expected");
        QTest::addColumn<bool>("fails");
        // Both an empty object and null read as an all-zero calculation.
        QTest::newRow("empty object") << QByteArray("{}") << OrderCalculation() << false;
        QTest::newRow("null") << QByteArray("null") << OrderCalculation() << false;
        // The expected values follow the field order estimation, delivery cost, preparation time,
        // order cost, total cost, order id, total time.
        QTest::newRow("every field")
            << QByteArray(
                   R"({"estimation":25,"delivery_cost":50,"preparation_time":15,"order_cost":400, "total_cost":450,"order_id":12,"total_time":40})")
            << OrderCalculation{25, 50.0, 15, 400, 450, 12, 40} << false;
        // delivery_cost is the one real-valued field; the others must be JSON integers.
        QTest::newRow("real delivery cost")
            << QByteArray(R"({"delivery_cost":12.75})") << OrderCalculation{0, 12.75, 0, 0, 0, 0, 0} << false;
        // Unlike the order reader, this record converts nothing: text, reals in integer fields,
        // and integers beyond the signed 64-bit range all fail.
        QTest::newRow("order id as text") << QByteArray(R"({"order_id":"12"})") << OrderCalculation() << true;
        QTest::newRow("estimation as real")
            << QByteArray(R"({"estimation":1.5})") << OrderCalculation() << true;
        QTest::newRow("delivery cost as text")
            << QByteArray(R"({"delivery_cost":"50"})") << OrderCalculation() << true;
        QTest::newRow("integer past 64 bits")
            << QByteArray(R"({"total_cost":18446744073709551615})") << OrderCalculation() << true;
    }

    // Runs the shared strict-record check for each calculation row.
    void calculation() { checkStrictRecord<OrderCalculation>(); }

    // The calculation writer emits "orderId" for the order id, and delivery_cost always as a real.
    // Key order is pinned by the exact dump below.
    void writers() {
        const auto written = OrderCalculation{25, 50.0, 15, 400, 450, 12, 40}.toJson();
        const json expected = json::parse(
            R"({"estimation":25,"delivery_cost":50.0,"preparation_time":15, "order_cost":400,"total_cost":450,"orderId":12,"total_time":40})");
        // Compared as parsed JSON first, so a failure here is about values rather than key order.
        QVERIFY(json(written) == expected);
        QVERIFY(written["delivery_cost"].is_number_float());
        const QString inOrder =
            R"({"estimation":25,"delivery_cost":50.0,"preparation_time":15,"order_cost":400,"total_cost":450,"orderId":12,"total_time":40})";
        QCOMPARE(QString::fromStdString(written.dump()), inOrder);
        // Item prices given as integers are written as reals: 200 becomes 200.0. The written item
        // reads back equal.
        const auto item = OrderItem{"/media/a.jpg", "Kabuli", 2, 200, 400}.toJson();
        const QString itemText =
            R"({"image":"/media/a.jpg","food_name":"Kabuli","quantity":2,"price":200.0,"subtotal":400.0})";
        QCOMPARE(QString::fromStdString(item.dump()), itemText);
        QVERIFY(OrderItem::fromJson(json(item)) == (OrderItem{"/media/a.jpg", "Kabuli", 2, 200, 400}));
    }

    void dashboard_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<OrderDashboardStats>("expected");
        QTest::addColumn<bool>("fails");
        // The reader takes the carrying count from "carryting_orders", and total_sale as a real.
        QTest::newRow("every field")
            << QByteArray(
                   R"({"name":"Kabul Grill","image":"/media/v.png","total_sale":1250, "pending_orders":2,"preparing_orders":1,"carryting_orders":3,"delivered_orders":9})")
            << OrderDashboardStats{"Kabul Grill", "/media/v.png", 1250.0, 2, 1, 3, 9} << false;
        // Null total and image read as defaults rather than failing.
        QTest::newRow("null total and image")
            << QByteArray(R"({"total_sale":null,"image":null})") << OrderDashboardStats() << false;
        QTest::newRow("null object") << QByteArray("null") << OrderDashboardStats() << false;
        // A count under "carrying_orders" is ignored, so the stats stay default.
        QTest::newRow("carrying under its plain spelling is not read")
            << QByteArray(R"({"carrying_orders":3})") << OrderDashboardStats() << false;
        // Like the calculation, the dashboard reader refuses text for numbers and numbers for
        // text.
        QTest::newRow("pending as text")
            << QByteArray(R"({"pending_orders":"2"})") << OrderDashboardStats() << true;
        QTest::newRow("total as text")
            << QByteArray(R"({"total_sale":"1250"})") << OrderDashboardStats() << true;
        QTest::newRow("image as number") << QByteArray(R"({"image":5})") << OrderDashboardStats() << true;
    }

    void dashboard() { checkStrictRecord<OrderDashboardStats>(); }

    // Rows for a page of orders. ids lists the orders kept, and skipped is the number of console
    // lines expected for results that could not be read.
    void page_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("ids"); // of the orders read
        QTest::addColumn<int>("skipped"); // console lines for items left out
        // next arrives with escaped slashes; the check in page() expects it unescaped.
        QTest::newRow("full page")
            << QByteArray(
                   R"({"count":7,"next":"http:\/\/h/api/x/?page=2","previous":null, "results":[{"id":1},{"id":2,"status":"delivered"}]})")
            << false << "1,2" << 0;
        // count is required and must be a JSON integer. results is required, and next must not be
        // a number; breaking any of these fails the whole page.
        QTest::newRow("without count") << QByteArray(R"({"results":[]})") << true << "" << 0;
        QTest::newRow("count as text") << QByteArray(R"({"count":"7","results":[]})") << true << "" << 0;
        QTest::newRow("count as real") << QByteArray(R"({"count":7.0,"results":[]})") << true << "" << 0;
        QTest::newRow("without results") << QByteArray(R"({"count":0})") << true << "" << 0;
        QTest::newRow("next as number")
            << QByteArray(R"({"count":1,"next":2,"results":[]})") << true << "" << 0;
        // One item that does not read is left out; the others are shown.
        QTest::newRow("bare number in results")
            << QByteArray(R"({"count":7,"results":[5,{"id":2,"status":"delivered"}]})") << false << "2" << 1;
        // The middle order fails on its unknown status. The other two are kept, so ids run "1,3".
        QTest::newRow("one order with an unknown status")
            << QByteArray(
                   R"({"count":7,"results":[{"id":1},{"status":"lost"},{"id":3,"status":"delivered"}]})")
            << false << "1,3" << 1;
        // Order 1 fails because its name is a number, leaving only order 2.
        QTest::newRow("one order with a number for a name")
            << QByteArray(
                   R"({"count":7,"results":[{"id":1,"customer_name":123},{"id":2,"status":"delivered"}]})")
            << false << "2" << 1;
        // All three results fail in different ways: paid as text, null, and an array. Each is
        // skipped with its own console line.
        QTest::newRow("every order unreadable")
            << QByteArray(R"({"count":7,"results":[{"id":1,"paid":"no"},null,[]]})") << false << "" << 3;
    }

    void page() {
        QFETCH(QByteArray, input);
        QFETCH(bool, fails);
        QFETCH(QString, ids);
        QFETCH(int, skipped);
        const json j = json::parse(input.toStdString());
        const auto read = [&] { return PaginatedResponse<Order>::fromJson(j, Order::fromJson); };
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, read());
            return;
        }
        // Capture starts before the read so that every skip message is collected.
        testsupport::ConsoleCapture console;
        const auto p = read();
        const QStringList lines = testsupport::ConsoleCapture::lines();
        // Each skipped result writes exactly one line beginning "Skipped ".
        QCOMPARE(lines.size(), skipped);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QLatin1String("Skipped ")), qPrintable(line));
        QStringList readIds;
        for (const Order& o : p.results)
            readIds << QString::number(o.id);
        QCOMPARE(readIds.join(','), ids);
        // Every row that reads has a count of 7.
        QCOMPARE(p.count, 7);
        if (p.results.isEmpty())
            return;
        QCOMPARE(p.results.last().status, OrderStatus::delivered);
        // Only the full-page row carries next and previous values to check.
        if (skipped == 0) {
            QCOMPARE(p.next, std::optional<QString>("http://h/api/x/?page=2"));
            QCOMPARE(p.previous, std::nullopt);
        }
        // copyWith replaces the results and keeps count, next and previous.
        const auto dropped = p.copyWith({p.results.last()});
        QCOMPARE(dropped.count, p.count);
        QCOMPARE(dropped.next, p.next);
        QCOMPARE(dropped.results, QList<Order>{p.results.last()});
        // The copy equals the page only when the page already held just its last result. For
        // example, the full page has two results, so the copy differs.
        QCOMPARE(dropped == p, p.results.size() == 1);
    }

    // Describing a value for a message never writes it out whole: a deep value would overflow
    // the stack, a long one flood the console.
    void describeShowsTypeAndSize_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("described");
        // 100,000 levels of nesting: too deep to write out by recursion.
        const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
        QTest::newRow("short text") << QByteArray(R"("kabul")") << "kabul";
        QTest::newRow("long text") << ('"' + QByteArray(200, 'x') + '"') << QString(64, 'x') + "...";
        // Here the expected text keeps 63 x's, not 64. The trailing bytes are dropped whole rather
        // than cut partway through.
        QTest::newRow("long text cut before a letter")
            << ('"' + QByteArray(63, 'x') + "\xd8\xa8\xd8\xa8" + '"') << QString(63, 'x') + "...";
        QTest::newRow("integer") << QByteArray("50") << "50";
        QTest::newRow("real") << QByteArray("50.0") << "50.0";
        QTest::newRow("flag") << QByteArray("true") << "true";
        QTest::newRow("null") << QByteArray("null") << "null";
        QTest::newRow("list") << QByteArray("[1, 2, [3]]") << "a list of 3";
        QTest::newRow("object") << QByteArray(R"({"a": 1, "b": [2]})") << "an object of 2 members";
        // Only the outer list is counted, so the deep value is described as a list of one element.
        QTest::newRow("100,000 nested lists") << deep << "a list of 1";
    }
    // jsonread::describe gives the short form used in reader error messages.
    void describeShowsTypeAndSize() {
        QFETCH(QByteArray, value);
        QFETCH(QString, described);
        const json j = json::parse(value.toStdString());
        QCOMPARE(QString::fromStdString(jsonread::describe(j)), described);
    }

    // The lenient readers take a list or an object as no number and no flag without writing it
    // out; the reader that keeps any value as text refuses one nested too deep.
    void lenientReadersOnDeepValues() {
        // A deep value sits next to a shallow one under separate keys of one object.
        const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
        const json j = json::parse(R"({"shallow": [1, {"a": [2]}], "deep": )" + deep + "}");
        // The lenient readers give their defaults for the list: none, 0 and false. They do not
        // fail on it.
        QCOMPARE(jsonread::intOrNone(j, "deep"), std::nullopt);
        QCOMPARE(jsonread::amount(j, "deep"), 0);
        QCOMPARE(jsonread::lenientFlag(j, "deep"), false);
        QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonread::anyAsText(j, "deep"));
        // Shallow values are written compactly as text.
        QCOMPARE(jsonread::anyAsText(j, "shallow"), QStringLiteral(R"([1,{"a":[2]}])"));
        const json nested32 = json::parse(R"({"v": )" + std::string(32, '[') + std::string(32, ']') + "}");
        // 32 levels write as 64 bracket characters; one more level is refused.
        QCOMPARE(jsonread::anyAsText(nested32, "v").size(), 64);
        const json nested33 = json::parse(R"({"v": )" + std::string(33, '[') + std::string(33, ']') + "}");
        QVERIFY_THROWS_EXCEPTION(JsonReadError, jsonread::anyAsText(nested33, "v"));
    }

    // Loads a translation table with texts for two statuses only, to check both translated and
    // untranslated names.
    void statusNames() {
        QTemporaryDir dir;
        QFile table(dir.filePath("en-US.json"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // Keys take the form "order_status." plus the status's wire name.
        table.write(R"({"order_status.waiting":"Waiting","order_status.carrying":"On the way"})");
        table.close();
        // Points the preferences store at the temporary directory before localization starts.
        testsupport::usePreferencesIn(dir);
        kit::LocalizationConfig config;
        config.supportedLocales = {{"en", "US"}};
        config.startLocale = config.fallbackLocale = {"en", "US"};
        config.path = dir.path();
        // The start and fallback locales are both en-US, so the table written above is the one
        // used.
        kit::Localization::instance().init(config);

        // The wire names in enum order. Index i must match both the status read from the name and
        // kAll[i].
        const QStringList wire{"waiting", "preparing", "delivered", "carrying", "cancelled"};
        for (int i = 0; i < wire.size(); ++i) {
            QCOMPARE(int(OrderStatusEx::fromString(wire[i])), i);
            QCOMPARE(OrderStatusEx::wireName(OrderStatusEx::kAll[i]), wire[i]);
        }
        QCOMPARE(OrderStatusEx::toLongString(OrderStatus::wait), "Waiting");
        QCOMPARE(OrderStatusEx::toLongString(OrderStatus::carrying), "On the way");
        // A status with no translation shows its lookup key.
        QCOMPARE(OrderStatusEx::toLongString(OrderStatus::delivered),
                 "order_status.delivered"); // no text yet
        // Reading a status is case-sensitive; the error gives the text exactly as passed.
        try {
            OrderStatusEx::fromString("WAITING");
            QFAIL("an unknown status was read");
        } catch (const JsonReadError& e) {
            QCOMPARE(QString(e.what()), "Unknown Order Status: WAITING");
        }
    }
};

// Runs the order record tests without a GUI application object.
QTEST_GUILESS_MAIN(TestOrderRecords)
#include "test_order_records.moc"
