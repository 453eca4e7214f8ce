/*
 * Checks that the quick readers give exactly what the full route gives. The full route decodes the
 * whole body with kit::http::decodeBody and builds the page with PaginatedResponse::fromJson, or a
 * single order with Order::fromJson. Each data row pairs a body with whether readPlainOrderPage or
 * Order::readPlain should manage on its own. When the quick reader manages, its text must match
 * the full route's text. In every case readOrderPage, or NewOrderMessage::fromJson, must still
 * give the same page, the same console lines or the same JsonReadError.
 */
#include "support/console_capture.h"
#include "support/order_text.h"

#include <infrastructure/repositories/order_page_reader.h>
#include <infrastructure/services/socker_models/new_order_message.h>
#include <kit/core/http/body_decoding.h>

#include <QtTest>

using namespace orvane;

namespace {

// The page as the client decoded it and the page reader read it before the quick reader.
PaginatedResponse<Order> parsedWhole(const QByteArray& raw, const QByteArray& contentType) {
    // Any JsonReadError from decoding, from the page or from an order escapes unchanged, and
    // refusedAsBefore relies on that.
    return PaginatedResponse<Order>::fromJson(kit::http::decodeBody(raw, contentType), &Order::fromJson);
}

QString describe(const PaginatedResponse<Order>& page) {
    QStringList orders;
    for (const Order& o : page.results)
        orders << testsupport::orderText(o);
    // The three strings go in one arg call, so a % sign inside a link or an order's text is not
    // taken for a later placeholder.
    return QStringLiteral("count %1 next %2 previous %3: %4")
        .arg(page.count)
        .arg(page.next.value_or(QStringLiteral("none")), page.previous.value_or(QStringLiteral("none")),
             orders.join(QStringLiteral(" / ")));
}

// An order read by read, or the refusal's text.
template <typename Read> QString outcome(Read read) {
    // Turns either result into text, so an order and a refusal compare as plain strings. Only
    // JsonReadError is caught, so any other exception fails the test.
    try {
        return testsupport::orderText(read());
    } catch (const JsonReadError& e) {
        return QStringLiteral("refused: ") + QString::fromUtf8(e.what());
    }
}

// One full order reused by both test sets: a name with escapes and an embedded quote, a
// destination pair, a price as text, a numeric delivery cost, and two items, one with an empty
// image and a quantity given as text.
const char* const kOrder = R"({"id": 101, "customer_name": "Ahmad \u0643\u0631\u06cc\u0645\u06cc \"A\"",
 "payment_type": "dirid_payment", "user_phone": "+93700000101", "destination": [34.5362, 69.1651],
 "total_items": 3, "total_price": "800.50", "delivery_cost": 50.0, "status": "waiting", "paid": false,
 "created_at": "2025-05-20T12:05:00.123456+04:30", "user": 21,
 "items": [{"image": "/m/1.jpg", "food_name": "Chapli Kabob", "quantity": 1, "price": 400, "subtotal": 400},
           {"image": "", "food_name": "Bolani", "quantity": "2", "price": 200.25, "subtotal": 400.5}]})";

QByteArray pageOf(const QByteArray& results,
                  const QByteArray& head = "\"count\": 7, \"next\": \"http:/"
                                           "/h/api/x/?page=2\", \"previous\": null") {
    return "{" + head + R"(, "results": [)" + results + "]}";
}

} // namespace

