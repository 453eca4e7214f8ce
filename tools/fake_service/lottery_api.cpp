/*
 * Serves the vendor's lottery routes and payout-account routes from the service's JSON store.
 * LotteryApi reads the lotteries, menu foods, price limit and linked account on each call. After a
 * change it writes whole arrays or keys back, so each handler sees the others' edits. create
 * checks the body one field at a time and stops at the first failure. It gives the new lottery the
 * next id after the largest present and stores it as scheduled with no joiners. The two route sets
 * each build their own LotteryApi over one service, so they share state only through the store.
 */
#include "lottery_api.h"

#include "service.h"
#include "store_json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <optional>

namespace fake {

namespace {

// Store keys: the lotteries as they go on the wire, the most a raffled food may cost, the linked
// payout account (absent or empty: none).
const QString kLotteries = QStringLiteral("lotteries");
const QString kPriceLimit = QStringLiteral("lottery_price_limit");
const QString kAccount = QStringLiteral("hesabpay_account");

// A number, null or missing value gives an invalid time, which create treats like a string that
// does not parse.
QDateTime isoTime(const QJsonValue& value) {
    return value.isString() ? QDateTime::fromString(value.toString(), Qt::ISODateWithMs) : QDateTime();
}

class LotteryApi {
public:
    explicit LotteryApi(Service& service)
        : service_(service) {}

    // Returned by reference, so insert and remove here change the service's store itself.
    QJsonObject& store() { return service_.store(); }
    // Returns a copy, so any change has to be inserted back under the same key.
    QJsonArray lotteries() { return store().value(kLotteries).toArray(); }
    // A missing limit reads as 0. Then only foods with a min_price of 0 or less are offered, and
    // create refuses every price, since a price must be above 0.
    double priceLimit() { return store().value(kPriceLimit).toDouble(); }

    // A food of the menu as a lottery shows it.
    static QJsonObject raffleFood(const QJsonObject& food) {
        return QJsonObject{{QStringLiteral("id"), food.value(QStringLiteral("id"))},
                           {QStringLiteral("name"), food.value(QStringLiteral("name"))},
                           {QStringLiteral("image"), food.value(QStringLiteral("image"))},
                           {QStringLiteral("prices"), food.value(QStringLiteral("prices"))}};
    }
    // Foods that are available and can be sold at a price within the limit.
    QJsonArray raffleFoods() {
        QJsonArray out;
        for (const auto& value : store().value(QStringLiteral("foods")).toArray()) {
            const QJsonObject food = value.toObject();
            // A missing "is_available" reads as false and a missing "min_price" as 0. With a limit
            // of 500, an available food at 450 is kept, and one at 600 or an unavailable one is
            // left out.
            if (food.value(QStringLiteral("is_available")).toBool() &&
                food.value(QStringLiteral("min_price")).toDouble() <= priceLimit())
                out.append(raffleFood(food));
        }
        return out;
    }

    Reply list() { return Reply::json(lotteries()); }

    Reply foods() {
        return Reply::json(QJsonObject{{QStringLiteral("foods"), raffleFoods()},
                                       {QStringLiteral("price_limit"), store().value(kPriceLimit)}});
    }

