#include "support/fake_service_process.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <cmath>

namespace {

// The stand-in's demo data, which the gallery, the journeys and the app's own runs show.
QJsonObject demo() {
    QFile file(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct MenuFood {
    qint64 id = 0;
    QList<double> prices;
};

QHash<QString, MenuFood> menuByName(const QJsonObject& data) {
    QHash<QString, MenuFood> menu;
    for (const QJsonValue& value : data.value("foods").toArray()) {
        const QJsonObject food = value.toObject();
        MenuFood entry{food.value("id").toInteger(), {}};
        for (const QJsonValue& price : food.value("prices").toArray())
            entry.prices << price.toDouble();
        menu.insert(food.value("name").toString(), entry);
    }
    return menu;
}

QDateTime timeOf(const QJsonValue& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

QString why(const QString& what, const QJsonValue& value) {
    return what + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(value.toObject()).toJson());
}

// The demo agrees with the clock at now, as its owner would read it then, and holds only what the
// app's own forms accept: today's orders placed in the last hours, the sales month up to today, the
// lotteries' states their times', a live discount's deadline ahead.
void agreesWithTheClock(const QJsonObject& data, const QDateTime& now) {
    const QJsonArray orders = data.value("orders").toArray();
    QVERIFY(!orders.isEmpty());
    for (const QJsonValue& value : orders) {
        const QDateTime created = timeOf(value.toObject().value("created_at"));
        QVERIFY2(created.isValid() && created <= now && created.secsTo(now) < 6 * 3600,
                 qPrintable(why("an order not of the last hours", value)));
    }

    const QJsonObject sales = data.value("vendor_sales").toObject();
    const QJsonArray days = sales.value("month_sales_per_day").toArray();
    QCOMPARE(days.size(), now.toLocalTime().date().day());
    double month = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        QCOMPARE(days.at(i).toObject().value("day").toInteger(), i + 1);
        month += days.at(i).toObject().value("total_sale").toDouble();
    }
    QCOMPARE(sales.value("today_sale_amount").toDouble(),
             days.last().toObject().value("total_sale").toDouble());
    QVERIFY(std::abs(sales.value("monthly_sale_amount").toDouble() - month) < 1);

    const QJsonArray lotteries = data.value("lotteries").toArray();
    QVERIFY(!lotteries.isEmpty());
    for (const QJsonValue& value : lotteries) {
        const QJsonObject lottery = value.toObject();
        const QDateTime start = timeOf(lottery.value("start"));
        const QDateTime end = timeOf(lottery.value("end"));
        QVERIFY2(start.isValid() && end.isValid() && start < end, qPrintable(why("times", value)));
        const QString status = lottery.value("status").toString();
        const QString byClock = now < start ? "scheduled" : now < end ? "running" : "finished";
        QVERIFY2(status == byClock, qPrintable(why("a status against the clock", value)));
        // The create form's rules: a title of up to 100 characters, more than 100 joiners, a price of the
        // food.
        const QString title = lottery.value("title").toString();
        QVERIFY2(!title.isEmpty() && title.size() <= 100, qPrintable(why("title", value)));
        const qint64 limit = lottery.value("joiners_limit").toInteger();
        QVERIFY2(limit > 100, qPrintable(why("a joiners limit the form refuses", value)));
        QVERIFY2(lottery.value("joiners_count").toInteger() <= limit, qPrintable(why("joiners", value)));
        QVERIFY2(lottery.value("food_data")
                     .toObject()
                     .value("prices")
                     .toArray()
                     .contains(lottery.value("food_price")),
                 qPrintable(why("price", value)));
    }

    const QJsonArray discounts = data.value("discounts").toArray();
    QVERIFY(!discounts.isEmpty());
    for (const QJsonValue& value : discounts) {
        const QJsonObject discount = value.toObject();
        const qint64 amount = discount.value("amount").toInteger();
        QVERIFY2(amount >= 1 && amount <= 100, qPrintable(why("amount", value)));
        // The form gives a deadline from today to the first of January five years on; a live
        // discount's lies ahead.
        const QDateTime deadline = timeOf(discount.value("deadline"));
        QVERIFY2(discount.value("deadline").isNull() || deadline.isValid(),
                 qPrintable(why("deadline", value)));
        if (deadline.isValid())
            QVERIFY2(deadline.date() < QDate(now.date().year() + 5, 1, 1),
                     qPrintable(why("deadline", value)));
        if (discount.value("is_active").toBool())
            QVERIFY2(deadline.isValid() && deadline > now,
                     qPrintable(why("a live discount past its deadline", value)));
    }
}

} // namespace

// The demo restaurant's figures and names agree with one another, as its owner would check them.
class TestDemoFixture : public QObject {
    Q_OBJECT
    QJsonObject data;
    QHash<QString, MenuFood> menu;

private slots:
    void initTestCase() {
        data = demo();
        QVERIFY2(!data.isEmpty(), "no demo data in ORVANE_FAKE_FIXTURE");
        menu = menuByName(data);
        QVERIFY(!menu.isEmpty());
    }

