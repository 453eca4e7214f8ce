/*
 * Checks carrier and lottery records with Qt Test. Readers get a fixture JSON text patched per
 * row, with one member optionally dropped. Each read must either match an expected record or throw
 * JsonReadError whose message holds the quoted member name. Carriers compare with sameInEveryField
 * and lotteries by a full text description. Writer tests pin exact JSON, and status names are
 * checked against wire names and English labels.
 */
#include "support/app_locales.h"

#include <domain/employee/employee.h>
#include <domain/employee/employee_status.h>
#include <domain/employee/free_employee.h>
#include <domain/json_read.h>
#include <domain/lottary/lottary.h>

#include <QtTest>

using namespace orvane;
using nlohmann::json;

// Lets these record types be used as QTest data columns.
Q_DECLARE_METATYPE(orvane::Employee)
Q_DECLARE_METATYPE(orvane::EmployeeStatus)
Q_DECLARE_METATYPE(orvane::FreeEmployee)
Q_DECLARE_METATYPE(orvane::Lottary)

namespace {

const char* kCarrierJson = R"({"id": 31, "is_active": true, "is_online": true, "last_location": [34.5, 69.2],
  "vendor": 11, "user": 41, "image": "/media/c.jpg", "phone_number": "+93700000201", "name": "Rahim"})";

// start carries "Z" and end carries no offset, so the expected end is a local time; food_price is
// an integer and prices mix an integer and a real.
const char* kLotteryJson = R"({"id": 7,
  "food_data": {"id": 3, "name": "Kabuli", "image": "/media/k.jpg", "prices": [250, 300.5]},
  "title": "Friday", "start": "2025-06-01T10:00:00Z", "end": "2025-06-02T10:00:00", "joiners_limit": 50,
  "food_price": 250, "joiners_count": 12, "status": "running", "created_at": "2025-05-30T08:00:00Z",
  "winner": null})";

// The JSON of base with the members of patch set (and drop removed).
json patched(const char* base, const QByteArray& patch, const QString& drop = {}) {
    json j = json::parse(base);
    const json changes = json::parse(patch.toStdString());
    // Unlike the account tests, there is no drop marker: the one member named by drop is removed
    // after patching, so dropping a patched member removes it too.
    for (const auto& [key, value] : changes.items())
        j[key] = value;
    if (!drop.isEmpty())
        j.erase(drop.toStdString());
    return j;
}

QString describe(const Employee& e) {
    QStringList location;
    // Seventeen significant digits make any two different doubles print differently in failure
    // messages.
    for (double d : e.lastLocation)
        location << QString::number(d, 'g', 17);
    // The three-text arg fills %7 to %9 in one call, after the six single-value calls have filled
    // %1 to %6.
    return QStringLiteral("id=%1 active=%2 online=%3 at=[%4] vendor=%5 user=%6 image=%7 phone=%8 name=%9")
        .arg(e.id)
        .arg(e.isActive ? QString::number(*e.isActive) : QStringLiteral("none"))
        .arg(e.isOnline)
        .arg(location.join(','))
        .arg(e.vendor)
        .arg(e.user)
        .arg(e.image, e.phoneNumber, e.name);
}

QString describe(const Lottary& l) {
    QStringList prices;
    for (double p : l.foodData.prices)
        prices << QString::number(p, 'g', 17);
    return QStringLiteral("id=%1 food=%2/%3/%4/[%5] title=%6 start=%7 end=%8 limit=%9 price=%10 joined=%11 "
                          "status=%12")
        .arg(l.id)
        .arg(l.foodData.id)
        .arg(l.foodData.name, l.foodData.image.value_or(QStringLiteral("none")), prices.join(','), l.title,
             l.start.toString(Qt::ISODateWithMs) + u'/' + QString::number(int(l.start.timeSpec())),
             l.end.toString(Qt::ISODateWithMs) + u'/' + QString::number(int(l.end.timeSpec())))
        .arg(l.joinersLimit)
        .arg(l.priceValue, 0, 'g', 17)
        .arg(l.joinersCount)
        .arg(LotteryStatusEx::wireName(l.status));
}

// Compares descriptions, so members that describe leaves out, such as created_at and winner, are
// never compared.
bool sameLottery(const Lottary& a, const Lottary& b) {
    return describe(a) == describe(b);
}

