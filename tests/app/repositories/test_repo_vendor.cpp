/*
 * Tests the vendor repository against a fake service process. Each test drives one repository call
 * through a signed-in REST session, then checks one of two things: the requests the service
 * recorded (method, form part names, values, file names and sizes), or the error text the call
 * threw. init resets the service and builds a new session and repository before every test, so an
 * injected answer from one test cannot reach the next. The failure tests steer a status and body
 * at one endpoint path, then compare the thrown message with the translated text each row names.
 * failureOf reduces any call to that message.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/console_capture.h"
#include "support/fake_service_process.h"
#include "support/signed_in_session.h"
#include "support/stdout_capture.h"

#include <applications/models/request_create_vendor.h>
#include <applications/usecases/auth/complete_auth_use_case.h>
#include <domain/app_exception.h>
#include <infrastructure/repositories/repo_auth_imp.h>
#include <infrastructure/repositories/repo_vendor_impl.h>
#include <infrastructure/services/logger_service.h>
#include <infrastructure/services/rest_session.h>
#include <presentation/resources/app_string.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using orvane::AppException;
using orvane::AppStrings;
using orvane::RepoVendorImpl;
using orvane::RequestCreateVendor;
using orvane::RestSession;
using orvane::SecureStorageService;
using orvane::Vendor;

namespace {

// Recorded requests are looked up by these paths, and injected failures are aimed at them. The
// details path serves the edit, the location update and the profile read alike.
const QString kConvert = QStringLiteral("/api/vendor/convert-to-vendor/");
const QString kDetails = QStringLiteral("/api/vendor/vendor-details/");
const QString kSales = QStringLiteral("/api/vendor/vendor-sales/");
// 200 KiB is 204,800 bytes. Only the two pictures are held to this bound after upload; the licence
// is not.
constexpr qint64 kImageLimit = 200 * 1024;

// The text an operation failed with; empty when it succeeded.
QString failureOf(QCoro::Task<> task) {
    // Only AppException is caught. Any other exception escapes and fails the test instead of being
    // turned into a message, so comparing the result with QString() asserts a clean success.
    try {
        testsupport::await(std::move(task));
    } catch (const AppException& e) {
        return e.message();
    }
    return {};
}

Vendor sampleVendor() {
    // The sample has vendor_type 2, latitude 34.5 and longitude 69.0, which the registration test
    // expects back as the form values "2", "34.5" and "69.0".
    return Vendor::fromJson(nlohmann::json::parse(R"({
        "id": 11, "vendor_name": "Bagh-e Bala Kabob", "latitude": 34.5, "longitude": 69.0,
        "city": "kabul", "vendor_type": 2, "mfdd": 8, "min_order_price": 150
    })"));
}

// A picture of noise, which compresses badly: well above the upload limit as it is.
QString writeNoisePicture(const QTemporaryDir& dir, const QString& name, int side) {
    // Each pixel gets random bits ORed with 0xff000000, forcing the alpha byte to opaque. A
    // 700-pixel side gives 490,000 such pixels.
    QImage image(side, side, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = random->generate() | 0xff000000u;
    }
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // fillRange writes size / 4 32-bit words. For 900 * 1024 = 921,600 bytes that is 230,400
    // words, which covers every byte.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

kit::PickedFile picked(const QString& path) {
    const QFileInfo info(path);
    // The size is read from the file on disk, so it is the value later compared with what the
    // service received. The third field is left empty.
    return kit::PickedFile{info.fileName(), path, std::nullopt, info.size()};
}

// The form's parts by name, in order.
QStringList partNames(const QJsonObject& line) {
    QStringList names;
    // A recorded line with no "form" array yields an empty list.
    for (const auto& part : line["form"].toArray())
        names << part.toObject()["name"].toString();
    return names;
}

// Returns the first part with that name. If none matches it returns an empty object, so a later
// ["value"] or ["filename"] read gives an empty string or zero rather than failing.
QJsonObject partNamed(const QJsonObject& line, const QString& name) {
    for (const auto& part : line["form"].toArray()) {
        if (part.toObject()["name"].toString() == name)
            return part.toObject();
    }
    return {};
}

} // namespace

class TestRepoVendor : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    // Replaced in init before each test. Because repo is declared after session, repo is destroyed
    // first.
    std::unique_ptr<RestSession> session;
    std::unique_ptr<RepoVendorImpl> repo;
    // Shared by every test. Written files pile up across tests until the directory object is
    // destroyed.
    QTemporaryDir files;

    // Signs in as a new account that owns no restaurant yet, through the account endpoints.
    void signInAsNewAccount() {
        // Goes through the real auth repository on the same session's client, so the account calls
        // reach the same fake service.
        orvane::RepoAuthImp auth(session->client(), orvane::LoggerService::instance(),
                                 SecureStorageService::instance());
        auto data = std::make_shared<const orvane::UserData>(
            orvane::UserData{"Mariam Sadat", "kabul", std::nullopt, std::nullopt, "fa", 34.5, 69.1});
        const auto params = orvane::ParamsRegister::init().copyWith(
            {.phoneNumber = QString("+93700000150"), .type = orvane::AuthType::newUser, .userData = data});
        // The first call sends the params without an OTP. The second repeats the same params with
        // otp 123456 and true.
        testsupport::await(orvane::CompleteAuthUseCase(auth).call(params, false));
        testsupport::await(orvane::CompleteAuthUseCase(auth).call(params.copyWith({.otp = 123456}), true));
        // Called again so the sign-in traffic sits before the mark, just as init marks the log
        // after building the session.
        service.markLog();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        testsupport::useBundleTranslations(testsupport::kEnUs);
        // Fails early unless the create-failure text resolves to something not starting with
        // "error.", so the failure rows compare translated messages.
        QVERIFY(!AppStrings::errorVendorCreateFailed().startsWith("error."));
    }
    void init() {
        // Clears the service's state, including any answer injected by an earlier test, before a
        // new session signs in.
        service.control("reset");
        session = testsupport::signedInSession(service);
        repo = std::make_unique<RepoVendorImpl>(session->client(), orvane::LoggerService::instance());
        service.markLog();
    }

    void registrationSendsCompressedPicturesAndTheLicenceWhole() {
        signInAsNewAccount();
        const auto logo = picked(writeNoisePicture(files, "logo.png", 700));
        const auto cover = picked(writeNoisePicture(files, "cover.jpg", 900));
        const auto licence = picked(writeBytes(files, "licence.pdf", 900 * 1024));
        // Both noise pictures start above 204,800 bytes. The later checks that the received parts
        // are at or below the limit therefore show the repository shrank them.
        QVERIFY(logo.size > kImageLimit && cover.size > kImageLimit);
        // The cover is passed before the logo, yet the form lists "logo" before "image", and the
        // cover goes out under the name "image".
        const auto request = RequestCreateVendor::fromDomain(sampleVendor(), cover, logo, licence);
        QCOMPARE(failureOf(repo->createVendor(request)), QString());

        const auto lines = service.requestsTo(kConvert);
        QCOMPARE(lines.size(), 1);
        const QJsonObject line = lines.first();
        QCOMPARE(line["method"].toString(), "POST");
        QCOMPARE(partNames(line),
                 (QStringList{"vendor_name", "vendor_type", "mfdd", "min_order_price", "latitude",
                              "longitude", "city", "logo", "image", "vendor_license"}));
        QCOMPARE(partNamed(line, "vendor_type")["value"].toString(), "2");
        QCOMPARE(partNamed(line, "latitude")["value"].toString(), "34.5");
        QCOMPARE(partNamed(line, "longitude")["value"].toString(), "69.0");
        QCOMPARE(partNamed(line, "city")["value"].toString(), "kabul");
        QCOMPARE(partNamed(line, "logo")["filename"].toString(), "logo.png");
        QCOMPARE(partNamed(line, "image")["filename"].toString(), "cover.jpg");
        QVERIFY(partNamed(line, "logo")["size"].toInteger() <= kImageLimit);
        QVERIFY(partNamed(line, "image")["size"].toInteger() <= kImageLimit);
        QCOMPARE(partNamed(line, "vendor_license")["filename"].toString(), "licence.pdf");
        // The licence arrives at its full 921,600 bytes, well above the picture limit, so it is
        // sent whole.
        QCOMPARE(partNamed(line, "vendor_license")["size"].toInteger(), licence.size);
    }

    void editAndLocationSendTheirOwnFields() {
        const auto request =
            RequestCreateVendor::fromDomain(sampleVendor(), std::nullopt, std::nullopt, std::nullopt);
        QCOMPARE(failureOf(repo->updateVendor(request)), QString());
        QCOMPARE(failureOf(repo->updateVendorLocation(request)), QString());
        const auto lines = service.requestsTo(kDetails);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["method"].toString(), "PATCH");
        // The edit carries the four profile fields and the location carries the three place
        // fields, with no overlap between them.
        QCOMPARE(partNames(lines[0]), (QStringList{"vendor_name", "vendor_type", "mfdd", "min_order_price"}));
        QCOMPARE(lines[1]["method"].toString(), "PATCH");
        QCOMPARE(partNames(lines[1]), (QStringList{"latitude", "longitude", "city"}));
        // The service took both: the profile reads back with the new name and the same place.
        const Vendor stored = testsupport::await(repo->fetchVendors());
        QCOMPARE(stored.name, "Bagh-e Bala Kabob");
        QCOMPARE(stored.latitude, 34.5);
    }

    void readsTheProfileAndTheReport() {
        // After reset, the service serves its own demo profile, whose name differs from the
        // sample's.
        const Vendor vendor = testsupport::await(repo->fetchVendors());
        QCOMPARE(vendor.id, 11);
        QCOMPARE(vendor.name, "Demo Kabob House");
        const auto overview = testsupport::await(repo->fetchVendorOverview());
        QCOMPARE(overview.monthlySaleAmount, 87371);
        QCOMPARE(overview.monthSalesPerDay.size(), 20); // the month up to the demo's day, the 20th
        QCOMPARE(overview.topSaleFoods.size(), 5);
        QCOMPARE(overview.topSaleFoods.value(0).food, "Kabuli Pulao");
        // Only the report read goes to the sales path, as a single GET.
        QCOMPARE(service.requestsTo(kSales).size(), 1);
        QCOMPARE(service.requestsTo(kSales).first()["method"].toString(), "GET");
    }

    void aMissingPictureFailsBeforeSending() {
        auto logo = picked(writeNoisePicture(files, "gone.png", 50));
        // The file is deleted after picking, so the recorded size no longer matches anything on
        // disk.
        QFile::remove(logo.path);
        const auto request =
            RequestCreateVendor::fromDomain(sampleVendor(), std::nullopt, logo, std::nullopt);
        QCOMPARE(failureOf(repo->createVendor(request)), AppStrings::errorGenericPleaseTryAgain());
        // The generic text, together with an empty request log, shows the call failed before
        // anything was sent.
        QVERIFY(service.requests().isEmpty());
    }

    void failures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        // An empty QByteArray parses to an empty JSON object.
        QTest::addColumn<QByteArray>("body"); // an injected answer's body, empty for the default
        QTest::addColumn<QString>("text");
        // Refused statuses map to each operation's own text. The two 200 rows, with type 9 or the
        // string "2", expect the generic text instead.
        QTest::newRow("registration refused: 400") << "createVendor" << 400 << QByteArray() << "create";
        QTest::newRow("edit refused: 400") << "updateVendor" << 400 << QByteArray() << "update";
        QTest::newRow("location refused: 500") << "updateVendorLocation" << 500 << QByteArray() << "location";
        QTest::newRow("profile: 500") << "fetchVendors" << 500 << QByteArray() << "fetch";
        QTest::newRow("report: 500") << "fetchVendorOverview" << 500 << QByteArray() << "overview";
        QTest::newRow("profile with an unknown type")
            << "fetchVendors" << 200 << QByteArray(R"({"id": 11, "vendor_type": 9})") << "generic";
        QTest::newRow("profile with a text for a type")
            << "fetchVendors" << 200 << QByteArray(R"({"id": 11, "vendor_type": "2"})") << "generic";
    }
    void failures() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const auto request =
            RequestCreateVendor::fromDomain(sampleVendor(), std::nullopt, std::nullopt, std::nullopt);
        // The lambdas capture request and this by reference. That holds only because they run
        // inside this function.
        const QMap<QString, std::pair<QString, std::function<QCoro::Task<>()>>> operations{
            {"createVendor", {kConvert, [&]() -> QCoro::Task<> { co_await repo->createVendor(request); }}},
            {"updateVendor", {kDetails, [&]() -> QCoro::Task<> { co_await repo->updateVendor(request); }}},
            {"updateVendorLocation",
             {kDetails, [&]() -> QCoro::Task<> { co_await repo->updateVendorLocation(request); }}},
            {"fetchVendors", {kDetails, [&]() -> QCoro::Task<> { co_await repo->fetchVendors(); }}},
            {"fetchVendorOverview",
             {kSales, [&]() -> QCoro::Task<> { co_await repo->fetchVendorOverview(); }}},
        };
        // QMap::value on an unknown name would give an empty path and an empty function. Every
        // row's name is a key here.
        const auto [path, run] = operations.value(operation);
        // The status and body are injected for the next request to this path.
        testsupport::answerNext(service, status, path, QJsonDocument::fromJson(body).object());
        const QMap<QString, QString> texts{{"create", AppStrings::errorVendorCreateFailed()},
                                           {"update", AppStrings::errorVendorUpdateFailed()},
                                           {"location", AppStrings::errorVendorLocationUpdateFailed()},
                                           {"fetch", AppStrings::errorVendorFetchFailed()},
                                           {"overview", AppStrings::errorVendorOverviewFailed()},
                                           {"generic", AppStrings::errorGenericPleaseTryAgain()}};
        QCOMPARE(failureOf(run()), texts.value(text));
        // Exactly one request reached the path, so a failure is not retried.
        QCOMPARE(service.requestsTo(path).size(), 1);
    }
    // Answers nested far deeper than the stack could follow fail with the operation's text;
    // nothing overflows (AddressSanitizer watches) and no line writes the value out.
    void deepAnswersFail_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // {deep} is 100,000 nested lists
        QTest::addColumn<QString>("text");
        QTest::newRow("profile: a deep name")
            << "fetchVendors" << 200 << R"({"id": 11, "vendor_name": {deep}})"
            << "generic";
        QTest::newRow("profile: a body of nested lists") << "fetchVendors" << 200 << "{deep}"
                                                         << "generic";
        QTest::newRow("profile refused with a deep body") << "fetchVendors" << 400 << R"({"detail": {deep}})"
                                                          << "fetch";
        QTest::newRow("report: a deep top food")
            << "fetchVendorOverview" << 200 << R"({"top_sale_foods": [{"food": {deep}, "total_sale": 5}]})"
            << "generic";
        // Text "" looks up to an empty QString, so this row expects the report call to succeed
        // despite the deep amount.
        QTest::newRow("report: a deep amount")
            << "fetchVendorOverview" << 200 << R"({"monthly_sale_amount": {deep}})"
            << "";
        QTest::newRow("edit refused with a deep body") << "updateVendor" << 400 << "{deep}"
                                                       << "update";
    }
    void deepAnswersFail() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, text);
        const auto request =
            RequestCreateVendor::fromDomain(sampleVendor(), std::nullopt, std::nullopt, std::nullopt);
        const QMap<QString, std::pair<QString, std::function<QCoro::Task<>()>>> operations{
            {"updateVendor", {kDetails, [&]() -> QCoro::Task<> { co_await repo->updateVendor(request); }}},
            {"fetchVendors", {kDetails, [&]() -> QCoro::Task<> { co_await repo->fetchVendors(); }}},
            {"fetchVendorOverview",
             {kSales, [&]() -> QCoro::Task<> { co_await repo->fetchVendorOverview(); }}},
        };
        const auto [path, run] = operations.value(operation);
        // Each placeholder becomes 200,000 characters: 100,000 opening brackets and then 100,000
        // closing ones.
        body.replace(QStringLiteral("{deep}"),
                     QString(100'000, QLatin1Char('[')) + QString(100'000, QLatin1Char(']')));
        // The body goes to the service as text under "raw", not as a parsed object.
        service.control("fail", QJsonObject{{"status", status}, {"path", path}, {"raw", body}});
        const QMap<QString, QString> texts{{"update", AppStrings::errorVendorUpdateFailed()},
                                           {"fetch", AppStrings::errorVendorFetchFailed()},
                                           {"generic", AppStrings::errorGenericPleaseTryAgain()}};
        testsupport::ConsoleCapture console;
        QString failure;
        // Standard output is captured around the call, and console messages are captured by the
        // object above, so both can be searched afterwards.
        const QString printed = testsupport::captureStdout([&] { failure = failureOf(run()); });
        QCOMPARE(failure, texts.value(text));
        const QString everything = testsupport::ConsoleCapture::lines().join('\n') + printed;
        // No run of four '[' may appear, so no part of the deep value was logged. The combined
        // output must also stay under 20,000 characters, a tenth of one expanded placeholder.
        QVERIFY(!everything.contains(QLatin1String("[[[[")));
        QVERIFY(everything.size() < 20'000);
    }
};

// A GUI-less test main is enough, since QImage drawing and saving need no widgets.
QTEST_GUILESS_MAIN(TestRepoVendor)
#include "test_repo_vendor.moc"
