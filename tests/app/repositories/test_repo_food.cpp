/*
 * Table-driven Qt tests of the food and discount repository, run against a signed-in fake service
 * that logs every request it gets. `operationNamed` and `textOf` turn one operation name into a
 * call with fixed arguments and into that operation's failure text. The `requests` and `failures`
 * tables reuse those names, so in each row the operation, path and expected error line up. `init`
 * resets the service and builds a new repository before every test, so each test starts from the
 * seeded data: 5 foods, 2 discounts and 5 categories. Later tests check how seeded answers are
 * read, the multipart form with its picture, and a chain of discount changes.
 */
#include "support/app_failure.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/signed_in_service.h"

#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_food_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/resources/app_string.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <functional>

using orvane::AppException;
using orvane::AppStrings;
using orvane::Discount;
using orvane::Food;
using orvane::RepoFoodImpl;
using orvane::RequestFood;
using testsupport::failureOf;

namespace {

// The service logs paths as they were sent, and they are compared exactly, so the trailing slashes
// matter; ids are added as segments such as `"7/remove-food/"`.
const QString kDiscounts = QStringLiteral("/api/vendor/manage-discount/");
const QString kFoods = QStringLiteral("/api/vendor/manage-foods/");
const QString kCategories = QStringLiteral("/api/marketplace/get-category-names/");

// Table bodies are written as text but compared as JSON values, so key order and spacing in the
// expected text do not matter.
QJsonValue parse(const QByteArray& text) {
    return testsupport::SignedInService::jsonValue(text);
}

// Builds a PNG of the given size whose pixels change with x and y; `foodForm` uses a 1600×1200 one
// and checks that what is uploaded is at most 100 KiB.
QByteArray photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 5 + y) % 256, (x ^ y) % 256, (2 * x + 3 * y) % 256));
    }
    // `QBuffer` writes straight into `bytes`, so the PNG ends up in the returned array.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A new food as the form builds it.
Food newFood() {
    // `id` keeps its default; the two prices reach the form as the text `"[300.0, 450.5]"`.
    Food f;
    f.name = QStringLiteral("Ashak");
    f.prices = {300, 450.5};
    f.category = 2;
    f.isAvailable = true;
    f.duration = 35;
    return f;
}

using Operation = std::function<QCoro::Task<>(RepoFoodImpl&)>;

// Each operation, by name, with the arguments the tables use.
Operation operationNamed(const QString& name) {
    // Built once, on first use. The arguments here fix the paths in both tables: for example,
    // `removeFoodFromDiscount(101, 7)` takes the food id first, and so goes to `"7/remove-food/"`
    // with `food_id` 101.
    static const QHash<QString, Operation> operations{
        {"getAllDiscounts", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.getAllDiscounts(); }},
        {"addDiscount",
         [](RepoFoodImpl& r) -> QCoro::Task<> {
             // `id` and `deadline` are left unset, which is why the expected body has `"id": 0`
             // and `"deadline": null`.
             Discount d;
             d.amount = 20;
             d.isActive = true;
             d.foods = {{103, "Bolani"}};
             co_await r.addDiscount(d);
         }},
        {"removeFoodFromDiscount",
         [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.removeFoodFromDiscount(101, 7); }},
        {"deleteDiscount", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.deleteDiscount(8); }},
        {"addFoodToDiscount", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.addFoodToDiscount(103, 7); }},
        {"toggleFoodDiscount",
         [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.toggleFoodDiscount(7, false); }},
        {"getAllFoods", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.getAllFoods(); }},
        {"deleteFood", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.deleteFood(104); }},
        {"getFoodById", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.getFoodById(103); }},
        {"getAllFoodCategories", [](RepoFoodImpl& r) -> QCoro::Task<> { co_await r.getAllFoodCategories(); }},
        {"addFood",
         [](RepoFoodImpl& r) -> QCoro::Task<> {
             // Not braced inside co_await: g++ 12 destroys such a temporary twice.
             RequestFood request{newFood(), std::nullopt};
             co_await r.addFood(request);
         }},
        {"updateFood",
         [](RepoFoodImpl& r) -> QCoro::Task<> {
             // Setting id 101 is what sends the PATCH to `kFoods + "101/"`.
             Food f = newFood();
             f.id = 101;
             RequestFood request{f, std::nullopt};
             co_await r.updateFood(request);
         }},
    };
    // An unknown name gives an empty `std::function`, and calling it throws
    // `std::bad_function_call`.
    return operations.value(name);
}

