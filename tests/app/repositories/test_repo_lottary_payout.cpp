/*
 * Qt tests of the lottery and payout-account repositories, run against the signed-in fake service.
 * Both repositories are built on the same client in `init`, right after the service is reset. Each
 * test therefore starts from the seeded data: three lotteries, four lottery foods with a price
 * limit of 600, and one linked account. `answer` turns a table body into an injected reply. The
 * tests cover create/list/delete, which answer shapes are read or refused, how account text is
 * cleaned, and how link and unlink fail.
 */
#include "support/app_failure.h"
#include "support/app_locales.h"
#include "support/await.h"
#include "support/signed_in_service.h"

#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_lottary_impl.h>
#include <infrastructure/repositories/repo_payout_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/resources/app_string.h>

#include <QJsonArray>
#include <QtTest>

using orvane::AppException;
using orvane::AppStrings;
using orvane::Lottary;
using orvane::LotteryStatus;
using testsupport::failureOf;

namespace {

// The paths are compared exactly as logged; lottery ids are added as segments such as `"21/"`.
const QString kManage = QStringLiteral("/api/vendor/manage-dirid/");
const QString kFoods = QStringLiteral("/api/vendor/get-dirid-foods/");
const QString kAccount = QStringLiteral("/api/vendor/add-hesabpay-account/");
const QString kRemove = QStringLiteral("/api/vendor/delete-hesabpay-account/");

// Lets expected bodies be written as text and compared as JSON values.
QJsonValue parse(const QByteArray& text) {
    return testsupport::SignedInService::jsonValue(text);
}

} // namespace

class TestRepoLottaryPayout : public QObject {
    Q_OBJECT
    testsupport::SignedInService stand;
    // Both repositories are rebuilt before every test, on the client of the freshly reset service.
    std::unique_ptr<orvane::RepoLottaryImpl> lotteries;
    std::unique_ptr<orvane::RepoPayoutImpl> payout;

    // The answer is a JSON body, or "raw:" and the bytes.
    void answer(int status, const QString& path, const QByteArray& body) {
        // After `"raw:"` the bytes are sent unchanged; an empty body injects `Undefined`, meaning
        // the default answer for that status.
        if (body.startsWith("raw:"))
            stand.injectRaw(status, path, QString::fromUtf8(body.mid(4)));
        else
            stand.inject(status, path, body.isEmpty() ? QJsonValue::Undefined : parse(body));
    }

private slots:
    // Started once; en-US is loaded so the `AppStrings` texts are the English ones.
    void initTestCase() {
        QString error;
        QVERIFY2(stand.start(&error), qPrintable(error));
        testsupport::useBundleTranslations(testsupport::kEnUs);
    }
    void init() {
        // Reset comes first, so the new repositories see only seeded data.
        stand.reset();
        lotteries =
            std::make_unique<orvane::RepoLottaryImpl>(stand.client(), orvane::LoggerService::instance());
        payout = std::make_unique<orvane::RepoPayoutImpl>(stand.client(), orvane::LoggerService::instance());
    }

