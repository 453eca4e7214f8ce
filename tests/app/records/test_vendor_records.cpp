/*
 * Tests reading, writing, copying and comparing Vendor records, and reading VendorOverview sales
 * summaries from JSON. A fixed vendor document is the base for every case: withMembers patches
 * members into it, Vendor::fromJson reads the result, and vendorField turns the chosen field back
 * into text. That lets one data-driven table check both successful reads and JsonReadError
 * failures. Translations are loaded in initTestCase before any other slot runs, because
 * vendorTypes compares a display name with kit::tr.
 */
#include "support/app_locales.h"

#include <domain/json_read.h>
#include <domain/vendor/vendor.h>
#include <domain/vendor/vendor_overview.h>

#include <QtTest>

using namespace orvane;
using nlohmann::json;

namespace {

// The base vendor. The reading table changes one or two of its members per row, and vendorWriter
// expects toJson to emit its members in the writer's own order rather than this one.
const char* kVendorJson = R"({"id": 11, "vendor_name": "Demo Kabob House", "image": "/media/cover.jpg",
  "logo": "/media/logo.png", "latitude": 34.5281, "longitude": 69.1723, "city": "kabul", "is_approved": true,
  "vendor_license": "/media/licence.pdf", "reward_percentage": 5.5, "vendor_type": 1, "mfdd": 8, "mfcfd": 3,
  "min_order_price": 150, "delivery_fee_km": 20})";

// Returns base with patch applied: each member of patch overwrites or adds the same key, except
// that the text "<drop>" removes the key, which is how rows test an absent member. Both texts must
// be valid JSON, or json::parse throws.
json withMembers(const char* base, const QByteArray& patch) {
    json j = json::parse(base);
    const json changes = json::parse(patch.toStdString());
    for (const auto& [key, value] : changes.items()) {
        // This compares with a JSON string, so a value of any other type never matches and is
        // assigned as it is.
        if (value == "<drop>")
            j.erase(key);
        else
            j[key] = value;
    }
    return j;
}

// Renders an optional count for the table: a value as its decimal number, so 8 gives "8", and an
// empty optional as "none".
QString optionalText(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QStringLiteral("none");
}

// The field of a vendor by its JSON key, as text, for the table below.
QString vendorField(const Vendor& v, const QString& key) {
    if (key == "vendor_type")
        return v.vendorType ? QString::number(v.vendorType->id()) : "none";
    if (key == "is_approved")
        return v.isApproved ? "true" : "false";
    // Shortest round-trip formatting, so a latitude of 34.52 reads back as "34.52" and 34.0 as
    // "34".
    if (key == "latitude")
        return QString::number(v.latitude, 'g', QLocale::FloatingPointShortest);
    if (key == "reward_percentage")
        return QString::number(v.rewardPercentage, 'g', QLocale::FloatingPointShortest);
    if (key == "vendor_license")
        return v.vendorLicense;
    if (key == "id")
        return QString::number(v.id);
    if (key == "mfdd")
        return optionalText(v.maxFoodDeliveryDistance);
    if (key == "min_order_price")
        return optionalText(v.minOrderPrice);
    if (key == "vendor_name")
        return v.name;
    // Any key not handled above gives "?", so a row naming such a key fails its comparison.
    return "?";
}

} // namespace

class TestVendorRecords : public QObject {
    Q_OBJECT
private slots:
    // Loads the en-US bundle translations before any test slot, which vendorTypes needs to tell a
    // translated name from its key.
    void initTestCase() { testsupport::useBundleTranslations(testsupport::kEnUs); }

    void vendorReads() {
        const Vendor v = Vendor::fromJson(json::parse(kVendorJson));
        QCOMPARE(v.name, "Demo Kabob House");
        QCOMPARE(v.id, 11);
        QVERIFY(v.isApproved);
        QCOMPARE(v.vendorType->id(), 1);
        QCOMPARE(v.maxFoodDeliveryDistance, std::optional<qint64>(8));
        QCOMPARE(v.rewardPercentage, 5.5);
        QCOMPARE(v.city, "kabul");
    }