// Runs read on input; when error is set the read must fail with a message holding it.
template <typename Read> void expectFailure(Read read, const QString& error) {
    try {
        read();
        QFAIL("the record was read");
    } catch (const JsonReadError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
    }
}

// The expected value for a numeric start: milliseconds since the epoch as a local time.
QDateTime local(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
}

} // namespace

class TestCarrierRecords : public QObject {
    Q_OBJECT

private slots:
    void carrierReader_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<Employee>("expected");
        QTest::addColumn<QString>("error"); // part of the failure's text, empty when it reads
        // Matches kCarrierJson field for field.
        Employee base{31, true, true, {34.5, 69.2}, 11, 41, "/media/c.jpg", "+93700000201", "Rahim"};
        // Gives a copy of base with one change applied.
        const auto with = [&](auto change) {
            Employee e = base;
            change(e);
            return e;
        };
        const auto ok = [](const char* name, QByteArray patch, Employee expected, QString drop = {}) {
            QTest::newRow(name) << patch << drop << expected << QString();
        };
        // The Employee in a failing row is never looked at.
        const auto fails = [](const char* name, QByteArray patch, QString error, QString drop = {}) {
            QTest::newRow(name) << patch << drop << Employee() << error;
        };
        ok("every field", "{}", base);
        ok("location of reals", R"({"last_location":[34.0,69.25]})", with([](Employee& e) {
               e.lastLocation = {34.0, 69.25};
           }));
        // Every location element must be a JSON real: 34 fails where 34.0 passes.
        fails("location with an integer", R"({"last_location":[34,69.2]})", "\"last_location\"");
        fails("location with a text", R"({"last_location":["34.5",69.2]})", "\"last_location\"");
        fails("location as text", R"({"last_location":"34.5,69.2"})", "\"last_location\"");
        // Null and absent locations both read as an empty list.
        ok("location null", R"({"last_location":null})", with([](Employee& e) { e.lastLocation = {}; }));
        ok("location absent", "{}", with([](Employee& e) { e.lastLocation = {}; }), "last_location");
        // An absent is_online reads as false, while an absent is_active stays no value; both
        // refuse texts and numbers.
        ok("online absent is not live", "{}", with([](Employee& e) { e.isOnline = false; }), "is_online");
        fails("online as text", R"({"is_online":"true"})", "\"is_online\"");
        ok("active absent stays none", "{}", with([](Employee& e) { e.isActive.reset(); }), "is_active");
        ok("active false", R"({"is_active":false})", with([](Employee& e) { e.isActive = false; }));
        fails("active as number", R"({"is_active":1})", "\"is_active\"");
        fails("vendor as text", R"({"vendor":"3"})", "\"vendor\"");
        // An absent vendor reads as 0, but a text vendor or a real user fails.
        ok("vendor absent", "{}", with([](Employee& e) { e.vendor = 0; }), "vendor");
        fails("user as real", R"({"user":41.0})", "\"user\"");
        ok("name absent", "{}", with([](Employee& e) { e.name = ""; }), "name");
        // A null image reads as an empty text.
        ok("image null", R"({"image":null})", with([](Employee& e) { e.image = ""; }));
        fails("phone as number", R"({"phone_number":93700000201})", "\"phone_number\"");
        fails("id absent", "{}", "\"id\"", "id");
        fails("id null", R"({"id":null})", "\"id\"");
        fails("id as text", R"({"id":"31"})", "\"id\"");
        fails("id as real", R"({"id":31.0})", "\"id\"");
        // The largest unsigned 64-bit value is refused like any other id that is not a plain
        // integer.
        fails("id past 64 bits", R"({"id":18446744073709551615})", "\"id\"");
    }

    void carrierReader() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, drop);
        QFETCH(Employee, expected);
        QFETCH(QString, error);
        const json input = patched(kCarrierJson, patch, drop);
        // A non-empty error column marks a row that must fail.
        if (!error.isEmpty()) {
            expectFailure([&] { Employee::fromJson(input); }, error);
            return;
        }
        const Employee read = Employee::fromJson(input);
        // sameInEveryField rather than ==, because == ignores the online flag and the location
        // (see the next test).
        QVERIFY2(read.sameInEveryField(expected), qPrintable(describe(read) + " != " + describe(expected)));
    }

    void carrierEqualityLeavesOutTrackingAndPosition() {
        const Employee a = Employee::fromJson(json::parse(kCarrierJson));
        Employee b = a;
        // Changing online and location leaves the records equal.
        b.isOnline = false;
        b.lastLocation = {1.5, 2.5};
        QVERIFY(a == b);
        QVERIFY(!a.sameInEveryField(b));
        // Captureless lambdas convert to plain function pointers, so they can share one list; each
        // must make the records unequal.
        for (auto change : std::initializer_list<void (*)(Employee&)>{
                 [](Employee& e) { e.isActive.reset(); }, [](Employee& e) { e.vendor = 12; },
                 [](Employee& e) { e.user = 1; }, [](Employee& e) { e.image = "x"; },
                 [](Employee& e) { e.phoneNumber = "+1"; }, [](Employee& e) { e.name = "Other"; },
                 [](Employee& e) { e.id = 1; }}) {
            Employee c = a;
            change(c);
            QVERIFY2(!(a == c), qPrintable(describe(c)));
        }
    }

    void counts_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<EmployeeStatus>("expected");
        QTest::addColumn<bool>("fails");
        // The extra "carriers" list is ignored.
        QTest::newRow("both") << QByteArray(R"({"busy_carriers":2,"free_carriers":5,"carriers":[]})")
                              << EmployeeStatus{2, 5} << false;
        // An absent busy count and a null free count both read as 0; a text or real count fails.
        QTest::newRow("without busy")
            << QByteArray(R"({"free_carriers":5})") << EmployeeStatus{0, 5} << false;
        QTest::newRow("null free") << QByteArray(R"({"busy_carriers":2,"free_carriers":null})")
                                   << EmployeeStatus{2, 0} << false;
        QTest::newRow("busy as text") << QByteArray(R"({"busy_carriers":"2"})") << EmployeeStatus() << true;
        QTest::newRow("free as real") << QByteArray(R"({"free_carriers":1.0})") << EmployeeStatus() << true;
    }

    void counts() {
        QFETCH(QByteArray, input);
        QFETCH(EmployeeStatus, expected);
        QFETCH(bool, fails);
        const json j = json::parse(input.toStdString());
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonReadError, EmployeeStatus::fromJson(j));
            return;
        }
        QVERIFY(EmployeeStatus::fromJson(j) == expected);
    }

    void freeCarrierReader_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<FreeEmployee>("expected");
        QTest::addColumn<QString>("error");
        const auto ok = [](const char* name, const char* input, FreeEmployee expected) {
            QTest::newRow(name) << QByteArray(input) << expected << QString();
        };
        const auto fails = [](const char* name, const char* input, const char* error) {
            QTest::newRow(name) << QByteArray(input) << FreeEmployee() << QString(error);
        };
        // return_time must be present as an integer, although the expected record is built only
        // from id, profile and name.
        ok("every field", R"({"id":31,"profile":"/media/p.jpg","name":"Rahim","return_time":15})",
           FreeEmployee{31, "/media/p.jpg", "Rahim"});
        ok("profile null", R"({"id":31,"profile":null,"name":"Rahim","return_time":0})",
           FreeEmployee{31, "", "Rahim"});
        // A null or absent profile reads as an empty text.
        ok("profile absent", R"({"id":31,"name":"Rahim","return_time":0})", FreeEmployee{31, "", "Rahim"});
        fails("without return time", R"({"id":31,"name":"Rahim"})", "\"return_time\"");
        fails("return time null", R"({"id":31,"name":"Rahim","return_time":null})", "\"return_time\"");
        fails("return time as text", R"({"id":31,"name":"Rahim","return_time":"15"})", "\"return_time\"");
        fails("return time as real", R"({"id":31,"name":"Rahim","return_time":15.0})", "\"return_time\"");
        fails("without name", R"({"id":31,"return_time":0})", "\"name\"");
        fails("name null", R"({"id":31,"name":null,"return_time":0})", "\"name\"");
        fails("name as number", R"({"id":31,"name":5,"return_time":0})", "\"name\"");
        fails("id as text", R"({"id":"31","name":"Rahim","return_time":0})", "\"id\"");
        fails("profile as number", R"({"id":31,"profile":1,"name":"Rahim","return_time":0})", "\"profile\"");
    }

    void freeCarrierReader() {
        QFETCH(QByteArray, input);
        QFETCH(FreeEmployee, expected);
        QFETCH(QString, error);
        const json j = json::parse(input.toStdString());
        if (!error.isEmpty()) {
            expectFailure([&] { FreeEmployee::fromJson(j); }, error);
            return;
        }
        QVERIFY(FreeEmployee::fromJson(j).sameInEveryField(expected));
    }

    void lotteryReader_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("drop");
        QTest::addColumn<Lottary>("expected");
        QTest::addColumn<QString>("error");
        Lottary base;
        base.id = 7;
        base.foodData = LottaryFood{3, "Kabuli", QString("/media/k.jpg"), {250.0, 300.5}};
        base.title = "Friday";
        // start is UTC and end local, as the fixture texts read.
        base.start = QDateTime(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC);
        base.end = QDateTime(QDate(2025, 6, 2), QTime(10, 0), Qt::LocalTime);
        base.joinersLimit = 50;
        base.priceValue = 250;
        base.joinersCount = 12;
        base.status = LotteryStatus::running;
        const auto with = [&](auto change) {
            Lottary l = base;
            change(l);
            return l;
        };
        const auto ok = [](const char* name, QByteArray patch, Lottary expected, QString drop = {}) {
            QTest::newRow(name) << patch << drop << expected << QString();
        };
        const auto fails = [](const char* name, QByteArray patch, QString error) {
            QTest::newRow(name) << patch << QString() << Lottary() << error;
        };
        ok("every field", "{}", base);
        // An absent status reads as scheduled; the wire names are case-sensitive, and a number
        // fails naming the member.
        ok("status absent is scheduled", "{}", with([](Lottary& l) { l.status = LotteryStatus::scheduled; }),
           "status");
        ok("status finished", R"({"status":"finished"})",
           with([](Lottary& l) { l.status = LotteryStatus::finished; }));
        fails("status Running", R"({"status":"Running"})", "Unknown Lottery Status: Running");
        fails("status unknown", R"({"status":"paused"})", "Unknown Lottery Status: paused");
        fails("status as number", R"({"status":1})", "\"status\"");
        // An integer start is milliseconds since the epoch, taken as local time; negative values
        // are allowed.
        ok("start in milliseconds", R"({"start":1717236000123})",
           with([](Lottary& l) { l.start = local(1717236000123); }));
        ok("start before the epoch", R"({"start":-1000})", with([](Lottary& l) { l.start = local(-1000); }));
        // Empty, null, absent, real and boolean starts all fall back to the epoch in local time,
        // while a non-date text or an out-of-range integer fails.
        ok("start empty", R"({"start":""})", with([](Lottary& l) { l.start = local(0); }));
        ok("start null", R"({"start":null})", with([](Lottary& l) { l.start = local(0); }));
        ok("start absent", "{}", with([](Lottary& l) { l.start = local(0); }), "start");
        ok("start as real", R"({"start":1717236000.5})", with([](Lottary& l) { l.start = local(0); }));
        ok("start as flag", R"({"start":true})", with([](Lottary& l) { l.start = local(0); }));
        fails("start tomorrow", R"({"start":"tomorrow"})", "\"start\"");
        fails("end tomorrow", R"({"end":"tomorrow"})", "\"end\"");
        fails("start past 64 bits", R"({"start":18446744073709551615})", "\"start\"");
        fails("created at tomorrow", R"({"created_at":"tomorrow"})", "\"created_at\"");
        // created_at must parse, but it is not compared, so the expected record stays base.
        ok("created at in milliseconds", R"({"created_at":5})", base);
        ok("created at empty", R"({"created_at":""})", base);
        // price_value is used only when food_price is null or absent: here 250 comes from
        // price_value, and in the next row 99.5 from food_price wins.
        ok("price from price value", R"({"food_price":null,"price_value":250})", base);
        ok("price value only when food price is absent", R"({"food_price":99.5,"price_value":250})",
           with([](Lottary& l) { l.priceValue = 99.5; }));
        // With food_price dropped and no price_value in the fixture, the price reads as 0.
        ok("no price", "{}", with([](Lottary& l) { l.priceValue = 0; }), "food_price");
        fails("food price as text", R"({"food_price":"250"})", "\"food_price\"");
        fails("price value as text", R"({"food_price":null,"price_value":"250"})", "\"price_value\"");
        fails("winner as text", R"({"winner":"Ahmad"})", "\"winner\"");
        // winner must be null or an object whose name is text; its contents are never compared.
        ok("winner object", R"({"winner":{"id":4,"name":"Ahmad","image":null}})", base);
        fails("winner name as number", R"({"winner":{"name":4}})", "\"name\"");
        // Absent or null food gives a default LottaryFood.
        ok("without food", "{}", with([](Lottary& l) { l.foodData = LottaryFood(); }), "food_data");
        ok("food null", R"({"food_data":null})", with([](Lottary& l) { l.foodData = LottaryFood(); }));
        fails("food as text", R"({"food_data":"Kabuli"})", "food");
        // The patch replaces the whole food object, but the failure still names prices because one
        // element is text.
        fails("food price as text in list", R"({"food_data":{"prices":[250,"300"]}})", "\"prices\"");
        // Null prices read as an empty list, and the absent image as no value.
        ok("food prices null", R"({"food_data":{"id":3,"name":"Kabuli","prices":null}})",
           with([](Lottary& l) {
               l.foodData = LottaryFood{3, "Kabuli", std::nullopt, {}};
           }));
        fails("joiners limit as text", R"({"joiners_limit":"50"})", "\"joiners_limit\"");
        fails("title as number", R"({"title":5})", "\"title\"");
    }

    void lotteryReader() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, drop);
        QFETCH(Lottary, expected);
        QFETCH(QString, error);
        const json input = patched(kLotteryJson, patch, drop);
        if (!error.isEmpty()) {
            expectFailure([&] { Lottary::fromJson(input); }, error);
            return;
        }
        const Lottary read = Lottary::fromJson(input);
        QVERIFY2(sameLottery(read, expected), qPrintable(describe(read) + " != " + describe(expected)));
    }

    void lotteryWriters() {
        Lottary l;
        l.id = 9;
        l.joinersCount = 4;
        l.status = LotteryStatus::finished;
        l.foodData = LottaryFood{3, "Kabuli", std::nullopt, {250.0}};
        l.title = "Friday";
        l.start = QDateTime(QDate(2025, 6, 1), QTime(10, 0, 5, 7), Qt::LocalTime);
        // 14:30 at +04:30 is 10:00 UTC, which is how the writer gives end below.
        l.end = QDateTime(QDate(2025, 6, 2), QTime(14, 30), Qt::OffsetFromUTC, 4 * 3600 + 1800);
        l.joinersLimit = 50;
        l.priceValue = 250;
        // The writer gives food as its id and leaves out id, joiners_count and status. start is
        // written as local clock time with milliseconds and no offset, and the whole price 250 as
        // 250.0.
        QCOMPARE(QString::fromStdString(l.toJson().dump()),
                 QString::fromLatin1(
                     R"({"food":3,"title":"Friday","start":"2025-06-01T10:00:05.007",)"
                     R"("end":"2025-06-02T10:00:00.000Z","joiners_limit":50,"price_value":250.0})"));
        QCOMPARE(QString::fromStdString(l.foodData.toJson().dump()),
                 QString::fromLatin1(R"({"id":3,"name":"Kabuli","image":null,"prices":[250.0]})"));
        // What the writer gives, the reader takes back.
        const LottaryFood food = LottaryFood::fromJson(json(l.foodData.toJson()));
        QCOMPARE(food.prices, l.foodData.prices);
        QCOMPARE(food.image, std::nullopt);
    }

    void statusNames() {
        // Loads the en-US translations so that toLongString gives the English labels.
        testsupport::useBundleTranslations(testsupport::kEnUs);
        const QStringList wire{"scheduled", "running", "finished"};
        const QStringList labels{"Scheduled", "Running", "Finished"};
        for (int i = 0; i < wire.size(); ++i) {
            // Each status's enum value equals its index in kAll and in the wire list.
            QCOMPARE(int(LotteryStatusEx::fromString(wire[i])), i);
            QCOMPARE(LotteryStatusEx::wireName(LotteryStatusEx::kAll[i]), wire[i]);
            QCOMPARE(LotteryStatusEx::toLongString(LotteryStatusEx::kAll[i]), labels[i]);
        }
        try {
            LotteryStatusEx::fromString("SCHEDULED");
            QFAIL("an unknown status was read");
        } catch (const JsonReadError& e) {
            // fromString is case-sensitive and quotes the raw text in its error.
            QCOMPARE(QString(e.what()), "Unknown Lottery Status: SCHEDULED");
        }
    }
};

QTEST_GUILESS_MAIN(TestCarrierRecords)
#include "test_carrier_records.moc"