QString textOf(const QString& operation) {
    // Holds the getters, not the texts, so each text is looked up under the translation that is
    // current at call time, which is en-US after `initTestCase`.
    static const QHash<QString, std::function<QString()>> texts{
        {"getAllDiscounts", &AppStrings::errorDiscountGetAllFailed},
        {"addDiscount", &AppStrings::errorDiscountAddFailed},
        {"removeFoodFromDiscount", &AppStrings::errorDiscountRemoveFoodFailed},
        {"deleteDiscount", &AppStrings::errorDiscountDeleteFailed},
        {"addFoodToDiscount", &AppStrings::errorFoodAddToDiscountFailed},
        {"toggleFoodDiscount", &AppStrings::errorDiscountToggleFailed},
        {"getAllFoods", &AppStrings::errorFoodGetAllFailed},
        {"deleteFood", &AppStrings::errorFoodDeleteFailed},
        {"getFoodById", &AppStrings::errorFoodGetFailed},
        {"getAllFoodCategories", &AppStrings::errorFoodCategoriesFailed},
        {"addFood", &AppStrings::errorFoodAddFailed},
        {"updateFood", &AppStrings::errorFoodUpdateFailed},
    };
    // Same as above: an unknown name yields an empty function.
    return texts.value(operation)();
}

} // namespace

// One fake service for the whole run; the repository is rebuilt on its client before each test.
class TestRepoFood : public QObject {
    Q_OBJECT
    testsupport::SignedInService stand;
    // Held by pointer so that `init` can replace it with a new one for each test.
    std::unique_ptr<RepoFoodImpl> repo;

    // Keeps only the logged requests whose path equals `path`.
    QList<QJsonObject> requestsTo(const QString& path) const { return stand.service.requestsTo(path); }

private slots:
    // Starts the service once and loads en-US, so `AppStrings` texts compare against the English
    // bundle; any start error is shown in the failure message.
    void initTestCase() {
        QString error;
        QVERIFY2(stand.start(&error), qPrintable(error));
        testsupport::useBundleTranslations(testsupport::kEnUs);
    }
    void init() {
        // Reset must come first, so the new repository never sees data left by an earlier test.
        stand.reset();
        repo = std::make_unique<RepoFoodImpl>(stand.client(), orvane::LoggerService::instance());
    }