    // One changed member each: what the field then reads as, or "fails".
    void vendorReading_data() {
        // The members patched into kVendorJson, the key read back through vendorField, and the
        // expected text, where "fails" means fromJson must throw JsonReadError.
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("read");
        QTest::newRow("type 2") << QByteArray(R"({"vendor_type": 2})") << "vendor_type"
                                << "2";
        // Only known type ids are accepted: 7 throws, while null reads as having no type.
        QTest::newRow("type 7 unknown") << QByteArray(R"({"vendor_type": 7})") << "vendor_type"
                                        << "fails";
        QTest::newRow("type null") << QByteArray(R"({"vendor_type": null})") << "vendor_type"
                                   << "none";
        // vendor_type must be a JSON integer; neither the text "2" nor the real 2.0 is taken.
        QTest::newRow("type the text 2") << QByteArray(R"({"vendor_type": "2"})") << "vendor_type"
                                         << "fails";
        QTest::newRow("type 2.0") << QByteArray(R"({"vendor_type": 2.0})") << "vendor_type"
                                  << "fails";
        // With is_approved dropped or null, the reader falls back to "approved", which takes text
        // such as "Yes" and numbers such as 1. A present false is not overridden.
        QTest::newRow("approved Yes as fallback")
            << QByteArray(R"({"is_approved": "<drop>", "approved": "Yes"})") << "is_approved"
            << "true";
        QTest::newRow("is_approved false wins")
            << QByteArray(R"({"is_approved": false, "approved": true})") << "is_approved"
            << "false";
        QTest::newRow("is_approved null, approved 1")
            << QByteArray(R"({"is_approved": null, "approved": 1})") << "is_approved"
            << "true";
        QTest::newRow("is_approved text no") << QByteArray(R"({"is_approved": "no"})") << "is_approved"
                                             << "false";
        QTest::newRow("is_approved TRUE") << QByteArray(R"({"is_approved": "TRUE"})") << "is_approved"
                                          << "true";
        // Latitude takes numbers and numeric text. Non-numeric text, nan, infinities, hex floats,
        // overflowing text like 1e400 and booleans all read as 0 instead of failing.
        QTest::newRow("latitude text") << QByteArray(R"({"latitude": "34.52"})") << "latitude"
                                       << "34.52";
        QTest::newRow("latitude north") << QByteArray(R"({"latitude": "north"})") << "latitude"
                                        << "0";
        QTest::newRow("latitude integer") << QByteArray(R"({"latitude": 34})") << "latitude"
                                          << "34";
        QTest::newRow("latitude nan") << QByteArray(R"({"latitude": "nan"})") << "latitude"
                                      << "0";
        QTest::newRow("latitude inf") << QByteArray(R"({"latitude": "inf"})") << "latitude"
                                      << "0";
        QTest::newRow("latitude -infinity") << QByteArray(R"({"latitude": "-infinity"})") << "latitude"
                                            << "0";
        QTest::newRow("latitude hex float") << QByteArray(R"({"latitude": "0x1p5"})") << "latitude"
                                            << "0";
        QTest::newRow("latitude 1e400") << QByteArray(R"({"latitude": "1e400"})") << "latitude"
                                        << "0";
        QTest::newRow("latitude a flag") << QByteArray(R"({"latitude": true})") << "latitude"
                                         << "0";
        // reward_percentage falls back to the camelCase key, which also takes numeric text; when
        // both keys are present, the snake_case one wins.
        QTest::newRow("reward fallback key")
            << QByteArray(R"({"reward_percentage": "<drop>", "rewardPercentage": "7.25"})")
            << "reward_percentage"
            << "7.25";
        QTest::newRow("reward first key wins")
            << QByteArray(R"({"reward_percentage": 2, "rewardPercentage": 9})") << "reward_percentage"
            << "2";
        QTest::newRow("licence fallback key")
            << QByteArray(R"({"vendor_license": null, "vendorLicense": "/l.pdf"})") << "vendor_license"
            << "/l.pdf";
        // The licence, like the name, must be text when present; a number throws.
        QTest::newRow("licence a number") << QByteArray(R"({"vendor_license": 5})") << "vendor_license"
                                          << "fails";
        // Unlike vendor_type, mfdd never throws in these rows. A real, non-numeric text, or a
        // number beyond qint64 range (18446744073709551615 is the largest unsigned 64-bit value)
        // reads as none, while the text "5" is taken.
        QTest::newRow("mfdd 5.0") << QByteArray(R"({"mfdd": 5.0})") << "mfdd"
                                  << "none";
        QTest::newRow("mfdd text 5") << QByteArray(R"({"mfdd": "5"})") << "mfdd"
                                     << "5";
        QTest::newRow("mfdd text five") << QByteArray(R"({"mfdd": "five"})") << "mfdd"
                                        << "none";
        QTest::newRow("mfdd huge") << QByteArray(R"({"mfdd": 18446744073709551615})") << "mfdd"
                                   << "none";
        QTest::newRow("mfdd 1e30") << QByteArray(R"({"mfdd": 1e30})") << "mfdd"
                                   << "none";
        QTest::newRow("min order absent")
            << QByteArray(R"({"min_order_price": "<drop>"})") << "min_order_price"
            << "none";
        // The id takes numeric text; null and a non-whole real both read as 0.
        QTest::newRow("id text") << QByteArray(R"({"id": "11"})") << "id"
                                 << "11";
        QTest::newRow("id none") << QByteArray(R"({"id": null})") << "id"
                                 << "0";
        QTest::newRow("id real") << QByteArray(R"({"id": 11.5})") << "id"
                                 << "0";
        // An absent name reads as empty text, yet a number in its place throws.
        QTest::newRow("name absent") << QByteArray(R"({"vendor_name": "<drop>"})") << "vendor_name"
                                     << "";
        QTest::newRow("name a number") << QByteArray(R"({"vendor_name": 5})") << "vendor_name"
                                       << "fails";
    }
    void vendorReading() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, key);
        QFETCH(QString, read);
        const json j = withMembers(kVendorJson, patch);
        // Failure rows stop here, and their key column plays no part.
        if (read == "fails") {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, Vendor::fromJson(j));
            return;
        }
        QCOMPARE(vendorField(Vendor::fromJson(j), key), read);
    }

    // Keys are compared in sequence, so both the set of written members and their order are fixed.
    // The dump-and-parse round trip must give an equal vendor, and an empty vendor writes null for
    // its type and mfdd instead of leaving them out.
    void vendorWriter() {
        const Vendor v = Vendor::fromJson(json::parse(kVendorJson));
        QStringList keys;
        const auto out = v.toJson();
        for (const auto& [key, value] : out.items())
            keys << QString::fromStdString(key);
        QCOMPARE(keys, (QStringList{"vendor_name", "image", "logo", "city", "latitude", "longitude",
                                    "vendor_type", "mfdd", "mfcfd", "min_order_price", "delivery_fee_km",
                                    "id", "is_approved", "vendor_license", "reward_percentage"}));
        QVERIFY(Vendor::fromJson(json::parse(out.dump())) == v);
        QVERIFY(Vendor::empty().toJson()["vendor_type"].is_null());
        QVERIFY(Vendor::empty().toJson()["mfdd"].is_null());
    }

    void vendorCopyAndEquality() {
        const Vendor v = Vendor::fromJson(json::parse(kVendorJson));
        Vendor elsewhere = v;
        elsewhere.city = "herat";
        QVERIFY(elsewhere == v); // the city takes no part
        // In copyWith a std::nullopt member leaves the field unchanged, so minOrderPrice stays 150
        // while the city changes.
        const Vendor copy = v.copyWith({.minOrderPrice = std::nullopt, .city = "herat"});
        QCOMPARE(copy.minOrderPrice, std::optional<qint64>(150));
        QCOMPARE(copy.city, "herat");
        const Vendor changed = v.copyWith({.vendorType = VendorType::juiceshop, .deliveryFeeKm = 25});
        QCOMPARE(changed.vendorType->id(), 3);
        QCOMPARE(changed.deliveryFeeKm, std::optional<qint64>(25));
        QVERIFY(!(changed == v));
        // Fields that copyWith was not given carry over from the source.
        QCOMPARE(changed.logo, v.logo);
        // Defaults of Vendor::empty: city "kabul", id 0 and no vendor type.
        const Vendor e = Vendor::empty();
        QCOMPARE(e.city, "kabul");
        QCOMPARE(e.id, 0);
        QVERIFY(!e.vendorType);
    }

    void vendorTypes() {
        // fromId maps 2 to coffeeshop and throws std::out_of_range for an unknown id such as 0.
        // The key is the fixed snake_case text, and displayName is its translation, which must
        // differ from the key under the loaded bundle.
        QCOMPARE(VendorType::fromId(2), VendorType::coffeeshop);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, VendorType::fromId(0));
        QCOMPARE(VendorType(VendorType::juiceshop).key(), "juice_shop");
        QCOMPARE(VendorType(VendorType::coffeeshop).displayName(), kit::tr("coffee_shop"));
        QVERIFY(VendorType(VendorType::coffeeshop).displayName() != "coffee_shop");
    }

    void overview_data() {
        // monthly_sale_amount is read as qint64. Reals and numeric text truncate toward zero
        // (1520.75 gives 1520, -3.9 gives -3), while absent, nan and inf give 0 and 1e300 clamps
        // to the qint64 maximum.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("monthly");
        QTest::addColumn<int>("days");
        QTest::newRow("real truncated")
            << QByteArray(R"({"monthly_sale_amount": 1520.75})") << qint64(1520) << 0;
        QTest::newRow("text real truncated")
            << QByteArray(R"({"monthly_sale_amount": "1520.75"})") << qint64(1520) << 0;
        QTest::newRow("negative real toward zero")
            << QByteArray(R"({"monthly_sale_amount": -3.9})") << qint64(-3) << 0;
        QTest::newRow("absent") << QByteArray("{}") << qint64(0) << 0;
        QTest::newRow("text nan") << QByteArray(R"({"monthly_sale_amount": "nan"})") << qint64(0) << 0;
        QTest::newRow("text inf") << QByteArray(R"({"monthly_sale_amount": "inf"})") << qint64(0) << 0;
        QTest::newRow("huge real clamped")
            << QByteArray(R"({"monthly_sale_amount": 1e300})") << std::numeric_limits<qint64>::max() << 0;
        // Entries of month_sales_per_day that are not objects are skipped, so these four give two;
        // {"day": "2"} still counts without a total_sale.
        QTest::newRow("non-objects skipped")
            << QByteArray(R"({"month_sales_per_day": [{"day": 1, "total_sale": 10}, 5, null, {"day": "2"}]})")
            << qint64(0) << 2;
    }
    void overview() {
        QFETCH(QByteArray, body);
        QFETCH(qint64, monthly);
        QFETCH(int, days);
        const auto o = VendorOverview::fromJson(json::parse(body.toStdString()));
        QCOMPARE(o.monthlySaleAmount, monthly);
        QCOMPARE(o.monthSalesPerDay.size(), days);
    }

    void overviewLists() {
        // Amounts and totals truncate to integers (450.9 gives 450, 10.5 gives 10), a numeric food
        // id becomes the text "42", and an empty entry gives an empty food with 0. toJson writes
        // that text form with platform_share last, reading it back gives an equal overview, and a
        // top_sale_foods that is an object instead of an array throws.
        const auto o = VendorOverview::fromJson(json::parse(R"({"monthly_sale_amount": 9000,
            "today_sale_amount": "300", "platform_share": 450.9,
            "month_sales_per_day": [{"day": 1, "total_sale": 10.5}, {"day": "2", "total_sale": "20"}],
            "top_sale_foods": [{"food": 42, "total_sale": 5}, {"food": "Kabuli", "total_sale": 3}, {}]})"));
        QCOMPARE(o.todaySaleAmount, 300);
        QCOMPARE(o.platformShare, 450);
        QCOMPARE(o.monthSalesPerDay, (QList<DailySale>{{1, 10}, {2, 20}}));
        QCOMPARE(o.topSaleFoods, (QList<TopSaleFood>{{"42", 5}, {"Kabuli", 3}, {"", 0}}));
        QCOMPARE(
            o.toJson().dump(),
            R"({"monthly_sale_amount":9000,"today_sale_amount":300,"month_sales_per_day":[{"day":1,)"
            R"("total_sale":10},{"day":2,"total_sale":20}],"top_sale_foods":[{"food":"42","total_sale":5},)"
            R"({"food":"Kabuli","total_sale":3},{"food":"","total_sale":0}],"platform_share":450})");
        QVERIFY(VendorOverview::fromJson(json::parse(o.toJson().dump())) == o);
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 VendorOverview::fromJson(json::parse(R"({"top_sale_foods": {}})")));
    }
};

QTEST_GUILESS_MAIN(TestVendorRecords)
#include "test_vendor_records.moc"