// Qt Test case. Each _data slot fills rows and the slot of the same name runs once per row,
// reading the columns with QFETCH.
class TestOrderPageReader : public QObject {
    Q_OBJECT

private slots:
    // Whatever the body, the quick reader reads what the whole document read; quick says whether
    // it got there without the whole document.
    void sameAsWholeDocument_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("contentType");
        // True when readPlainOrderPage should give a page, false when it should give nothing and
        // leave the work to the long way.
        QTest::addColumn<bool>("quick");
        const QByteArray order(kOrder);
        const QByteArray jsonType("application/json; charset=utf-8");
        // Two copies of kOrder and one order with only an id, so missing fields must come out the
        // same both ways.
        QTest::newRow("plain orders") << pageOf(order + "," + order + R"(,{"id": 102})") << jsonType << true;
        // A head with only a count: next and previous are absent and the results list is empty.
        QTest::newRow("empty page") << pageOf("", R"("count": 0)") << jsonType << true;
        // Numbers at the edges are all taken by the quick reader and must map as fromJson maps
        // them. They include an id at the unsigned 64-bit maximum, a negative count, exponents, a
        // number where text is expected, and text or a flag where a number is expected.
        QTest::newRow("every number form")
            << pageOf(R"({"id": 18446744073709551615, "total_items": -4, "user": 1.9e3, "total_price": 5,
                          "user_phone": 937001, "delivery_cost": 1e2, "items": [{"quantity": 2.7, "price": "x"}]},
                         {"id": "12", "user": true, "delivery_cost": -0.5, "user_phone": false})")
            << jsonType << true;
        QTest::newRow("nulls everywhere")
            << pageOf(R"({"id": null, "customer_name": null, "payment_type": null, "user_phone": null,
                          "destination": null, "total_items": null, "total_price": null, "delivery_cost": null,
                          "status": null, "paid": null, "created_at": null, "user": null, "items": null})",
                      R"("count": 1, "next": null)")
            << jsonType << true;
        // Duplicate members at page, order and item level. Both readers must agree on which value
        // counts, including a later null after an earlier list.
        QTest::newRow("repeated keys: the last wins")
            << pageOf(
                   R"({"id": 1, "id": 2, "items": [{"food_name": "A"}], "items": [{"food_name": "B", "food_name": "C"}],
                          "destination": [1, 2], "destination": [3], "status": "delivered", "status": null},
                         {"id": 3, "items": [{"food_name": "A"}], "items": null, "destination": [1], "destination": null})",
                   R"("count": 1, "count": 9, "next": "a", "next": null)")
            << jsonType << true;
        // Unread members hold nested containers, and a nested "results" or "items" under meta must
        // not be taken for the page's own.
        QTest::newRow("keys nobody reads, nested")
            << pageOf(R"({"id": 5, "extra": {"a": [1, {"b": [2, {}]}], "c": null}, "more": [[], {}],
                          "items": [{"food_name": "A", "note": {"x": [1]}}]})",
                      R"("count": 2, "meta": {"results": 5, "items": []}, "tags": [1, [2]])")
            << jsonType << true;
        // Elements of the wrong type inside destination and items are skipped the same way by both
        // readers.
        QTest::newRow("lists with elements the readers skip")
            << pageOf(R"({"id": 6, "destination": [1, "x", [2], {"c": 3}, true, null, 4.5],
                          "items": [1, null, "x", [{"food_name": "Z"}], {"food_name": "A"}]})")
            << jsonType << true;
        // A date alone, one to the minute, text that is no date and an impossible calendar day:
        // whatever fromJson makes of each, the quick reader must make the same.
        QTest::newRow("dates of every kind")
            << pageOf(R"({"id": 1, "created_at": "2024-05-01"}, {"id": 2, "created_at": "2024-05-01T10:20Z"},
                         {"id": 3, "created_at": "not a date"}, {"id": 4, "created_at": "2024-02-30T10:00:00"})")
            << jsonType << true;
        // Every JSON escape, a surrogate pair, an escaped NUL, and escapes inside a key and inside
        // a status value. These must still match the known names after unescaping.
        QTest::newRow("escapes and UTF-8")
            << pageOf("{\"id\": 1, \"customer_name\": \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t "
                      "\\u0041\\u06a9\\u20ac\\ud83d\\ude00 \\u0000 z\", \"status\": \"\\u0064elivered\", "
                      "\"\\u0075ser\": 7, \"items\": [{\"food_name\": \"کباب 😀 €\"}]}")
            << jsonType << true;
        // Spaces, tabs and line breaks before, between and after every token.
        QTest::newRow("white space everywhere")
            << QByteArray(" \r\n\t{ \"count\" :\n1 , \"results\" : [ { \"id\" : 1 , \"items\" : [ ] } ] }\n ")
            << jsonType << true;
        // What the quick reader does not take goes the long way, with the same result.
        QTest::newRow("a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + pageOf(R"({"id": 1})") << jsonType << false;
        // An integer too long for 64 bits makes the quick reader give up, while the long way still
        // reads the page.
        QTest::newRow("an integer past 64 bits")
            << pageOf(R"({"id": 1, "user": 123456789012345678901234})") << jsonType << false;

        // A hundred nested lists in a member nobody reads make the quick reader give up, but the
        // page read the long way is unchanged.
        QTest::newRow("deep nesting in a key nobody reads")
            << pageOf(R"({"id": 1, "extra": )" + QByteArray(100, '[') + QByteArray(100, ']') + "}")
            << jsonType << false;
        // What the readers refuse or skip goes the long way, with the same result.
        QTest::newRow("an order the reader refuses")
            << pageOf(R"({"id": 1, "customer_name": 5}, {"id": 2, "paid": "yes"}, {"id": 3})") << jsonType
            << false;
        QTest::newRow("an item the reader refuses")
            << pageOf(
                   R"({"id": 1, "items": [{"food_name": ["x"]}]}, {"id": 2, "items": [{"image": 3}]}, {"id": 3})")
            << jsonType << false;
        // Results elements that are null, a number or a list rather than an object.
        QTest::newRow("elements that are no orders")
            << pageOf(R"(null, 5, [], {"id": 4})") << jsonType << false;
        // The quick page reader gives up on these, unlike the same row in the new-order set, where
        // readPlain takes them.
        QTest::newRow("a phone and a cost that are lists or objects")
            << pageOf(R"({"id": 1, "user_phone": {"n": [1, 2]}, "delivery_cost": [50, "x"]})") << jsonType
            << false;
        // Items given as an object and a destination given as text.
        QTest::newRow("a list field of another type")
            << pageOf(R"({"id": 1, "items": {"a": 1}}, {"id": 2, "destination": "here"}, {"id": 3})")
            << jsonType << false;
        // A created_at given as a number.
        QTest::newRow("a date that is no text")
            << pageOf(R"({"id": 1, "created_at": 5}, {"id": 2})") << jsonType << false;
        // Two results members: the quick reader gives up, and the long way must match the
        // whole-document reading.
        QTest::newRow("results twice")
            << QByteArray(R"({"count": 1, "results": [{"id": 1}], "results": [{"id": 2}]})") << jsonType
            << false;
    }
    void sameAsWholeDocument() {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, quick);
        // Captures the console during the whole-document read, so the warnings for skipped orders
        // can be compared with readOrderPage's.
        testsupport::ConsoleCapture console;
        const QString whole = describe(parsedWhole(raw, contentType));
        const QStringList wholeLines = testsupport::ConsoleCapture::lines();
        // The quick reader gets only the raw bytes, never the content type.
        const auto plain = readPlainOrderPage(std::string_view(raw.constData(), size_t(raw.size())));
        QCOMPARE(plain.has_value(), quick);
        if (plain)
            QCOMPARE(describe(*plain), whole);
        // A fresh capture starts before readOrderPage, so the lines compared with wholeLines come
        // from readOrderPage alone.
        testsupport::ConsoleCapture again;
        QCOMPARE(describe(readOrderPage(raw, contentType)), whole);
        // An order skipped the long way says so once, as before.
        QCOMPARE(testsupport::ConsoleCapture::lines(), wholeLines);
    }

    // A body the page reader refuses is refused the same, quick reader or not.
    void refusedAsBefore_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("contentType");
        const QByteArray jsonType("application/json");
        QTest::newRow("no count") << QByteArray(R"({"results": []})") << jsonType;
        // 1.0 is refused even though its value is whole: the count must be written as an integer.
        QTest::newRow("a count that is no integer")
            << QByteArray(R"({"count": 1.0, "results": []})") << jsonType;
        // A count at the unsigned 64-bit maximum is refused.
        QTest::newRow("a count too large")
            << QByteArray(R"({"count": 18446744073709551615, "results": []})") << jsonType;
        QTest::newRow("a next that is no text")
            << QByteArray(R"({"count": 1, "next": 2, "results": []})") << jsonType;
        QTest::newRow("a next that is a list")
            << QByteArray(R"({"count": 1, "next": [], "results": []})") << jsonType;
        QTest::newRow("no results") << QByteArray(R"({"count": 1})") << jsonType;
        QTest::newRow("results that are no list")
            << QByteArray(R"({"count": 1, "results": {"id": 1}})") << jsonType;
        // A results member that is null is refused like a missing one.
        QTest::newRow("results null") << QByteArray(R"({"count": 1, "results": null})") << jsonType;
        // The top level must be an object, not a list holding one.
        QTest::newRow("a list for a page") << QByteArray(R"([{"count": 1, "results": []}])") << jsonType;
        QTest::newRow("a number for a page") << QByteArray("5") << jsonType;
        QTest::newRow("cut short") << QByteArray(R"({"count": 1, "results": [{"id": 1})") << jsonType;
        QTest::newRow("text after the page") << QByteArray(R"({"count": 1, "results": []} x)") << jsonType;
        QTest::newRow("not json") << QByteArray("<html>busy</html>") << jsonType;
        // A valid JSON page is refused when the content type says text/plain.
        QTest::newRow("a page sent as text")
            << QByteArray(R"({"count": 1, "results": []})") << QByteArray("text/plain");
        // A NUL byte after an otherwise complete page.
        QTest::newRow("a NUL byte") << QByteArray(R"({"count": 1, "results": []})") + QByteArray(1, '\0')
                                    << jsonType;
        QTest::newRow("empty") << QByteArray() << jsonType;
        QTest::newRow("only white space") << QByteArray(" \n") << jsonType;
        // A real beyond the range of a double is refused rather than read as an infinite price.
        QTest::newRow("a real too large")
            << QByteArray(R"({"count": 1, "results": [{"total_price": 1e400}]})") << jsonType;
        // Text the parser refuses, in the page's strings and numbers.
        const char* const refused[] = {"\"a\xC0\xAF\"",
                                       "\"a\xED\xA0\x80\"",
                                       "\"a\xF4\x90\x80\x80\"",
                                       "\"a\xE2\x82\"",
                                       "\"a\x80\"",
                                       "\"a\x01\"",
                                       "\"\\ud800\"",
                                       "\"\\udc00\"",
                                       "\"\\ud800\\u0041\"",
                                       "\"\\x41\"",
                                       "\"\\u12g4\"",
                                       "01",
                                       "-",
                                       "1.",
                                       "1e",
                                       ".5",
                                       "+1",
                                       "1.5e+",
                                       "tru",
                                       "nul",
                                       "\"open"};
        // Each refused value becomes the customer_name of the only order, in a row named after the
        // value.
        for (const char* value : refused) {
            QTest::addRow("refused: %s", value)
                << QByteArray(R"({"count": 1, "results": [{"customer_name": )") + value + "}]}" << jsonType;
        }
    }
    void refusedAsBefore() {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, contentType);
        // Both routes must throw JsonReadError. The quick reader is not called here, because
        // readOrderPage decides for itself whether to use it.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, parsedWhole(raw, contentType));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readOrderPage(raw, contentType));
    }

    // The one order of a NEW_ORDER read in one pass over its members is the order the field search
    // reads; quick says whether the pass gives it, and it gives up only where the reader refuses.
    void newOrderSameAsFieldSearch_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("quick");
        // kOrder alone, without a page around it.
        QTest::newRow("a plain order") << QByteArray(kOrder) << true;
        QTest::newRow("an empty object") << QByteArray("{}") << true;
        // Number forms as in the page set, plus a negative zero subtotal.
        QTest::newRow("every number form")
            << QByteArray(R"({"id": 18446744073709551615, "total_items": -4, "user": 1.9e3, "total_price": 5,
                 "user_phone": 937001, "delivery_cost": 1e2, "items": [{"quantity": 2.7, "price": "x",
                 "subtotal": -0.0}]})")
            << true;
        // Numbers given as text with spaces or a plus sign, and flags where numbers are expected:
        // readPlain must map each one as fromJson does.
        QTest::newRow("numbers as text and flags")
            << QByteArray(R"({"id": "12", "user": true, "total_items": " 7 ", "total_price": "+1.5",
                 "delivery_cost": -0.5, "user_phone": false, "paid": true})")
            << true;
        // A delivery cost at the signed 64-bit minimum and a phone at the unsigned 64-bit maximum.
        QTest::newRow("whole numbers as a cost and a phone")
            << QByteArray(
                   R"({"id": -3, "delivery_cost": -9223372036854775808, "user_phone": 18446744073709551615})")
            << true;
        // Containers for the phone and the cost: here readPlain takes them, unlike the page
        // reader's row of the same name.
        QTest::newRow("a phone and a cost that are lists or objects")
            << QByteArray(
                   R"({"id": 4, "user_phone": {"n": [1, 2.50, "x"]}, "delivery_cost": [50, null, true]})")
            << true;
        QTest::newRow("a cost and a phone that are null or flags")
            << QByteArray(R"({"id": 4, "delivery_cost": true, "user_phone": null})") << true;
        QTest::newRow("nulls everywhere")
            << QByteArray(R"({"id": null, "customer_name": null, "payment_type": null, "user_phone": null,
                 "destination": null, "total_items": null, "total_price": null, "delivery_cost": null,
                 "status": null, "paid": null, "created_at": null, "user": null, "items": null})")
            << true;
        QTest::newRow("repeated keys: the last wins")
            << QByteArray(R"({"id": 1, "id": 2, "items": [{"food_name": "A"}], "items": [{"food_name": "B",
                 "food_name": "C"}], "destination": [1, 2], "destination": [3], "status": "delivered",
                 "status": null})")
            << true;
        // Keys that differ from known ones only in case, by a trailing space or by a letter must
        // not be taken for them.
        QTest::newRow("keys nobody reads, and near misses")
            << QByteArray(R"({"id": 5, "extra": {"a": [1, {"b": [2, {}]}]}, "ID": 9, "id ": 8, "item": [],
                 "users": 3, "statuses": 1, "items": [{"food_name": "A", "Food_name": 1, "note": {"x": [1]}}]})")
            << true;
        QTest::newRow("lists with elements the readers skip")
            << QByteArray(R"({"id": 6, "destination": [1, "x", [2], {"c": 3}, true, null, 4.5],
                 "items": [1, null, "x", [{"food_name": "Z"}], {"food_name": "A"}]})")
            << true;
        QTest::newRow("escapes and UTF-8")
            << QByteArray("{\"id\": 1, \"customer_name\": \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t "
                          "\\u0041\\u06a9\\u20ac\\ud83d\\ude00 \\u0000 z\", \"status\": \"\\u0064elivered\", "
                          "\"\\u0075ser\": 7, \"items\": [{\"food_name\": \"کباب 😀 €\"}]}")
            << true;
        // A payment type in capitals and an impossible calendar day are accepted by both readers
        // and must come out the same.
        QTest::newRow("payment types and dates")
            << QByteArray(
                   R"({"id": 1, "payment_type": "DIRID_PAYMENT", "created_at": "2024-02-30T10:00:00"})")
            << true;
        QTest::newRow("missing fields: only an id") << QByteArray(R"({"id": 2})") << true;
        // What the reader refuses: the pass gives up, and the refusal is the reader's own.
        QTest::newRow("a name that is a number") << QByteArray(R"({"id": 1, "customer_name": 5})") << false;
        QTest::newRow("paid as text") << QByteArray(R"({"id": 2, "paid": "yes"})") << false;
        // A status that differs only in case is refused, not mapped.
        QTest::newRow("an unknown status") << QByteArray(R"({"id": 3, "status": "Waiting"})") << false;
        QTest::newRow("a date that is no text") << QByteArray(R"({"id": 4, "created_at": 5})") << false;
        QTest::newRow("items that are an object") << QByteArray(R"({"id": 5, "items": {"a": 1}})") << false;
        QTest::newRow("a destination that is text")
            << QByteArray(R"({"id": 6, "destination": "here"})") << false;
        QTest::newRow("an item the reader refuses")
            << QByteArray(R"({"id": 7, "items": [{"food_name": "A"}, {"image": 3}]})") << false;
        // A phone nested forty lists deep: readPlain gives up, and fromJson refuses it too.
        QTest::newRow("a phone nested too deep")
            << QByteArray(R"({"id": 8, "user_phone": )") + QByteArray(40, '[') + QByteArray(40, ']') + "}"
            << false;
    }
    void newOrderSameAsFieldSearch() {
        QFETCH(QByteArray, data);
        QFETCH(bool, quick);
        // Every row is valid JSON, so the parse itself does not throw.
        const nlohmann::json order = nlohmann::json::parse(data.toStdString());
        const QString searched = outcome([&] { return Order::fromJson(order); });
        const std::optional<Order> plain = Order::readPlain(order);
        // When readPlain gives nothing, the field search must have refused with its own text
        // rather than read an order.
        QCOMPARE(plain.has_value(), quick);
        if (plain)
            QCOMPARE(testsupport::orderText(*plain), searched);
        else
            QVERIFY2(searched.startsWith(QStringLiteral("refused: ")), qPrintable(searched));
        // The same object as the data of a NEW_ORDER message: the message reader must give the
        // same order, or the same refusal text, as Order::fromJson.
        const nlohmann::json message = {{"type", "NEW_ORDER"}, {"data", order}};
        QCOMPARE(outcome([&] { return NewOrderMessage::fromJson(message).data; }), searched);
    }
};

// Runs the tests without a GUI application object. The moc include that follows is needed because
// a Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestOrderPageReader)
#include "test_order_page_reader.moc"
