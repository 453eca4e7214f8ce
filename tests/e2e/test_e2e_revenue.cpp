// The revenue report of the bundle's app against the stand-in: the month's figures asked for once and
// shown as the stand-in holds them.
#include "journey.h"
#include "order_rows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

const QString kSales = QStringLiteral("/api/vendor/vendor-sales/");

// The stand-in's own figures, read from the fixture it was started with.
QJsonObject fixtureSales() {
    QFile file(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("vendor_sales")).toObject();
}

// The whole number a shown amount spells, in any digits, with its grouping marks dropped.
qint64 shownAmount(const QString& text) {
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    return e2e::westernDigits(text).remove(notDigit).toLongLong();
}

// Whether a library whose file name holds part is mapped into this process.
bool mapped(const QString& part) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(part);
}

} // namespace

class TestE2eRevenue : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    QJsonObject sales;

    // The widgets of this name in the shown report, scrolled into view or not.
    QList<QWidget*> inReport(const QString& name) const {
        QList<QWidget*> found;
        for (QWidget* widget : journey.window()->findChildren<QWidget*>(name))
            if (widget->isVisible())
                found << widget;
        return found;
    }

private slots:
    void initTestCase() {
        sales = fixtureSales();
        QVERIFY(!sales.isEmpty());
        QString error;
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QVERIFY(e2e::waitOrders(journey));
        // The charts and the chart library come with the first chart, not with the start.
        QVERIFY(!mapped(QStringLiteral("libapp_charts.so")));
        QVERIFY(!mapped(QStringLiteral("libQt6Charts")));
    }

    void reportShowsTheStandInsFigures() {
        QVERIFY(journey.open(e2e::Journey::Section::restaurant));
        QVERIFY(journey.waitVisible(QStringLiteral("vendorTab")));
        journey.service().markLog();
        QVERIFY(journey.openTab(QStringLiteral("/restaurant/revenue")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenRestaurantRevenue")));
        QVERIFY(journey.waitVisible(QStringLiteral("revenueHero")));
        QTRY_COMPARE_WITH_TIMEOUT(journey.service().requestsTo(kSales).size(), 1, 15000);
        QCOMPARE(journey.service().requestsTo(kSales).first().value("method").toString(),
                 QStringLiteral("GET"));
        journey.screenshot(QStringLiteral("e2e_revenue_report"));
        QTRY_VERIFY(journey.window()->findChild<QWidget*>(QStringLiteral("salesTrendChart")));
        QTRY_VERIFY(journey.window()->findChild<QWidget*>(QStringLiteral("topFoodsChart")));
        QVERIFY(mapped(QStringLiteral("libapp_charts.so")));

        // Month, today, the platform's share: in that order, a part of an afghani dropped.
        QList<qint64> figures;
        for (QWidget* value : inReport(QStringLiteral("statValue")))
            figures << shownAmount(e2e::textOf(value));
        const auto whole = [this](const char* key) {
            return qint64(std::trunc(sales.value(key).toDouble()));
        };
        QCOMPARE(figures, (QList<qint64>{whole("monthly_sale_amount"), whole("today_sale_amount"),
                                         whole("platform_share")}));

        // Each day of the month in the breakdown, a part of an afghani dropped.
        const QJsonArray days = sales.value("month_sales_per_day").toArray();
        const QList<QWidget*> rows = inReport(QStringLiteral("dayRow"));
        QCOMPARE(rows.size(), days.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QJsonObject day = days.at(i).toObject();
            const QString label = e2e::textOf(rows[i]->findChild<QWidget*>(QStringLiteral("dayLabel")));
            const QString amount = e2e::textOf(rows[i]->findChild<QWidget*>(QStringLiteral("dayAmount")));
            QCOMPARE(shownAmount(label), day.value("day").toInteger());
            QCOMPARE(shownAmount(amount), qint64(std::trunc(day.value("total_sale").toDouble())));
        }

        // The legend names every top food the stand-in sold.
        QStringList expected;
        for (const QJsonValue& food : sales.value("top_sale_foods").toArray())
            expected << food.toObject().value("food").toString();
        QStringList legend;
        for (QWidget* name : journey.window()->findChildren<QWidget*>(QStringLiteral("foodName")))
            if (name->isVisibleTo(journey.window()) || name->isVisible())
                legend << e2e::textOf(name);
        // A long name is cut short with an ellipsis.
        for (QString& name : legend) {
            if (!name.endsWith(QChar(0x2026)))
                continue;
            for (const QString& full : expected)
                if (full.startsWith(name.chopped(1)))
                    name = full;
        }
        expected.sort();
        legend.sort();
        legend.removeDuplicates();
        QCOMPARE(legend, expected);

        QVERIFY(journey.scrollTo(QStringLiteral("dailyBreakdown")));
        journey.screenshot(QStringLiteral("e2e_revenue_days"));
        QCOMPARE(journey.service().requestsTo(kSales).size(), 1);
    }
};

QTEST_MAIN(TestE2eRevenue)
#include "test_e2e_revenue.moc"
