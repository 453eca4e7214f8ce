#include "demo_clock.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace fake {

namespace {

const QString kFixtureNow = QStringLiteral("fixture_now");
const QString kSales = QStringLiteral("vendor_sales");
const QString kDays = QStringLiteral("month_sales_per_day");
const QString kSale = QStringLiteral("total_sale");
const QString kOrders = QStringLiteral("orders");

// A date and time as the service writes them: "2025-05-20T12:05:00Z", fractions and offsets allowed.
bool isDateTime(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})$)"));
    return form.match(text).hasMatch();
}

using Move = std::function<QDateTime(const QDateTime&)>;

QJsonValue moved(const QJsonValue& value, const Move& move) {
    if (value.isString()) {
        const QString text = value.toString();
        if (!isDateTime(text))
            return value;
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid())
            return value;
        const bool fraction = text.contains(QLatin1Char('.'));
        return move(at).toUTC().toString(fraction ? Qt::ISODateWithMs : Qt::ISODate);
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (auto item : list)
            item = moved(item, move);
        return list;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = moved(it.value(), move);
        return object;
    }
    return value;
}

double sumOf(const QJsonArray& days) {
    double sum = 0;
    for (const QJsonValue& day : days)
        sum += day.toObject().value(kSale).toDouble();
    return sum;
}

// The fixture's days are its month up to its own today: the full days first, today last. The new
// month takes the full days over again as far as it needs, and today's figure for its today.
QJsonObject monthUpTo(const QJsonObject& sales, int today) {
    const QJsonArray days = sales.value(kDays).toArray();
    if (days.isEmpty())
        return sales;
    const QJsonValue todaySale = days.last().toObject().value(kSale);
    const qsizetype fullDays = days.size() - 1;
    QJsonArray month;
    for (int day = 1; day <= today; ++day) {
        const QJsonValue sale =
            day == today || fullDays == 0 ? todaySale : days.at((day - 1) % fullDays).toObject().value(kSale);
        month.append(QJsonObject{{QStringLiteral("day"), day}, {kSale, sale}});
    }
    const double before = sumOf(days);
    const double after = sumOf(month);
    const double scale = before > 0 ? after / before : 0;
    QJsonObject result = sales;
    result.insert(kDays, month);
    result.insert(QStringLiteral("monthly_sale_amount"), after);
    result.insert(QStringLiteral("today_sale_amount"), todaySale);
    // Down to the whole afghani, so that the parts never add up to more than the month.
    QJsonArray top = sales.value(QStringLiteral("top_sale_foods")).toArray();
    for (auto item : top) {
        QJsonObject food = item.toObject();
        food.insert(kSale, std::floor(food.value(kSale).toDouble() * scale));
        item = food;
    }
    result.insert(QStringLiteral("top_sale_foods"), top);
    result.insert(QStringLiteral("platform_share"),
                  std::floor(sales.value(QStringLiteral("platform_share")).toDouble() * scale));
    return result;
}

} // namespace

QJsonObject laidAroundNow(const QJsonObject& fixture, const QDateTime& now) {
    const QDateTime written = QDateTime::fromString(fixture.value(kFixtureNow).toString(), Qt::ISODateWithMs);
    if (!written.isValid())
        return fixture;
    // Plans (lotteries, deadlines) and records move by whole days and keep their time of day; the
    // orders keep their age, so that the newest came in minutes ago. Whole minutes: a start a few
    // milliseconds apart lays the data out the same.
    const qint64 days = written.toLocalTime().date().daysTo(now.toLocalTime().date());
    const qint64 seconds = qint64(std::llround(double(written.secsTo(now)) / 60.0)) * 60;
    QJsonObject result = moved(fixture, [days](const QDateTime& at) { return at.addDays(days); }).toObject();
    if (fixture.contains(kOrders)) {
        result.insert(kOrders, moved(fixture.value(kOrders),
                                     [seconds](const QDateTime& at) { return at.addSecs(seconds); }));
    }
    result.remove(kFixtureNow);
    if (result.value(kSales).isObject())
        result.insert(kSales, monthUpTo(result.value(kSales).toObject(), now.toLocalTime().date().day()));
    return result;
}

} // namespace fake