    void listCreateDelete() {
        // The seeded list comes back in this order: scheduled, running, finished.
        auto list = testsupport::await(lotteries->fetchLottaries());
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].status, LotteryStatus::scheduled);
        QCOMPARE(list[1].status, LotteryStatus::running);
        QCOMPARE(list[2].status, LotteryStatus::finished);
        QCOMPARE(list[1].priceValue, 550.0);
        QCOMPARE(list[1].foodData.name, "Kabuli Pulao");

        // UTC times are used so that the logged text and the read-back `start` compare without any
        // zone shift.
        Lottary created;
        created.foodData.id = 103;
        created.foodData.name = "Bolani";
        created.title = "Bolani Thursday";
        created.start = QDateTime(QDate(2025, 7, 3), QTime(10, 0), Qt::UTC);
        created.end = QDateTime(QDate(2025, 7, 3), QTime(20, 0), Qt::UTC);
        created.joinersLimit = 25;
        created.priceValue = 200;
        // The times go out as ISO text with milliseconds and a `"Z"` suffix; the price compares as
        // a JSON number, so 200 equals 200.0.
        testsupport::await(lotteries->createLottary(created));
        const auto posted = stand.service.requestsTo(kManage);
        QCOMPARE(posted.last()["method"].toString(), "POST");
        // Only the writer's six fields reach the service.
        QCOMPARE(testsupport::SignedInService::bodyOf(posted.last()),
                 parse(R"({"food": 103, "title": "Bolani Thursday", "start": "2025-07-03T10:00:00.000Z",
                           "end": "2025-07-03T20:00:00.000Z", "joiners_limit": 25, "price_value": 200.0})"));
        // Four now, with the new lottery last and its start read back unchanged.
        list = testsupport::await(lotteries->fetchLottaries());
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.last().title, "Bolani Thursday");
        QCOMPARE(list.last().start, created.start);

        stand.service.markLog();
        // Deleting 21 sends a DELETE to `kManage + "21/"` and brings the list back to three.
        testsupport::await(lotteries->deleteLottary(21));
        QCOMPARE(stand.service.requestsTo(kManage + "21/").first()["method"].toString(), "DELETE");
        QCOMPARE(testsupport::await(lotteries->fetchLottaries()).size(), 3);
        // The service refuses to delete a running lottery; gone ones are 404.
        QCOMPARE(failureOf(lotteries->deleteLottary(22)), AppStrings::errorLottaryDeleteFailed());
        QCOMPARE(failureOf(lotteries->deleteLottary(21)), AppStrings::errorLottaryDeleteFailed());
        created.priceValue = 5000; // above the limit
        QCOMPARE(failureOf(lotteries->createLottary(created)), AppStrings::errorLottaryCreateFailed());
    }

    void listAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count"); // -1: fails
        // An empty body or `[]` gives 0 lotteries. An object, a non-object element, a status in
        // the wrong case or a winner given as text each fail.
        QTest::newRow("empty body") << 200 << QByteArray("raw:") << 0;
        QTest::newRow("an empty list") << 200 << QByteArray("[]") << 0;
        QTest::newRow("an object") << 200 << QByteArray(R"({"results": []})") << -1;
        QTest::newRow("an element that is no object") << 200 << QByteArray("[1]") << -1;
        QTest::newRow("an unknown status") << 200 << QByteArray(R"([{"status": "Running"}])") << -1;
        QTest::newRow("a winner as text") << 200 << QByteArray(R"([{"winner": "Mariam"}])") << -1;
        QTest::newRow("403") << 403 << QByteArray() << -1;
        QTest::newRow("500") << 500 << QByteArray() << -1;
    }
    void listAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        answer(status, kManage, body);
        // `got` starts at -1 and is only set on success, so a failing row compares -1 with -1.
        qsizetype got = -1;
        const QString failed =
            failureOf([&]() -> QCoro::Task<> { got = (co_await lotteries->fetchLottaries()).size(); }());
        QCOMPARE(failed, count < 0 ? AppStrings::errorLottaryFetchFailed() : QString());
        QCOMPARE(got, qsizetype(count));
    }

    void foods_data() {
        QTest::addColumn<QByteArray>("body"); // empty: the seeded answer
        QTest::addColumn<int>("foods");       // -1: fails
        QTest::addColumn<qint64>("limit");
        // No body means no injection, so the seeded answer is read: 4 foods with a limit of 600.
        QTest::newRow("seeded") << QByteArray() << 4 << qint64(600);
        // A fractional limit is cut toward zero: 1500.9 becomes 1500 and -2.5 becomes -2. A
        // missing or null limit gives 0; a limit as text, or 1e300 (outside `qint64`), fails.
        QTest::newRow("a real limit")
            << QByteArray(R"({"foods": [], "price_limit": 1500.9})") << 0 << qint64(1500);
        QTest::newRow("a negative real limit") << QByteArray(R"({"price_limit": -2.5})") << 0 << qint64(-2);
        QTest::newRow("no limit") << QByteArray(R"({"foods": [{"id": 1, "name": "Mantu"}]})") << 1
                                  << qint64(0);
        QTest::newRow("limit null") << QByteArray(R"({"price_limit": null})") << 0 << qint64(0);
        QTest::newRow("limit as text") << QByteArray(R"({"price_limit": "1500"})") << -1 << qint64(0);
        QTest::newRow("limit out of range") << QByteArray(R"({"price_limit": 1e300})") << -1 << qint64(0);
        QTest::newRow("foods not a list") << QByteArray(R"({"foods": {}})") << -1 << qint64(0);
        QTest::newRow("a food with a price as text")
            << QByteArray(R"({"foods": [{"prices": ["5"]}]})") << -1 << qint64(0);
        // An empty body reads as no foods and a limit of 0, but a list fails: this answer must be
        // an object, while the lottery list above accepts `[]`.
        QTest::newRow("empty body") << QByteArray("raw:") << 0 << qint64(0);
        QTest::newRow("a list") << QByteArray("[]") << -1 << qint64(0);
    }
    void foods() {
        QFETCH(QByteArray, body);
        QFETCH(int, foods);
        QFETCH(qint64, limit);
        if (!body.isEmpty())
            answer(200, kFoods, body);
        // Preset to empty values; they are only compared when the row expects success.
        std::pair<QList<orvane::LottaryFood>, qint64> got{{}, 0};
        const QString failed =
            failureOf([&]() -> QCoro::Task<> { got = co_await lotteries->fetchLottaryFoods(); }());
        QCOMPARE(failed, foods < 0 ? AppStrings::errorLottaryFoodsFailed() : QString());
        if (foods >= 0) {
            QCOMPARE(got.first.size(), foods);
            QCOMPARE(got.second, limit);
        }
    }

    void account_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // empty: the seeded answer
        QTest::addColumn<QString>("account"); // "none", "fails" or the account
        // Rows expect the account text, `"none"` for no account, or `"fails"`.
        QTest::newRow("seeded") << 200 << QByteArray() << "+93700000555";
        // A number is turned into its digits as text. Blanks around the value are trimmed, and
        // text that is only blanks counts as no account.
        QTest::newRow("a number") << 200 << QByteArray(R"({"hesabpay_account": 93700123456})")
                                  << "93700123456";
        QTest::newRow("blanks around")
            << 200 << QByteArray(R"({"hesabpay_account": "  +93700123456 "})") << "+93700123456";
        QTest::newRow("only blanks") << 200 << QByteArray(R"({"hesabpay_account": "   "})") << "none";
        QTest::newRow("null") << 200 << QByteArray(R"({"hesabpay_account": null})") << "none";
        QTest::newRow("without the key") << 200 << QByteArray("{}") << "none";
        QTest::newRow("a list") << 200 << QByteArray(R"(["+93700123456"])") << "none";
        QTest::newRow("a text") << 200 << QByteArray("raw:\"+93700123456\"") << "none";
        QTest::newRow("empty body") << 200 << QByteArray("raw:") << "none";
        // A 404 means no account, while 400 and 500 fail with the generic text.
        QTest::newRow("404") << 404 << QByteArray(R"({"detail": "Not found."})") << "none";
        QTest::newRow("500") << 500 << QByteArray() << "fails";
        QTest::newRow("400") << 400 << QByteArray() << "fails";
    }
    void account() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, account);
        // A 200 row with an empty body injects nothing, so the seeded account is read.
        if (status != 200 || !body.isEmpty())
            answer(status, kAccount, body);
        std::optional<QString> got;
        const QString failed =
            failureOf([&]() -> QCoro::Task<> { got = co_await payout->fetchHesabPayAccount(); }());
        if (account == "fails") {
            // Payout failures give the generic try-again text, not a text tied to the operation.
            QCOMPARE(failed, AppStrings::errorGenericPleaseTryAgain());
            return;
        }
        QCOMPARE(failed, QString());
        // An unset result is shown as `"none"`, so no-account rows can be compared with the table.
        QCOMPARE(got.value_or("none"), account);
    }

    void linkAndUnlink() {
        // Removing first makes the next fetch get a 404, which reads as no account.
        testsupport::await(payout->removeHesabPayAccount());
        QCOMPARE(testsupport::await(payout->fetchHesabPayAccount()), std::nullopt); // the service answers 404
        // The number is sent exactly as typed, but the next fetch gives it back with its leading
        // blank gone and its inner spaces kept.
        testsupport::await(payout->addHesabPayAccount(" 0700 123 456"));
        const auto posted = stand.service.requestsTo(kAccount);
        // Index 1 because the fetch just before also went to `kAccount`: [0] is that GET, [1] the
        // POST, [2] the later fetch.
        QCOMPARE(posted[1]["method"].toString(), "POST");
        QCOMPARE(testsupport::SignedInService::bodyOf(posted[1]),
                 parse(R"({"hesabpay_account": " 0700 123 456"})"));
        QCOMPARE(testsupport::await(payout->fetchHesabPayAccount()), std::optional<QString>("0700 123 456"));
        // Unlinking goes to a separate path, using DELETE.
        QCOMPARE(stand.service.requestsTo(kRemove).first()["method"].toString(), "DELETE");

        for (const QString& path : {kAccount, kRemove}) {
            // A 500 with the default body on either path gives the generic text for add and for
            // remove alike.
            stand.inject(500, path);
            QCOMPARE(failureOf(path == kAccount ? payout->addHesabPayAccount("0700")
                                                : payout->removeHesabPayAccount()),
                     AppStrings::errorGenericPleaseTryAgain());
        }
        // A 404 while removing is a failure, unlike a 404 while fetching, which reads as no
        // account.
        stand.inject(404, kRemove);
        QCOMPARE(failureOf(payout->removeHesabPayAccount()), AppStrings::errorGenericPleaseTryAgain());
    }
};

// Runs without a GUI; the `.moc` include serves the `Q_OBJECT` class declared in this file.
QTEST_GUILESS_MAIN(TestRepoLottaryPayout)
#include "test_repo_lottary_payout.moc"