    void requests_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // the JSON body sent, empty for none
        // `body` defaults to empty, and an empty body means the row checks no body at all.
        const auto row = [](const char* op, const char* method, QString path, const char* body = "") {
            QTest::newRow(op) << QString(op) << QString(method) << path << QByteArray(body);
        };
        row("getAllDiscounts", "GET", kDiscounts);
        row("addDiscount", "POST", kDiscounts,
            R"({"id": 0, "amount": 20, "deadline": null, "foods": [{"id": 103, "name": "Bolani"}], "is_active": true})");
        row("removeFoodFromDiscount", "POST", kDiscounts + "7/remove-food/", R"({"food_id": 101})");
        row("deleteDiscount", "DELETE", kDiscounts + "8/");
        row("addFoodToDiscount", "POST", kDiscounts + "7/add-food/", R"({"food_id": 103})");
        row("toggleFoodDiscount", "POST", kDiscounts + "7/enable-disable/", R"({"enable": false})");
        row("getAllFoods", "GET", kFoods);
        row("deleteFood", "DELETE", kFoods + "104/");
        row("getFoodById", "GET", kFoods + "103/");
        row("getAllFoodCategories", "GET", kCategories);
        // Both food rows send a multipart form, not JSON, so they give no body; `foodForm` checks
        // the form instead.
        row("addFood", "POST", kFoods);
        row("updateFood", "PATCH", kFoods + "101/");
    }
    void requests() {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // An empty failure text means the operation finished without an `AppException`.
        QCOMPARE(failureOf(operationNamed(operation)(*repo)), QString());
        const auto lines = stand.service.requests();
        // Exactly one request: the operation sends nothing else before it and does not retry.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()["method"].toString(), method);
        QCOMPARE(lines.first()["path"].toString(), path);
        // The body is only compared when the row gives one.
        if (!body.isEmpty())
            QCOMPARE(testsupport::SignedInService::bodyOf(lines.first()), parse(body.constData()));
    }

    void failures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // JSON answer; "raw:" then bytes; empty for the default
        // Mirrors the paths in `requests_data`; each fault is injected on the path the operation
        // really uses.
        const QList<std::pair<QString, QString>> paths{
            {"getAllDiscounts", kDiscounts},
            {"addDiscount", kDiscounts},
            {"removeFoodFromDiscount", kDiscounts + "7/remove-food/"},
            {"deleteDiscount", kDiscounts + "8/"},
            {"addFoodToDiscount", kDiscounts + "7/add-food/"},
            {"toggleFoodDiscount", kDiscounts + "7/enable-disable/"},
            {"getAllFoods", kFoods},
            {"deleteFood", kFoods + "104/"},
            {"getFoodById", kFoods + "103/"},
            {"getAllFoodCategories", kCategories},
            {"addFood", kFoods},
            {"updateFood", kFoods + "101/"},
        };
        for (const auto& [operation, path] : paths) {
            // 12 operations × 3 statuses gives 36 rows, all with the default error body.
            for (int status : {400, 404, 500})
                QTest::addRow("%s %d", qPrintable(operation), status)
                    << operation << path << status << QByteArray();
        }
        // A status of 200 whose body has the wrong shape must still fail with the operation's own
        // text.
        const auto row = [&](const char* name, const char* op, const QString& path, const char* body) {
            QTest::newRow(name) << QString(op) << path << 200 << QByteArray(body);
        };
        row("discounts: not a list", "getAllDiscounts", kDiscounts, R"({"results": []})");
        // A discount that has no `foods` key is refused, not read as having an empty list.
        row("discounts: one without foods", "getAllDiscounts", kDiscounts, R"([{"id": 1, "amount": 5}])");
        row("discounts: a text", "getAllDiscounts", kDiscounts, "raw:\"none\"");
        row("foods: an element that is no object", "getAllFoods", kFoods, "[7]");
        row("foods: a price as text", "getAllFoods", kFoods,
            R"([{"id": 1, "name": "A", "min_price": "10", "prices": [10], "category": 1, "is_available": true}])");
        // An empty body fails for one food, although `lists` shows an empty body reading as no
        // items for the list calls.
        row("food detail: empty body", "getFoodById", kFoods + "103/", "raw:");
        row("food detail: a list", "getFoodById", kFoods + "103/", "[]");
        row("categories: not a list under categories", "getAllFoodCategories", kCategories,
            R"({"categories": "Rice"})");
        row("categories: an element that is no object", "getAllFoodCategories", kCategories, "[1]");
    }
    void failures() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // After `"raw:"` the remaining bytes are sent unchanged. Otherwise the body is parsed as
        // JSON, and an empty body injects `Undefined`, which means the service's default answer
        // for that status.
        if (body.startsWith("raw:"))
            stand.injectRaw(status, path, QString::fromUtf8(body.mid(4)));
        else
            stand.inject(status, path, body.isEmpty() ? QJsonValue::Undefined : parse(body.constData()));
        // Whatever the fault, the caller sees only the per-operation text.
        QCOMPARE(failureOf(operationNamed(operation)(*repo)), textOf(operation));
        QCOMPARE(requestsTo(path).size(), 1); // nothing retried
    }

    void lists() {
        // The values below come from the seeded data that `init` restores.
        const auto foods = testsupport::await(repo->getAllFoods());
        QCOMPARE(foods.size(), 5);
        QCOMPARE(foods[1].name, "Mantu");
        QVERIFY(foods[1].isFeatured); // "1" on the wire
        const Food bolani = testsupport::await(repo->getFoodById(103));
        QVERIFY(bolani.isReadyType);
        // `readyTime` is optional, and the seeded food 103 has it set.
        QCOMPARE(bolani.readyTime->time(), QTime(12, 30));
        QCOMPARE(bolani.prices, (QList<double>{200, 320.5}));
        const auto discounts = testsupport::await(repo->getAllDiscounts());
        QCOMPARE(discounts.size(), 2);
        QCOMPARE(discounts[0].foods.size(), 2);
        QVERIFY(discounts[0].isActive);
        QVERIFY(!discounts[1].deadline);

        // A 200 answer with no bytes reads as an empty list for both foods and discounts.
        stand.injectRaw(200, kFoods, "");
        QVERIFY(testsupport::await(repo->getAllFoods()).isEmpty());
        stand.injectRaw(200, kDiscounts, "");
        QVERIFY(testsupport::await(repo->getAllDiscounts()).isEmpty());
    }

    void categoryShapes_data() {
        QTest::addColumn<QByteArray>("body"); // "raw:" then bytes, else JSON
        QTest::addColumn<int>("count");
        // An empty body means nothing is injected, so the seeded answer is used; it holds its five
        // categories under a `"categories"` key.
        QTest::newRow("seeded: under categories") << QByteArray() << 5;
        QTest::newRow("a list") << QByteArray(R"([{"id": 1, "name": "Rice dishes"}])") << 1;
        QTest::newRow("an object with one")
            << QByteArray(R"({"categories": [{"id": 1, "name": "Kabobs"}]})") << 1;
        // A missing or null `categories`, a bare text, a number or an empty body each give 0
        // categories, not a failure. By contrast, `categories` holding a text fails in
        // `failures_data`.
        QTest::newRow("an object without categories") << QByteArray("{}") << 0;
        QTest::newRow("categories null") << QByteArray(R"({"categories": null})") << 0;
        QTest::newRow("a text") << QByteArray("raw:\"Rice\"") << 0;
        QTest::newRow("a number") << QByteArray("raw:5") << 0;
        QTest::newRow("empty") << QByteArray("raw:") << 0;
    }
    void categoryShapes() {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        // The raw / JSON / seeded split works the same way as in `failures`.
        if (body.startsWith("raw:"))
            stand.injectRaw(200, kCategories, QString::fromUtf8(body.mid(4)));
        else if (!body.isEmpty())
            stand.inject(200, kCategories, parse(body.constData()));
        QCOMPARE(testsupport::await(repo->getAllFoodCategories()).size(), count);
    }

    void foodForm() {
        // The picked file comes with its bytes already read: a 1600×1200 photo.
        RequestFood request{newFood(),
                            kit::PickedFile{"ashak.png", "/nowhere/ashak.png", photo(1600, 1200), 0}};
        testsupport::await(repo->addFood(request));
        const auto lines = requestsTo(kFoods);
        QCOMPARE(lines.size(), 1);
        QStringList names;
        const QJsonArray form = lines.first()["form"].toArray();
        for (const auto& part : form)
            names << part.toObject()["name"].toString();
        // The form's part order is fixed, with `image` last. `id` is sent even for a new food.
        QCOMPARE(names, (QStringList{"id", "name", "prices", "category", "description", "is_available",
                                     "is_featured", "duration", "ready_time", "category_name",
                                     "is_ready_type", "image"}));
        // Whole numbers are written with `".0"`, so the 300 price becomes `"300.0"`.
        QCOMPARE(form[2].toObject()["value"].toString(), "[300.0, 450.5]");
        QCOMPARE(form[4].toObject()["value"].toString(), ""); // no description
        const QJsonObject picture = form.last().toObject();
        QCOMPARE(picture["filename"].toString(), "ashak.png");
        // The service logs the size of the uploaded part; it must be more than 0 and at most 100
        // KiB.
        QVERIFY(picture["size"].toInt() > 0 && picture["size"].toInt() <= 100 * 1024);

        // The service kept it; a change goes to the food's own path.
        auto foods = testsupport::await(repo->getAllFoods());
        // 6 = the 5 seeded foods plus the one just added.
        QCOMPARE(foods.size(), 6);
        Food added = foods.last();
        QCOMPARE(added.name, "Ashak");
        QCOMPARE(added.prices, (QList<double>{300, 450.5}));
        QVERIFY(added.image && added.image->endsWith("/media/foods/ashak.png"));
        // The address serves the picture as it was sent.
        QNetworkAccessManager net;
        // The `unique_ptr` frees the reply. `QTRY_VERIFY` runs the event loop until the reply has
        // finished.
        std::unique_ptr<QNetworkReply> served(net.get(QNetworkRequest(QUrl(*added.image))));
        QTRY_VERIFY(served->isFinished());
        QCOMPARE(served->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // The SHA-256 of the bytes served must match the hash the service logged for the uploaded
        // part.
        QCOMPARE(QString::fromLatin1(
                     QCryptographicHash::hash(served->readAll(), QCryptographicHash::Sha256).toHex()),
                 picture["sha256"].toString());
        added.name = "Ashak with yoghurt";
        // No picture is picked, so the update sends the form without a new image.
        testsupport::await(repo->updateFood(RequestFood{added, std::nullopt}));
        QCOMPARE(testsupport::await(repo->getFoodById(added.id)).name, "Ashak with yoghurt");
        const auto patch = requestsTo(kFoods + QString::number(added.id) + "/");
        QCOMPARE(patch.first()["method"].toString(), "PATCH");
        // The last part of the PATCH form is not the image: with no picture picked, no image part
        // is sent.
        QVERIFY(!patch.first()["form"].toArray().last().toObject()["name"].toString().contains("image"));
    }

    void unreadablePictureSendsNothing() {
        // `std::nullopt` bytes stand for a picture that could not be read; both calls must fail
        // before anything goes out.
        RequestFood request{newFood(), kit::PickedFile{"gone.jpg", "/nowhere/gone.jpg", std::nullopt, 0}};
        QCOMPARE(failureOf(repo->addFood(request)), AppStrings::errorFoodAddFailed());
        // Given an id, the update would target food 101, yet it still sends nothing.
        request.food.id = 101;
        QCOMPARE(failureOf(repo->updateFood(request)), AppStrings::errorFoodUpdateFailed());
        // Not a single request was logged by either call.
        QVERIFY(stand.service.requests().isEmpty());
    }

    // The stand-in refuses a price list with anything but finite decimal numbers, as the service does.
    void pricesThatAreNoNumbersAreRefused_data() {
        QTest::addColumn<double>("price");
        // Both values are doubles that are not finite.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    }
    void pricesThatAreNoNumbersAreRefused() {
        QFETCH(double, price);
        Food f = newFood();
        // The valid first price shows that one bad entry is enough for the list to be refused.
        f.prices = {100, price};
        QCOMPARE(failureOf(repo->addFood(RequestFood{f, std::nullopt})), AppStrings::errorFoodAddFailed());
        // Still the 5 seeded foods: the refused add stored nothing.
        QCOMPARE(testsupport::await(repo->getAllFoods()).size(), 5);
    }

    void discountChanges() {
        // After these four calls, discount 7 is inactive and holds foods 102 and 103, and discount
        // 8 is gone; the checks below confirm this.
        testsupport::await(repo->toggleFoodDiscount(7, false));
        testsupport::await(repo->addFoodToDiscount(103, 7));
        testsupport::await(repo->removeFoodFromDiscount(101, 7));
        testsupport::await(repo->deleteDiscount(8));
        const auto discounts = testsupport::await(repo->getAllDiscounts());
        QCOMPARE(discounts.size(), 1);
        QVERIFY(!discounts[0].isActive);
        QCOMPARE(discounts[0].foods, (QList<orvane::DiscountFood>{{102, "Mantu"}, {103, "Bolani"}}));
        // Gone now: the service answers 404.
        QCOMPARE(failureOf(repo->deleteDiscount(8)), AppStrings::errorDiscountDeleteFailed());
        // Food 999 does not exist, so adding it to discount 7 fails with the add-to-discount text.
        QCOMPARE(failureOf(repo->addFoodToDiscount(999, 7)), AppStrings::errorFoodAddToDiscountFailed());
    }
};

// Runs the tests under a `QCoreApplication`; the `.moc` include is needed because the `Q_OBJECT`
// class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(TestRepoFood)
#include "test_repo_food.moc"
