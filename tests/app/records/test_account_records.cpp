/*
 * Checks the account records' JSON readers and writers with Qt Test. Table-driven cases patch one
 * user JSON text and say whether reading must succeed and which field to inspect. Other cases pin
 * exact writer output, including key order and number format, and also cover equality and
 * copyWith. Failing reads are expected as JsonReadError. The AuthType case compares either the
 * read wire name or the failure text in one column.
 */
#include <applications/models/auth_response.h>
#include <applications/models/params_register.h>
#include <applications/models/params_verify_otp.h>
#include <applications/models/token_response.h>
#include <applications/models/user_data.h>
#include <domain/json_read.h>
#include <domain/user/place_info.h>
#include <domain/user/user.h>

#include <QtTest>

using namespace orvane;
using nlohmann::json;

namespace {

// The fixture gives latitude and longitude as texts and picture as null; the reader tests below
// rely on exactly these values.
const char* kUserJson = R"({"id": 3, "name": "Demo Vendor", "email": "vendor@example.com",
  "phone_number": "+93700000001", "whatsapp_support": "+93700000099", "created_date": "2025-01-15T09:30:00Z",
  "profile": {"picture": null, "city": "Kabul", "country": "Afghanistan", "address": "Shahr-e Naw",
              "latitude": "34.5281", "longitude": "69.1723"}})";

// base with the members of patch set; a member set to the text "<drop>" is removed.
json patched(const char* base, const char* patch) {
    json j = json::parse(base);
    const json changes = json::parse(patch);
    // Only top-level members are patched: a nested object in the patch replaces the whole member,
    // so {"profile": {"latitude": "34.52"}} drops city, country and the rest of the profile.
    for (const auto& [key, value] : changes.items()) {
        // Compares the JSON value with the text, so a member set to a non-string never matches and
        // is assigned instead.
        if (value == "<drop>")
            j.erase(key);
        else
            j[key] = value;
    }
    return j;
}

