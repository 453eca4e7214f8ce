/*
 * Tests how RequestCreateVendor builds multipart forms from a Vendor and picked files, and that a
 * fake service process accepts those forms. request() combines demoVendor with the large PNG, used
 * for both cover and logo, and the licence bytes set in initTestCase, so that slot must run first.
 * Built forms are awaited, then flattened by described for order-sensitive comparison or searched
 * by partNamed for byte checks. Images go through the shared kFiles loading and shrinking, while
 * the licence is sent unchanged.
 */
#include "support/await.h"
#include "support/fake_service_process.h"

#include <applications/models/request_create_vendor.h>
#include <infrastructure/services/image_utils.h>

#include <kit/core/http/http_client.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using namespace orvane;
using kit::http::MultipartForm;
using testsupport::await;

namespace {

// The repositories' file loading and shrinking, so that the forms are checked as they are sent.
const FormFiles kFiles = platformFormFiles();

// A noisy PNG of about 900 KB: nothing a logo upload may send as it is.
QByteArray bigPng() {
    // Random pixels from a fixed seed make the image the same on every run and hard to compress,
    // so the PNG stays above initTestCase's size check. The OR with 0xFF000000 makes every pixel
    // opaque.
    QImage image(560, 540, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    // Encodes the PNG into memory through a QBuffer, with no file involved.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

// A picked file whose bytes are already in memory, with a path under "/picked/" and a size equal
// to the byte count.
kit::PickedFile picked(const QString& name, const QByteArray& bytes) {
    return kit::PickedFile{name, "/picked/" + name, bytes, bytes.size()};
}

Vendor demoVendor() {
    // Starting from Vendor::empty leaves the vendor type and mfdd unset, which registrationForm
    // expects to see as type 1 and no mfdd part.
    Vendor v = Vendor::empty();
    v.name = "Kabul Kabob";
    v.latitude = 34.5281;
    v.longitude = 69.0;
    v.city = "kabul";
    v.maxFoodCarryForwardDistance = 3;
    v.minOrderPrice = 150;
    v.deliveryFeeKm = 20;
    return v;
}

// The form as name=value, files as name=<file name, size>.
QStringList described(const MultipartForm& form) {
    QStringList out;
    // Keeps the form's part order, so comparisons of the result check order too.
    for (const auto& part : form.parts()) {
        out << part.name + "=" +
                   (part.isFile ? QStringLiteral("<%1>").arg(part.fileName) : QString::fromUtf8(part.value));
    }
    return out;
}

// Returns the first part with that name, or nullptr when there is none.
const MultipartForm::Part* partNamed(const MultipartForm& form, const QString& name) {
    for (const auto& part : form.parts()) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

} // namespace

class TestVendorRequest : public QObject {
    Q_OBJECT
    QByteArray logoBytes;
    QByteArray licenceBytes;

    // Builds a fresh request on each call, so a slot's changes never reach another slot; the cover
    // image uses the logo bytes too.
    RequestCreateVendor request() {
        return RequestCreateVendor::fromDomain(demoVendor(), picked("cover.png", logoBytes),
                                               picked("logo.png", logoBytes),
                                               picked("licence.pdf", licenceBytes));
    }

private slots:
    void initTestCase() {
        logoBytes = bigPng();
        // Above 800 KB the images are sure to exceed the 200 KB limit checked later, so the
        // shrinking path is taken.
        QVERIFY(logoBytes.size() > 800 * 1024);
        licenceBytes = QByteArray(900 * 1024, 'L');
    }

    void registrationForm() {
        const MultipartForm form = await(request().toFormDataWithLocation(kFiles));
        // No type sends 1; no "mfdd" sends none; a whole longitude keeps one fractional digit.
        QCOMPARE(described(form),
                 (QStringList{"vendor_name=Kabul Kabob", "vendor_type=1", "mfcfd=3", "min_order_price=150",
                              "delivery_fee_km=20", "latitude=34.5281", "longitude=69.0", "city=kabul",
                              "logo=<logo.png>", "image=<cover.png>", "vendor_license=<licence.pdf>"}));
        // Both images must arrive re-encoded as JPEG within 200 KB.
        for (const char* name : {"logo", "image"}) {
            const auto* part = partNamed(form, name);
            QVERIFY(part->value.size() <= 200 * 1024);
            QVERIFY(part->value.startsWith("\xFF\xD8")); // JPEG
        }
        QCOMPARE(partNamed(form, "vendor_license")->value, licenceBytes); // as it is, full size
    }

    void editAndLocationForms() {
        RequestCreateVendor r = request();
        r.vendorType = VendorType::coffeeshop;
        r.mfdd = 8;
        r.logo.reset();
        r.image.reset();
        r.vendorLicense.reset();
        // The form without location leaves out latitude, longitude and city, and the reset files
        // are left out too; a set type and mfdd now appear. The location form holds only the three
        // location members.
        QCOMPARE(described(await(r.toFormDataWithoutLocation(kFiles))),
                 (QStringList{"vendor_name=Kabul Kabob", "vendor_type=2", "mfdd=8", "mfcfd=3",
                              "min_order_price=150", "delivery_fee_km=20"}));
        QCOMPARE(described(await(request().toFormDataLocation())),
                 (QStringList{"latitude=34.5281", "longitude=69.0", "city=kabul"}));
    }

    void filesLoadFromTheirPaths() {
        QTemporaryDir dir;
        QFile file(dir.filePath("licence.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF licence");
        file.close();
        RequestCreateVendor r = request();
        r.logo.reset();
        r.image.reset();
        // With no bytes in memory (std::nullopt), the file is read from its path when the form is
        // built; 12 is the length of "%PDF licence".
        r.vendorLicense = kit::PickedFile{"licence.pdf", file.fileName(), std::nullopt, 12};
        QCOMPARE(partNamed(await(r.toFormDataWithLocation(kFiles)), "vendor_license")->value,
                 QByteArray("%PDF licence"));
        // A picked file that has gone fails the builder.
        r.logo = kit::PickedFile{"logo.png", dir.filePath("gone.png"), std::nullopt, 0};
        QVERIFY_THROWS_EXCEPTION(StateError, await(r.toFormDataWithLocation(kFiles)));
    }

    // The stand-in takes the forms: a new account registers, edits its profile and moves.
    void standInTakesTheForms() {
        testsupport::FakeServiceProcess service;
        QString error;
        // start writes its reason into error, which QVERIFY2 shows if it fails.
        QVERIFY2(service.start(&error), qPrintable(error));
        kit::http::HttpClient client(kit::http::ClientOptions{service.baseUrl(), 5s});
        nlohmann::json signup{{"phone_number", "+93700000055"},
                              {"otp", 0},
                              {"type", "new_user"},
                              {"user_data", {{"name", "Laila"}, {"city", "Kabul"}}},
                              {"role", 1}};
        // Signs up, then verifies with the OTP 123456; the access token from that reply becomes
        // the bearer header for every later request.
        await(client.post("/api/account/login/", signup));
        nlohmann::json check{{"phone_number", "+93700000055"}, {"otp", 123456}};
        const auto tokens = await(client.post("/api/account/verify-otp-signup/", check));
        const QByteArray bearer =
            "Bearer " + QByteArray::fromStdString(tokens.data["access"].get<std::string>());

        RequestCreateVendor r = request();
        r.logo = picked("logo \"1\".png", logoBytes); // a quote in a picked name stays in the name
        auto send = [&](const char* method, const QString& path, MultipartForm form) {
            auto req = kit::http::Request::make(method, path, std::move(form));
            req.headers.set("Authorization", bearer);
            return await(client.send(std::move(req)));
        };
        QCOMPARE(
            send("POST", "/api/vendor/convert-to-vendor/", await(r.toFormDataWithLocation(kFiles))).status,
            201);
        // The service logs each form part in order. Index 8 is the logo and index 10 the licence,
        // matching the part order checked in registrationForm.
        const QJsonArray logged =
            service.requestsTo("/api/vendor/convert-to-vendor/").first()["form"].toArray();
        QCOMPARE(logged[8].toObject()["filename"].toString(), "logo \"1\".png");
        QVERIFY(logged[8].toObject()["size"].toInt() <= 200 * 1024);
        QCOMPARE(logged[10].toObject()["size"].toInt(), licenceBytes.size());

        // The PATCH with the location form changes the city and coordinates, while the name and
        // type from the registration remain. The account stays unapproved, and the logo is stored
        // under /media/vendor/.
        r.city = "herat";
        r.location = {34.35, 62.2};
        send("PATCH", "/api/vendor/vendor-details/", await(r.toFormDataLocation()));
        auto get = [&](const QString& path) {
            auto req = kit::http::Request::make("GET", path);
            req.headers.set("Authorization", bearer);
            return await(client.send(std::move(req))).data;
        };
        const auto details = get("/api/vendor/vendor-details/");
        QCOMPARE(details["vendor_name"], "Kabul Kabob");
        QCOMPARE(details["city"], "herat");
        QCOMPARE(details["longitude"].get<double>(), 62.2);
        QCOMPARE(details["vendor_type"], 1);
        QCOMPARE(details["is_approved"], false);
        QVERIFY(details["logo"].get<std::string>().find("/media/vendor/") != std::string::npos);
        QCOMPARE(get("/api/vendor/vendor-sales/")["monthly_sale_amount"], 0);
        // A second registration of the same account is refused.
        try {
            send("POST", "/api/vendor/convert-to-vendor/", await(r.toFormDataWithLocation(kFiles)));
            QFAIL("registered twice");
        } catch (const kit::http::HttpError& e) {
            QCOMPARE(e.status(), 400);
        }
    }
};

QTEST_GUILESS_MAIN(TestVendorRequest)
#include "test_vendor_request.moc"
