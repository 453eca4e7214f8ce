/*
 * Tests how menu records are read from and written to JSON: foods, categories, discounts, and the
 * multipart form a food request builds. Most cases start from one of the two sample documents
 * below. Each table row patches that sample (and may drop a key), reads it, and compares a
 * one-line description of the result. The food and discount readers are strict about types except
 * for the featured flag. Food writing is checked twice: through the JSON writer and through the
 * form fields, including how an attached picture is re-encoded and placed last.
 */
#include <applications/models/request_food.h>
#include <domain/food/discount.h>
#include <domain/food/food.h>
#include <domain/food/food_category.h>
#include <domain/json_read.h>
#include <infrastructure/services/image_utils.h>

#include "support/await.h"
#include "support/json_patch.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace orvane;
using nlohmann::json;

namespace {

// A complete food that reads without error. Table rows patch single members of it, so each row
// exercises one field while every other field stays valid.
const char* kFoodJson = R"({"id": 101, "name": "Kabuli Pulao", "min_price": 350, "prices": [350, 550.5],
  "category": 1, "description": "Rice with lamb", "is_available": true, "is_featured": true,
  "image": "/media/foods/pulao.jpg", "duration": 25, "ready_time": null, "category_name": "Rice dishes",
  "is_ready_type": false, "created_at": "2025-03-02T08:15:00Z", "modified_at": null, "discount": 15})";

// A complete discount holding both "is_active" and two food entries. The discount rows patch or
// drop members of it.
const char* kDiscountJson = R"({"id": 7, "amount": 15, "deadline": "2025-12-31T20:00:00Z",
  "foods": [{"id": 101, "name": "Kabuli Pulao"}, {"id": 102, "name": "Mantu"}], "is_active": true})";

// The food read from the patched sample, or the read's failure text prefixed by "fails: ".
template <typename T> QString readOutcome(const json& j, const std::function<QString(const T&)>& describe) {
    // Only JsonReadError is caught, so any other exception escapes and fails the test function
    // itself rather than the row.
    try {
        return describe(T::fromJson(j));
    } catch (const JsonReadError& e) {
        // On failure the outcome is the bare word "fails", with no error text. That matches the
        // "fails" value the rows expect.
        return QStringLiteral("fails");
    }
}

// Builds PNG bytes of the given size. Each pixel's colour varies with x and y, so at 1600 by 1200
// the file stays above the 100 KiB that the form test checks first.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x + 3 * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestMenuRecords : public QObject {
    Q_OBJECT