// Gives the exception's text, or an empty string when read succeeds; a failure with an empty
// message would therefore look like success. Only std::exception is caught.
template <typename Read> QString failureOf(Read read) {
    try {
        read();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestAccountRecords : public QObject {
    Q_OBJECT
private slots:
    // A JSON null picture reads as no value, and the "Z" date reads as a UTC time.
    void userReads() {
        const User u = User::fromJson(json::parse(kUserJson));
        QCOMPARE(u.id, 3);
        QCOMPARE(u.fullName, "Demo Vendor");
        QCOMPARE(u.email, std::optional<QString>("vendor@example.com"));
        QCOMPARE(u.phoneNumber, "+93700000001");
        QCOMPARE(u.whatsappSupport, "+93700000099");
        QCOMPARE(u.createdDate, std::optional(QDateTime(QDate(2025, 1, 15), QTime(9, 30), Qt::UTC)));
        QCOMPARE(u.profile.picture, std::nullopt);
        QCOMPARE(u.profile.latitude, std::optional<QString>("34.5281"));
        QCOMPARE(u.profile.country, std::optional<QString>("Afghanistan"));
    }

    // Each row changes the fixture and says whether the read still succeeds and what it gives.
    void userReading_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("check"); // a field to look at, "field=value"
        // Email and whatsapp_support tolerate absence; email also tolerates null. A missing
        // support number reads as an empty text, not as none.
        QTest::newRow("null email") << QByteArray(R"({"email": null})") << true << "email=none";
        QTest::newRow("no email") << QByteArray(R"({"email": "<drop>"})") << true << "email=none";
        QTest::newRow("no support number")
            << QByteArray(R"({"whatsapp_support": "<drop>"})") << true << "whatsapp=";
        // Text that is not a date reads as no date, while a number in the same member (row
        // "created date a number") makes the whole read fail.
        QTest::newRow("created date no date")
            << QByteArray(R"({"created_date": "yesterday"})") << true << "created=none";
        QTest::newRow("created date empty")
            << QByteArray(R"({"created_date": ""})") << true << "created=none";
        QTest::newRow("created date null")
            << QByteArray(R"({"created_date": null})") << true << "created=none";
        QTest::newRow("name missing") << QByteArray(R"({"name": "<drop>"})") << false << "";
        QTest::newRow("name null") << QByteArray(R"({"name": null})") << false << "";
        QTest::newRow("name a number") << QByteArray(R"({"name": 5})") << false << "";
        // The id must be a JSON integer: the text "3" and the real 3.0 are both refused.
        QTest::newRow("id a text") << QByteArray(R"({"id": "3"})") << false << "";
        QTest::newRow("id a real") << QByteArray(R"({"id": 3.0})") << false << "";
        QTest::newRow("id missing") << QByteArray(R"({"id": "<drop>"})") << false << "";
        QTest::newRow("phone missing") << QByteArray(R"({"phone_number": "<drop>"})") << false << "";
        QTest::newRow("profile missing") << QByteArray(R"({"profile": "<drop>"})") << false << "";
        QTest::newRow("profile a text") << QByteArray(R"({"profile": "Kabul"})") << false << "";
        QTest::newRow("email a number") << QByteArray(R"({"email": 1})") << false << "";
        QTest::newRow("created date a number") << QByteArray(R"({"created_date": 5})") << false << "";
        // As the patch replaces the whole profile, this row and the next two also remove every
        // other profile member. The read still succeeds when latitude is text or the profile is
        // empty, so those members are optional; only their types are strict.
        QTest::newRow("latitude a number")
            << QByteArray(R"({"profile": {"latitude": 34.52}})") << false << "";
        QTest::newRow("latitude as text")
            << QByteArray(R"({"profile": {"latitude": "34.52"}})") << true << "latitude=34.52";
        QTest::newRow("empty profile") << QByteArray(R"({"profile": {}})") << true << "city=none";
    }
    void userReading() {
        QFETCH(QByteArray, patch);
        QFETCH(bool, reads);
        QFETCH(QString, check);
        const json j = patched(kUserJson, patch.constData());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, User::fromJson(j));
            return;
        }
        const User u = User::fromJson(j);
        // The check is split at the first '=': "whatsapp=" gives the field "whatsapp" and an empty
        // expected value.
        const QString field = check.section('=', 0, 0);
        const QString value = check.section('=', 1);
        // Maps no value to "none", so optional fields compare as plain text against the row's
        // value.
        const auto shown = [](const std::optional<QString>& v) { return v.value_or("none"); };
        if (field == "email")
            QCOMPARE(shown(u.email), value);
        else if (field == "whatsapp")
            QCOMPARE(u.whatsappSupport, value);
        else if (field == "created")
            QCOMPARE(u.createdDate.has_value() ? u.createdDate->toString(Qt::ISODate) : "none", value);
        else if (field == "latitude")
            QCOMPARE(shown(u.profile.latitude), value);
        else if (field == "city")
            QCOMPARE(shown(u.profile.city), value);
        else
            QFAIL("unknown check");
    }

    void userWriterAndText() {
        const User u = User::fromJson(json::parse(kUserJson));
        const auto out = u.toJson();
        QStringList keys;
        for (const auto& [key, value] : out.items())
            keys << QString::fromStdString(key);
        // The writer leaves out whatsapp_support and keeps this exact key order.
        QCOMPARE(keys, (QStringList{"id", "name", "email", "phone_number", "profile", "created_date"}));
        // The date is written in UTC with milliseconds, e.g. 09:30 becomes "09:30:00.000Z".
        QCOMPARE(out["created_date"], "2025-01-15T09:30:00.000Z");
        QStringList profileKeys;
        for (const auto& [key, value] : out["profile"].items())
            profileKeys << QString::fromStdString(key);
        QCOMPARE(profileKeys,
                 (QStringList{"picture", "city", "country", "address", "latitude", "longitude"}));
        QVERIFY(out["profile"]["picture"].is_null());
        // Read back: the same user but for the support number, which is not written.
        User again = User::fromJson(json::parse(out.dump()));
        QCOMPARE(again.whatsappSupport, "");
        again.whatsappSupport = u.whatsappSupport;
        QVERIFY(again == u);
        // toString leaves out the support number, the created date and the profile's country; the
        // missing picture prints as "null".
        QCOMPARE(u.toString(), "User(id: 3, fullName: Demo Vendor, email: vendor@example.com, phoneNumber: "
                               "+93700000001, profile: UserProfile(picture: null, city: Kabul, address: "
                               "Shahr-e Naw, latitude: 34.5281, longitude: 69.1723))");
        User other = u;
        other.whatsappSupport = "+93700000098";
        // Equality does take the support number into account.
        QVERIFY(!(other == u));
    }

    void placeInfo() {
        const PlaceInfo p{"Afghanistan", "Kabul Province", "Kabul", 34.5, 69.0, "Shahr-e Naw, Kabul"};
        // Members are written in this order, and the whole number 69.0 is written as "69.0".
        QCOMPARE(p.toJson().dump(), R"({"country":"Afghanistan","state":"Kabul Province","city":"Kabul",)"
                                    R"("lat":34.5,"lng":69.0,"address":"Shahr-e Naw, Kabul"})");
        // The text runs from address to country, with the coordinates last.
        QCOMPARE(p.toString(), "Shahr-e Naw, Kabul, Kabul, Kabul Province, Afghanistan (34.5, 69.0)");
        PlaceInfo moved = p;
        moved.lng = 69.1;
        QVERIFY(p == PlaceInfo(p));
        QVERIFY(!(p == moved));
    }

    // Wire names must match exactly: capitals or a leading space fail, and the message is "Unknown
    // AuthType: " followed by the raw text. The "blank" row therefore shows two spaces.
    void authType_data() {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("read"); // the type's wire name, or the failure
        QTest::newRow("existing") << "existing_user"
                                  << "existing_user";
        QTest::newRow("new") << "new_user"
                             << "new_user";
        QTest::newRow("capitals") << "EXISTING_USER"
                                  << "Unknown AuthType: EXISTING_USER";
        QTest::newRow("blank") << " new_user"
                               << "Unknown AuthType:  new_user";
        QTest::newRow("empty") << ""
                               << "Unknown AuthType: ";
    }
    void authType() {
        QFETCH(QString, wire);
        QFETCH(QString, read);
        // A braced list of pairs makes a JSON object with "message" and "type".
        const json j{{"message", "code sent"}, {"type", wire.toStdString()}};
        QString got;
        const QString failed =
            failureOf([&] { got = AuthTypeExtension::wireName(AuthResponse::fromJson(j).authType); });
        QCOMPARE(failed.isEmpty() ? got : failed, read);
    }

    void authResponse() {
        const auto r = AuthResponse::fromJson(json::parse(R"({"message": "sent", "type": "existing_user"})"));
        QCOMPARE(r.message, "sent");
        QCOMPARE(r.authType, AuthType::existUser);
        // The writer renames the read "type" member to "authType".
        QCOMPARE(r.toJson().dump(), R"({"message":"sent","authType":"existing_user"})");
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 AuthResponse::fromJson(json::parse(R"({"type": "new_user"})")));
        QVERIFY_THROWS_EXCEPTION(JsonReadError,
                                 AuthResponse::fromJson(json::parse(R"({"message": "sent"})")));
        // A JSON array is refused like an object that lacks a member.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, AuthResponse::fromJson(json::parse("[]")));
    }

    void tokenResponse_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("reads");
        QTest::newRow("pair") << QByteArray(R"({"id": 12, "access": "a", "refresh": "r"})") << true;
        QTest::newRow("id a text") << QByteArray(R"({"id": "12", "access": "a", "refresh": "r"})") << false;
        // 18446744073709551615 is the largest unsigned 64-bit value; the reader refuses it as an
        // id.
        QTest::newRow("id too large")
            << QByteArray(R"({"id": 18446744073709551615, "access": "a", "refresh": "r"})") << false;
        QTest::newRow("no refresh") << QByteArray(R"({"id": 12, "access": "a"})") << false;
        QTest::newRow("access null") << QByteArray(R"({"id": 12, "access": null, "refresh": "r"})") << false;
        QTest::newRow("a list") << QByteArray("[1]") << false;
    }
    void tokenResponse() {
        QFETCH(QByteArray, body);
        QFETCH(bool, reads);
        const json j = json::parse(body.toStdString());
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, TokenResponse::fromJson(j));
            return;
        }
        const auto t = TokenResponse::fromJson(j);
        QCOMPARE(t.id, 12);
        QCOMPARE(t.toJson().dump(), R"({"id":12,"access":"a","refresh":"r"})");
    }

    void paramsRegisterInit() {
        const auto p = ParamsRegister::init();
        // The initial parameters write type, country and address as null, an empty phone, otp 0,
        // language "fa" and role 1.
        QCOMPARE(p.toJson().dump(),
                 R"({"phone_number":"","otp":0,"type":null,"user_data":{"name":"","city":"",)"
                 R"("latitude":0.0,"longitude":0.0,"country":null,"address":null,"pf_lang":"fa"},)"
                 R"("role":1})");
    }

    void paramsRegisterWriter() {
        UserData data;
        data.fullName = "Ahmad";
        data.city = "Herat";
        data.country = "Afghanistan";
        data.language = "ps";
        data.latitude = 34.35;
        data.longitude = 62.2;
        // Members left out of the copyWith argument keep their old values.
        const auto p = ParamsRegister::init().copyWith({.phoneNumber = "+93700000002",
                                                        .otp = 1234,
                                                        .type = AuthType::newUser,
                                                        .userData = std::make_shared<const UserData>(data)});
        QCOMPARE(p.toJson().dump(),
                 R"({"phone_number":"+93700000002","otp":1234,"type":"new_user","user_data":{"name":"Ahmad",)"
                 R"("city":"Herat","latitude":34.35,"longitude":62.2,"country":"Afghanistan","address":null,)"
                 R"("pf_lang":"ps"},"role":1})");
        // Changes only the type, which then writes as "existing_user".
        QCOMPARE(p.copyWith({.type = AuthType::existUser}).toJson()["type"], "existing_user");
        QCOMPARE(ParamsVerifyOtp({"+93700000002", 1234}).toJson().dump(),
                 R"({"phone_number":"+93700000002","otp":1234})");
    }

    void paramsRegisterEquality() {
        const auto a = ParamsRegister::init();
        // Equal details in another UserData value: not equal, the details compare by identity.
        const auto b = a.copyWith({.userData = std::make_shared<const UserData>(*a.userData)});
        // An empty copyWith keeps the same UserData pointer, so the copy compares equal.
        QVERIFY(a == a.copyWith({}));
        QVERIFY(!(a == b));
        QVERIFY(!(a == a.copyWith({.otp = 5})));
    }

    void userDataCopy() {
        UserData d;
        d.fullName = "Ahmad";
        d.city = "Kabul";
        d.country = "Afghanistan";
        d.address = "Karte 4";
        d.language = "fa";
        d.latitude = 34.5;
        d.longitude = 69.1;
        const UserData c = d.copyWith({.city = "Herat"});
        QCOMPARE(c.city, "Herat");
        QCOMPARE(c.fullName, d.fullName);
        QCOMPARE(c.country, d.country);
        QCOMPARE(c.address, d.address);
        QCOMPARE(c.language, d.language);
        QCOMPARE(c.latitude, d.latitude);
        QCOMPARE(c.longitude, d.longitude);
        // A none latitude keeps the old one; a set one replaces it.
        QCOMPARE(d.copyWith({.latitude = std::nullopt}).latitude, 34.5);
        // Zero is a set value, not treated as none, so it replaces 34.5.
        QCOMPARE(d.copyWith({.latitude = 0.0}).latitude, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestAccountRecords)
#include "test_account_records.moc"
