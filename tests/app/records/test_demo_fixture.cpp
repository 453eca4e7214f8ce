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
};

QTEST_GUILESS_MAIN(TestDemoFixture)
#include "test_demo_fixture.moc"