    Reply create(const Call& call) {
        // A body that is not a JSON object gives an empty object, so the first check, the food,
        // fails.
        const QJsonObject body = QJsonDocument::fromJson(call.request.body).object();
        const QJsonArray foods = raffleFoods();
        const auto foodId = jsonInteger(body.value(QStringLiteral("food")));
        // The food is looked up only in the filtered list, so an unavailable or over-limit food
        // fails like an unknown id.
        const qsizetype food = foodId ? indexOfId(foods, *foodId) : -1;
        if (food < 0)
            return invalidField(QStringLiteral("food"), QStringLiteral("This food cannot be raffled."));
        const QString title = body.value(QStringLiteral("title")).toString().trimmed();
        if (title.isEmpty())
            return invalidField(QStringLiteral("title"), QStringLiteral("This field may not be blank."));
        const QDateTime start = isoTime(body.value(QStringLiteral("start")));
        const QDateTime end = isoTime(body.value(QStringLiteral("end")));
        // An equal start and end is refused. The error is filed under "end" even when it is the
        // start that fails to parse.
        if (!start.isValid() || !end.isValid() || end <= start)
            return invalidField(QStringLiteral("end"), QStringLiteral("The end must come after the start."));
        const auto limit = jsonInteger(body.value(QStringLiteral("joiners_limit")));
        if (!limit || *limit < 1)
            return invalidField(QStringLiteral("joiners_limit"),
                                QStringLiteral("Ensure this value is at least 1."));
        const QJsonValue price = body.value(QStringLiteral("price_value"));
        // With a limit of 500: 500 passes, while 500.01, 0 and the string "300" fail, all with the
        // same message.
        if (!price.isDouble() || !std::isfinite(price.toDouble()) || price.toDouble() <= 0 ||
            price.toDouble() > priceLimit())
            return invalidField(QStringLiteral("price_value"),
                                QStringLiteral("The price is above the limit."));
        QJsonArray all = lotteries();
        // Ids 3 and 7 give 8, and an empty list gives 1. Deleting the highest id lets the next
        // lottery reuse it.
        qint64 id = 0;
        for (const auto& value : all)
            id = std::max(id, idOf(value));
        // The food is copied as it is now, so later menu edits leave this lottery unchanged. Start
        // and end are kept as the strings sent.
        const QJsonObject lottery{
            {QStringLiteral("id"), id + 1},
            {QStringLiteral("food_data"), foods[food]},
            {QStringLiteral("title"), title},
            {QStringLiteral("start"), body.value(QStringLiteral("start"))},
            {QStringLiteral("end"), body.value(QStringLiteral("end"))},
            {QStringLiteral("joiners_limit"), *limit},
            {QStringLiteral("food_price"), price},
            {QStringLiteral("joiners_count"), 0},
            {QStringLiteral("status"), QStringLiteral("scheduled")},
            {QStringLiteral("created_at"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
            {QStringLiteral("winner"), QJsonValue()}};
        all.append(lottery);
        store().insert(kLotteries, all);
        return Reply::json(lottery, 201);
    }

    Reply remove(const Call& call) {
        bool ok = false;
        // An id that is not a number gives ok false and the same 404 as an unknown id.
        const qint64 id = call.args.first().toLongLong(&ok);
        QJsonArray all = lotteries();
        const qsizetype i = ok ? indexOfId(all, id) : -1;
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        // Only "running" blocks deletion; any other status is removed.
        if (all[i].toObject().value(QStringLiteral("status")).toString() == QLatin1String("running"))
            return Reply::detail(QStringLiteral("A running lottery cannot be deleted."), 400);
        all.removeAt(i);
        store().insert(kLotteries, all);
        return noContent();
    }

    Reply account() {
        // An absent or non-string account reads as empty and gives 404.
        const QString linked = store().value(kAccount).toString();
        if (linked.isEmpty())
            return Reply::detail(QStringLiteral("No HesabPay account is linked."), 404);
        return Reply::json(QJsonObject{{kAccount, linked}});
    }

    Reply link(const Call& call) {
        const QJsonValue given = QJsonDocument::fromJson(call.request.body).object().value(kAccount);
        // A whitespace-only value is refused, but an accepted value is stored untrimmed, spaces
        // and all.
        if (!given.isString() || given.toString().trimmed().isEmpty())
            return invalidField(kAccount, QStringLiteral("This field may not be blank."));
        store().insert(kAccount, given.toString());
        // Answers 201 even when this replaces an account that was already linked.
        return Reply::json(QJsonObject{{kAccount, given}}, 201);
    }

    Reply unlink() {
        if (store().value(kAccount).toString().isEmpty())
            return Reply::detail(QStringLiteral("No HesabPay account is linked."), 404);
        store().remove(kAccount);
        return Reply::detail(QStringLiteral("The HesabPay account was removed."), 200);
    }

private:
    Service& service_;
};

} // namespace

void addLotteryRoutes(Service& service) {
    const auto api = std::make_shared<LotteryApi>(service);
    Router& router = service.router();
    const QString manage = QStringLiteral("/api/vendor/manage-dirid/");
    router.add("GET", manage, [api](const Call&) { return api->list(); });
    router.add("POST", manage, [api](const Call& c) { return api->create(c); });
    router.add("DELETE", manage + QStringLiteral("<id>/"), [api](const Call& c) { return api->remove(c); });
    router.add("GET", QStringLiteral("/api/vendor/get-dirid-foods/"),
               [api](const Call&) { return api->foods(); });
}

void addPayoutRoutes(Service& service) {
    // This is a separate instance from the lottery routes' own; the two meet only in the store.
    const auto api = std::make_shared<LotteryApi>(service);
    Router& router = service.router();
    const QString account = QStringLiteral("/api/vendor/add-hesabpay-account/");
    router.add("GET", account, [api](const Call&) { return api->account(); });
    router.add("POST", account, [api](const Call& c) { return api->link(c); });
    router.add("DELETE", QStringLiteral("/api/vendor/delete-hesabpay-account/"),
               [api](const Call&) { return api->unlink(); });
}

} // namespace fake