private slots:
    void foodReadsEveryField() {
        const Food f = Food::fromJson(json::parse(kFoodJson));
        QCOMPARE(f.id, 101);
        QCOMPARE(f.name, "Kabuli Pulao");
        QCOMPARE(f.minPrice, 350.0);
        QCOMPARE(f.prices, (QList<double>{350.0, 550.5}));
        QCOMPARE(f.category, 1);
        QCOMPARE(f.description, std::optional<QString>("Rice with lamb"));
        QVERIFY(f.isAvailable);
        QVERIFY(f.isFeatured);
        QCOMPARE(f.image, std::optional<QString>("/media/foods/pulao.jpg"));
        QCOMPARE(f.duration, std::optional<qint64>(25));
        QVERIFY(!f.readyTime);
        QCOMPARE(f.categoryName, std::optional<QString>("Rice dishes"));
        QVERIFY(!f.isReadyType);
        // Dereferences createdAt directly; the sample's "Z" suffix must read as a UTC time equal
        // to this one.
        QCOMPARE(*f.createdAt, QDateTime(QDate(2025, 3, 2), QTime(8, 15), Qt::UTC));
        QVERIFY(!f.modifiedAt);
        QCOMPARE(f.discount, std::optional<qint64>(15));

        // The parser refuses numbers out of range; a document built in memory can still hold them.
        for (const char* key : {"min_price", "prices"}) {
            // Covers both keys with both infinity and NaN: four documents in all.
            for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
                json j = json::parse(kFoodJson);
                // For "prices" the bad value is wrapped in a one-element array, because the key
                // must stay a list. Otherwise the read would fail for being the wrong kind of
                // value rather than for the number.
                j[key] = std::string(key) == "prices" ? json::array({bad}) : json(bad);
                QVERIFY_THROWS_EXCEPTION(JsonReadError, Food::fromJson(j));
            }
        }
    }

    // Each row gives a JSON patch merged into kFoodJson, an optional key to remove, and the
    // expected outcome. The outcome's first word selects which field foodFields describes.
    void foodFields_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("read"); // the field's value as read, or "fails"
        const auto row = [](const char* name, const char* patch, const char* read, const char* drop = "") {
            QTest::newRow(name) << QByteArray(patch) << QString(drop) << QString(read);
        };
        // Prices: finite JSON numbers only.
        row("prices as numbers", R"({"prices": [100, 150.5]})", "prices [100, 150.5]");
        // Numbers given as text are refused for both price keys. This holds even when the text is
        // numeric.
        row("a price as text", R"({"prices": ["100"]})", "fails");
        row("min price as text", R"({"min_price": "100"})", "fails");
        // Prices are not range-checked: a negative price reads unchanged.
        row("a negative price", R"({"prices": [-5]})", "prices [-5]");
        row("prices missing", "{}", "fails", "prices");
        row("prices not a list", R"({"prices": 100})", "fails");
        // The featured flag's loose forms.
        row("featured 1", R"({"is_featured": 1})", "featured true");
        // Numbers are truthy when non-zero, so 0.5 counts as featured.
        row("featured 0", R"({"is_featured": 0})", "featured false");
        row("featured 0.5", R"({"is_featured": 0.5})", "featured true");
        row("featured text TRUE", R"({"is_featured": "TRUE"})", "featured true");
        row("featured text 1", R"({"is_featured": "1"})", "featured true");
        // Only the texts "1" and a case-insensitive "true" count as featured, judging by these
        // rows. Other text, null, a missing key and lists all read as false instead of failing.
        row("featured text yes", R"({"is_featured": "yes"})", "featured false");
        row("featured text 01", R"({"is_featured": "01"})", "featured false");
        row("featured null", R"({"is_featured": null})", "featured false");
        row("featured missing", "{}", "featured false", "is_featured");
        row("featured a list", R"({"is_featured": [1]})", "featured false");
        // The ready time: a time of day on 1 January 1970.
        row("ready time 14:30", R"({"ready_time": "14:30"})", "ready 1970-01-01 14:30:00.000 local");
        // Seconds are kept when given. The result is a local time, not UTC.
        row("ready time with seconds", R"({"ready_time": "09:05:30"})",
            "ready 1970-01-01 09:05:30.000 local");
        row("ready time soon", R"({"ready_time": "soon"})", "fails");
        row("ready time a number", R"({"ready_time": 1430})", "fails");
        // An out-of-range hour fails the whole read, rather than leaving the ready time empty.
        row("ready time 25:00", R"({"ready_time": "25:00"})", "fails");
        row("no ready type", "{}", "ready type false", "is_ready_type");
        // Unlike is_featured, is_ready_type takes no text form: a missing key reads false, but
        // "true" as text fails.
        row("ready type text", R"({"is_ready_type": "true"})", "fails");
        // Required and optional fields.
        row("id as text", R"({"id": "101"})", "fails");
        // The id must be a JSON integer: 101.0 is refused even though its value is whole.
        row("id a real", R"({"id": 101.0})", "fails");
        row("name missing", "{}", "fails", "name");
        row("availability missing", "{}", "fails", "is_available");
        // category is required and non-null, while description and discount accept null as "none".
        row("category null", R"({"category": null})", "fails");
        row("description null", R"({"description": null})", "description none");
        row("description a number", R"({"description": 5})", "fails");
        row("duration a real", R"({"duration": 2.5})", "fails");
        row("created at not a date", R"({"created_at": "yesterday"})", "fails");
        row("discount null", R"({"discount": null})", "discount none");
    }
    void foodFields() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, drop);
        QFETCH(QString, read);
        // Builds the patched document through the shared test helper, which takes the sample, the
        // patch and the key to drop.
        const json j = testsupport::patchedJson(kFoodJson, patch, drop);
        // The first word of the expected text picks the field. For example, "prices [100, 150.5]"
        // gives "prices". For a "fails" row the describer returns "read", so a read that wrongly
        // succeeds still mismatches.
        const QString field = read.section(' ', 0, 0);
        const QString outcome = readOutcome<Food>(j, [&](const Food& f) -> QString {
            if (field == "prices") {
                QStringList p;
                for (double d : f.prices)
                    p << QString::number(d);
                return "prices [" + p.join(", ") + "]";
            }
            if (field == "featured")
                return f.isFeatured ? "featured true" : "featured false";
            // Must come before the plain "ready" branch. Both start with "ready", and that branch
            // dereferences readyTime, which is null in the sample.
            if (field == "ready" && read.startsWith("ready type"))
                return f.isReadyType ? "ready type true" : "ready type false";
            if (field == "ready") {
                // Prints date, time with milliseconds, and whether the value is in local time. So
                // "14:30" must come out as "1970-01-01 14:30:00.000 local".
                return "ready " + f.readyTime->toString("yyyy-MM-dd HH:mm:ss.zzz") +
                       (f.readyTime->timeSpec() == Qt::LocalTime ? " local" : " zoned");
            }
            if (field == "description")
                return f.description ? "description " + *f.description : "description none";
            if (field == "discount")
                return f.discount ? "discount " + QString::number(*f.discount) : "discount none";
            // Fields the rows only expect to read, or to fail, need no description.
            return "read";
        });
        QCOMPARE(outcome, read);
    }

    // Checks which keys the writer emits and in what order. min_price, image, created_at,
    // modified_at and discount are never written even though the sample has them.
    void foodWriter() {
        Food f = Food::fromJson(json::parse(kFoodJson));
        f.prices = {100, 150.5};
        f.readyTime = QDateTime(QDate(1970, 1, 1), QTime(9, 5));
        f.description.reset();
        const auto out = f.toJson();
        QStringList keys;
        // items() of a named object: the proxy holds a reference.
        for (const auto& [key, value] : out.items())
            keys << QString::fromStdString(key);
        QCOMPARE(keys,
                 (QStringList{"id", "name", "prices", "category", "description", "is_available",
                              "is_featured", "duration", "ready_time", "category_name", "is_ready_type"}));
        // Prices are written as one text value, not a JSON array, with whole numbers keeping ".0".
        // For example, 100 becomes "100.0".
        QCOMPARE(out["prices"], "[100.0, 150.5]");
        // The ready time is written as the time of day with milliseconds only; its date is
        // dropped.
        QCOMPARE(out["ready_time"], "09:05:00.000");
        QVERIFY(out["description"].is_null());
        // The price formatter on its own: an empty list gives "[]". 1e6 is spelled out in full
        // with ".0" rather than in exponent form.
        QCOMPARE(pricesText({}), "[]");
        QCOMPARE(pricesText({-2.25, 0.1, 1e6}), "[-2.25, 0.1, 1000000.0]");
    }

    void formFields() {
        Food f = Food::fromJson(json::parse(kFoodJson));
        f.description.reset();
        f.prices = {100, 150.5};
        // Turns the food into multipart form fields directly, without an image.
        const auto form = foodFormFields(f);
        QStringList fields;
        for (const auto& part : form.parts()) {
            QVERIFY(!part.isFile);
            fields << part.name + "=" + QString::fromUtf8(part.value);
        }
        // Every value becomes text. Booleans become "true"/"false", and a null description or
        // ready time becomes an empty value rather than being left out.
        QCOMPARE(fields, (QStringList{"id=101", "name=Kabuli Pulao", "prices=[100.0, 150.5]", "category=1",
                                      "description=", "is_available=true", "is_featured=true", "duration=25",
                                      "ready_time=", "category_name=Rice dishes", "is_ready_type=false"}));
    }

    void formPictureGoesLastCompressed() {
        RequestFood request{Food::fromJson(json::parse(kFoodJson)), std::nullopt};
        // With no picked image, the request's form is exactly the plain food fields, so no empty
        // "image" part is added.
        QVERIFY(testsupport::await(request.toFormData(platformFormFiles())) ==
                foodFormFields(request.food)); // no "image" field

        // The size field starts at 0 and is set from the bytes on the next line.
        kit::PickedFile picked{"pulao.png", "/nowhere/pulao.png", pngBytes(1600, 1200), 0};
        picked.size = picked.bytes->size();
        // Guards the premise of the test: the raw PNG must exceed 100 KiB so that the request has
        // to shrink it.
        QVERIFY(picked.size > 100 * 1024);
        request.image = picked;
        const auto form = testsupport::await(request.toFormData(platformFormFiles()));
        const auto& last = form.parts().last();
        // Exactly one part is added, and it is the last. The file name stays "pulao.png" even
        // though the content is re-encoded.
        QCOMPARE(form.parts().size(), foodFormFields(request.food).parts().size() + 1);
        QCOMPARE(last.name, "image");
        QVERIFY(last.isFile);
        QCOMPARE(last.fileName, "pulao.png");
        QVERIFY(last.value.size() <= 100 * 1024);
        QVERIFY(last.value.startsWith("\xFF\xD8")); // re-encoded as JPEG

        // A picked file with no bytes at all makes the asynchronous form building fail. The
        // failure surfaces as an exception from await.
        request.image = kit::PickedFile{"gone.jpg", "/nowhere/gone.jpg", std::nullopt, 0};
        QVERIFY_THROWS_EXCEPTION(std::exception, testsupport::await(request.toFormData(platformFormFiles())));
    }

    void copyWithKeepsWhatIsNotGiven() {
        const Food f = Food::fromJson(json::parse(kFoodJson));
        // copyWith takes designated fields. name, prices and the three flags are given every time;
        // category and duration are given only when they should change.
        const Food copy = f.copyWith({.name = "Pulao",
                                      .prices = {400},
                                      .isAvailable = false,
                                      .isFeatured = false,
                                      .isReadyType = true});
        QCOMPARE(copy.name, "Pulao");
        QCOMPARE(copy.prices, QList<double>{400});
        QVERIFY(!copy.isAvailable);
        QVERIFY(copy.isReadyType);
        QCOMPARE(copy.duration, f.duration); // none keeps the old duration
        QCOMPARE(copy.description, f.description);
        QCOMPARE(copy.category, f.category);
        QCOMPARE(copy.discount, f.discount);
        const Food changed = f.copyWith({.name = f.name,
                                         .prices = f.prices,
                                         .isAvailable = true,
                                         .isFeatured = true,
                                         .isReadyType = false,
                                         .category = 3,
                                         .duration = 40});
        QCOMPARE(changed.category, 3);
        QCOMPARE(changed.duration, std::optional<qint64>(40));
        // Two copies made with the same arguments compare equal, so copyWith is deterministic and
        // equality covers the changed fields.
        QVERIFY(changed == f.copyWith({.name = f.name,
                                       .prices = f.prices,
                                       .isAvailable = true,
                                       .isFeatured = true,
                                       .isReadyType = false,
                                       .category = 3,
                                       .duration = 40}));
        QVERIFY(!(changed == f));
    }

    // parsePrice turns typed text into a number, or refuses it. Expected values are written as
    // QString::number would print them, so "1.5e3" is expected as "1500".
    void typedPrices_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("price"); // empty: refused
        // Surrounding blanks and a leading sign or point are accepted.
        QTest::newRow("whole") << "120"
                               << "120";
        QTest::newRow("blanks around") << "  99.5 "
                                       << "99.5";
        QTest::newRow("sign") << "-5"
                              << "-5";
        QTest::newRow("plus") << "+7.25"
                              << "7.25";
        QTest::newRow("exponent") << "1.5e3"
                                  << "1500";
        QTest::newRow("leading point") << ".5"
                                       << "0.5";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters") << "abc"
                                 << "";
        // A comma is not taken as a decimal separator; the text is refused instead of being read
        // as 12.
        QTest::newRow("comma decimal") << "12,5"
                                       << "";
        QTest::newRow("nan") << "nan"
                             << "";
        QTest::newRow("NaN") << "NaN"
                             << "";
        QTest::newRow("inf") << "inf"
                             << "";
        QTest::newRow("infinity") << "-Infinity"
                                  << "";
        // NaN, infinity and hexadecimal forms are refused in any spelling. Trailing text, a second
        // number, and a value that overflows a double are refused too.
        QTest::newRow("hex float") << "0x1p3"
                                   << "";
        QTest::newRow("hex") << "0x10"
                             << "";
        QTest::newRow("number then text") << "12abc"
                                          << "";
        QTest::newRow("two numbers") << "12 13"
                                     << "";
        QTest::newRow("too large") << "1e400"
                                   << "";
    }
    void typedPrices() {
        QFETCH(QString, text);
        QFETCH(QString, price);
        const auto parsed = parsePrice(text);
        // A refused text compares as an empty string, matching the empty expected value.
        QCOMPARE(parsed ? QString::number(*parsed) : QString(), price);
    }

    void categories() {
        // Category reading is strict: the id must be an integer and the name is required.
        QCOMPARE(FoodCategory::fromJson(json::parse(R"({"id": 3, "name": "Kabobs"})")),
                 (FoodCategory{3, "Kabobs"}));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 FoodCategory::fromJson(json::parse(R"({"id": "3", "name": "K"})")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError, FoodCategory::fromJson(json::parse(R"({"id": 3})")));
        // dump() without indentation gives the compact form, with keys in id, name order.
        QCOMPARE(QString::fromStdString(FoodCategory{3, "Kabobs"}.toJson().dump()),
                 R"({"id":3,"name":"Kabobs"})");
    }

    // Rows for the discount reader, using the same patch-and-drop scheme as the food rows.
    void discountFields_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QString>("read");
        const auto row = [](const char* name, const char* patch, const char* read, const char* drop = "") {
            QTest::newRow(name) << QByteArray(patch) << QString(drop) << QString(read);
        };
        row("is_active true", "{}", "active");
        // "isActive" is read only as a fallback when "is_active" is missing or null.
        row("only isActive true", R"({"isActive": true})", "active", "is_active");
        row("is_active null, isActive true", R"({"is_active": null, "isActive": true})", "active");
        // An explicit false under "is_active" wins, so the fallback is not consulted.
        row("is_active false wins over isActive", R"({"is_active": false, "isActive": true})", "inactive");
        row("neither", "{}", "inactive", "is_active");
        row("is_active as text", R"({"is_active": "true"})", "fails");
        // A text value fails under either spelling.
        row("isActive as text", R"({"isActive": "true"})", "fails", "is_active");
        row("deadline null", R"({"deadline": null})", "no deadline");
        row("deadline not a date", R"({"deadline": "next week"})", "fails");
        row("foods missing", "{}", "fails", "foods");
        row("a food that is no object", R"({"foods": [101]})", "fails");
        row("a food without name", R"({"foods": [{"id": 101}]})", "fails");
        row("amount as text", R"({"amount": "15"})", "fails");
    }
    void discountFields() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, drop);
        QFETCH(QString, read);
        const QString outcome = readOutcome<Discount>(
            testsupport::patchedJson(kDiscountJson, patch, drop), [&](const Discount& d) {
                // Only the "no deadline" row inspects the deadline. All other successful rows
                // describe the active flag.
                if (read == "no deadline")
                    return d.deadline ? QStringLiteral("deadline") : QStringLiteral("no deadline");
                return d.isActive ? QStringLiteral("active") : QStringLiteral("inactive");
            });
        QCOMPARE(outcome, read);
    }

    void discountWriterAndCopy() {
        const Discount d = Discount::fromJson(json::parse(kDiscountJson));
        QCOMPARE(d.foods, (QList<DiscountFood>{{101, "Kabuli Pulao"}, {102, "Mantu"}}));
        // The deadline is written in UTC with milliseconds, and keys follow the order id, amount,
        // deadline, foods, is_active.
        QCOMPARE(QString::fromStdString(d.toJson().dump()),
                 R"({"id":7,"amount":15,"deadline":"2025-12-31T20:00:00.000Z",)"
                 R"("foods":[{"id":101,"name":"Kabuli Pulao"},{"id":102,"name":"Mantu"}],"is_active":true})");
        Discount open = d;
        open.deadline.reset();
        QVERIFY(open.toJson()["deadline"].is_null());
        // Writing and reading back gives an equal discount, so nothing is lost in a round trip.
        QVERIFY(Discount::fromJson(json::parse(d.toJson().dump())) == d);
        // copyWith takes optional foods, then an optional active flag; nullopt keeps the current
        // value.
        const Discount off = d.copyWith(std::nullopt, false);
        QVERIFY(!off.isActive);
        QCOMPARE(off.foods, d.foods);
        const Discount fewer = d.copyWith(QList<DiscountFood>{{102, "Mantu"}}, std::nullopt);
        QCOMPARE(fewer.foods.size(), 1);
        QVERIFY(fewer.isActive);
        // Changing the foods leaves the active flag and the deadline as they were.
        QCOMPARE(fewer.deadline, d.deadline);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestMenuRecords)
#include "test_menu_records.moc"