    // The month is its days; the best sellers are foods of the menu and sell no more than the month.
    void salesAddUp() {
        const QJsonObject sales = data.value("vendor_sales").toObject();
        const double month = sales.value("monthly_sale_amount").toDouble();
        const QJsonArray days = sales.value("month_sales_per_day").toArray();
        double daily = 0;
        for (const QJsonValue& day : days)
            daily += day.toObject().value("total_sale").toDouble();
        QVERIFY2(std::abs(daily - month) < 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(daily).arg(month)));
        QCOMPARE(sales.value("today_sale_amount").toDouble(),
                 days.last().toObject().value("total_sale").toDouble());
        double top = 0;
        double previous = INFINITY;
        for (const QJsonValue& value : sales.value("top_sale_foods").toArray()) {
            const QJsonObject food = value.toObject();
            const QString name = food.value("food").toString();
            QVERIFY2(menu.contains(name), qPrintable(name + " is not on the menu"));
            const double sold = food.value("total_sale").toDouble();
            QVERIFY2(sold <= previous, qPrintable(name + " is out of order"));
            previous = sold;
            top += sold;
        }
        QVERIFY2(top <= month, qPrintable(QStringLiteral("%1 against %2").arg(top).arg(month)));
    }

    // Each order line is a food of the menu at one of its prices, and the order its lines' sum.
    void ordersAddUp() {
        for (const QJsonValue& value : data.value("orders").toArray()) {
            const QJsonObject order = value.toObject();
            const QString id = QString::number(order.value("id").toInteger());
            double total = 0;
            qint64 items = 0;
            for (const QJsonValue& line : order.value("items").toArray()) {
                const QJsonObject item = line.toObject();
                const QString name = item.value("food_name").toString();
                QVERIFY2(menu.contains(name), qPrintable(id + ": " + name + " is not on the menu"));
                const double price = item.value("price").toDouble();
                QVERIFY2(menu.value(name).prices.contains(price), qPrintable(id + ": " + name));
                const qint64 quantity = item.value("quantity").toInteger();
                QCOMPARE(item.value("subtotal").toDouble(), price * double(quantity));
                total += price * double(quantity);
                items += quantity;
            }
            QCOMPARE(order.value("total_price").toDouble(), total);
            QCOMPARE(order.value("total_items").toInteger(), items);
        }
    }

    // Discounts and lotteries name the menu's foods by their menu ids.
    void foodsNamedAsOnTheMenu() {
        QList<QJsonObject> named;
        for (const QJsonValue& discount : data.value("discounts").toArray())
            for (const QJsonValue& food : discount.toObject().value("foods").toArray())
                named << food.toObject();
        for (const QJsonValue& lottery : data.value("lotteries").toArray())
            named << lottery.toObject().value("food_data").toObject();
        QVERIFY(!named.isEmpty());
        for (const QJsonObject& food : named) {
            const QString name = food.value("name").toString();
            QVERIFY2(menu.contains(name), qPrintable(name + " is not on the menu"));
            QCOMPARE(food.value("id").toInteger(), menu.value(name).id);
        }
    }

    // As written, the data agrees with the moment it names; the tests that name its dates see it so.
    void agreesWithItsOwnMoment() {
        const QDateTime written = timeOf(data.value("fixture_now"));
        QVERIFY2(written.isValid(), "the fixture names no fixture_now");
        agreesWithTheClock(data, written);
    }

    // As the stand-in serves it to a run of the app, the data lies around the day it started.
    void servedAroundToday() {
        testsupport::FakeServiceProcess service;
        QString error;
        QVERIFY2(service.start(&error, testsupport::FakeServiceProcess::DemoDay::today), qPrintable(error));
        QJsonObject served;
        for (const char* key : {"orders", "vendor_sales", "lotteries", "discounts"}) {
            const QString name = QString::fromLatin1(key);
            served.insert(name, service.control(QStringLiteral("store"), {{"key", name}}).value("value"));
        }
        agreesWithTheClock(served, QDateTime::currentDateTime());
        if (QTest::currentTestFailed())
            return;
        // The month is scaled, not cut: its best sellers still sell no more than it.
        const QJsonObject sales = served.value("vendor_sales").toObject();
        double top = 0;
        for (const QJsonValue& food : sales.value("top_sale_foods").toArray())
            top += food.toObject().value("total_sale").toDouble();
        QVERIFY(top > 0 && top <= sales.value("monthly_sale_amount").toDouble());
        QVERIFY(sales.value("platform_share").toDouble() <= sales.value("monthly_sale_amount").toDouble());
    }
};

QTEST_GUILESS_MAIN(TestDemoFixture)
#include "test_demo_fixture.moc"
