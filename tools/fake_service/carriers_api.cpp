/*
 * Fakes the vendor's carrier management, keeping its state as JSON in the Service's store. A
 * carrier is added in two steps: a PATCH to the add path records that its phone was called, and a
 * POST with the stored call code then turns the matching carrier account into one of the vendor's
 * carriers. A carrier counts as busy when the store names it busy or an order in the carrying
 * state points at it, and as free when it is active and not busy. Routes with an <id> segment find
 * a carrier by that id, either to toggle a flag or to remove it.
 */
#include "carriers_api.h"

#include "service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace fake {

namespace {

// Store keys: the vendor's carriers as they go on the wire, the carrier accounts a search can
// find, the ids of carriers out on a delivery, the code the service "calls" to a carrier, and the
// numbers that were called and not yet confirmed.
const QString kCarriers = QStringLiteral("carriers");
const QString kAccounts = QStringLiteral("carrier_accounts");
const QString kBusy = QStringLiteral("busy_carrier_ids");
const QString kCallCode = QStringLiteral("carrier_call_code");
const QString kCalled = QStringLiteral("carrier_calls");

// -1 when the value is not an object or has no id.
qint64 idOf(const QJsonValue& value) {
    return value.toObject().value(QStringLiteral("id")).toInteger(-1);
}

QString phoneOf(const QJsonValue& value) {
    return value.toObject().value(QStringLiteral("phone_number")).toString();
}

// The first index that matches, or -1.
qsizetype indexWith(const QJsonArray& list, const std::function<bool(const QJsonValue&)>& matches) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (matches(list[i]))
            return i;
    }
    return -1;
}

class CarriersApi {
public:
    explicit CarriersApi(Service& service)
        : service_(service) {}

    QJsonObject& store() { return service_.store(); }
    QJsonArray carriers() { return store().value(kCarriers).toArray(); }

    // Out on a delivery: named busy by the store, or carrying an order handed to it.
    bool isBusy(qint64 id) {
        for (const auto& busy : store().value(kBusy).toArray()) {
            if (busy.toInteger(-1) == id)
                return true;
        }
        // An order in the carrying state also makes its carrier busy.
        for (const auto& order : store().value(QStringLiteral("orders")).toArray()) {
            const QJsonObject o = order.toObject();
            if (o.value(QStringLiteral("status")).toString() == QLatin1String("carrying") &&
                o.value(QStringLiteral("carrier_id")).toInteger(-1) == id)
                return true;
        }
        return false;
    }
    bool isFree(const QJsonObject& carrier) {
        // A carrier whose is_active is missing or null counts as inactive, so it is never free.
        return carrier.value(QStringLiteral("is_active")).toBool() && !isBusy(idOf(carrier));
    }

    Reply list() {
        const QJsonArray all = carriers();
        int busy = 0;
        int free = 0;
        // Busy and free are counted apart and need not add up to the total: an active carrier on a
        // delivery, an active idle one and an inactive idle one give busy 1 and free 1.
        for (const auto& carrier : all) {
            busy += isBusy(idOf(carrier)) ? 1 : 0;
            free += isFree(carrier.toObject()) ? 1 : 0;
        }
        return Reply::json(QJsonObject{{kCarriers, all},
                                       {QStringLiteral("busy_carriers"), busy},
                                       {QStringLiteral("free_carriers"), free}});
    }

    Reply freeNow() {
        QJsonArray free;
        for (const auto& value : carriers()) {
            const QJsonObject carrier = value.toObject();
            if (!isFree(carrier))
                continue;
            // A missing or empty image goes out as a null profile; return_time is always 0.
            const QString image = carrier.value(QStringLiteral("image")).toString();
            free.append(QJsonObject{{QStringLiteral("id"), carrier.value(QStringLiteral("id"))},
                                    {QStringLiteral("name"), carrier.value(QStringLiteral("name"))},
                                    {QStringLiteral("profile"), image.isEmpty() ? QJsonValue() : image},
                                    {QStringLiteral("return_time"), 0}});
        }
        return Reply::json(QJsonObject{{kCarriers, free}});
    }

    // 400 for a number already among the vendor's carriers, 404 for one no account has.
    std::optional<Reply> refuse(const QString& phone) {
        // Checks run in this order: a missing number (400 on the field), a number already among
        // the vendor's carriers (400), a number no account has (404); nullopt lets the caller go
        // on.
        if (phone.isEmpty())
            return Reply::json(QJsonObject{{QStringLiteral("phone_number"),
                                            QJsonArray{QStringLiteral("This field is required.")}}},
                               400);
        if (indexWith(carriers(), [&](const QJsonValue& c) { return phoneOf(c) == phone; }) >= 0)
            return Reply::detail(QStringLiteral("This carrier is already added."), 400);
        if (account(phone).isEmpty())
            return Reply::detail(QStringLiteral("No carrier with this phone number."), 404);
        return std::nullopt;
    }
    QJsonObject account(const QString& phone) {
        const QJsonArray accounts = store().value(kAccounts).toArray();
        const qsizetype i = indexWith(accounts, [&](const QJsonValue& a) { return phoneOf(a) == phone; });
        // An empty object when no account has the phone.
        return i < 0 ? QJsonObject() : accounts[i].toObject();
    }
    // A carrier record for an account, as the vendor would have it.
    QJsonObject carrierFor(const QJsonObject& account, bool added) {
        // A search result (added false) has a null is_active and vendor 0; an added carrier is
        // active and carries the current vendor's id.
        return QJsonObject{
            {QStringLiteral("id"), account.value(QStringLiteral("id"))},
            {QStringLiteral("is_active"), added ? QJsonValue(true) : QJsonValue()},
            {QStringLiteral("is_online"), false},
            {QStringLiteral("last_location"), QJsonValue()},
            {QStringLiteral("vendor"),
             added ? store().value(QStringLiteral("vendor")).toObject().value(QStringLiteral("id"))
                   : QJsonValue(0)},
            {QStringLiteral("user"), account.value(QStringLiteral("user"))},
            {QStringLiteral("image"), account.value(QStringLiteral("image"))},
            {QStringLiteral("phone_number"), account.value(QStringLiteral("phone_number"))},
            {QStringLiteral("name"), account.value(QStringLiteral("name"))},
        };
    }

    Reply search(const Call& call) {
        // As the service reads this number: a raw "+" is the plus of the international form.
        const QString raw =
            call.request.query.queryItemValue(QStringLiteral("phone_number"), QUrl::FullyEncoded);
        // Decoding only percent escapes leaves a literal plus as it is, so
        // "?phone_number=+100200300" and "?phone_number=%2B100200300" both search for
        // "+100200300".
        const QString phone = QUrl::fromPercentEncoding(raw.toUtf8());
        if (auto refused = refuse(phone))
            return *refused;
        // A found account comes back as a carrier record that is not yet added.
        return Reply::json(carrierFor(account(phone), false));
    }

    static QJsonObject bodyOf(const Call& call) {
        return QJsonDocument::fromJson(call.request.body).object();
    }

    Reply callOut(const Call& call) {
        const QString phone = bodyOf(call).value(QStringLiteral("phone_number")).toString();
        if (auto refused = refuse(phone))
            return *refused;
        QJsonArray called = store().value(kCalled).toArray();
        // Calling the same number again does not record it twice.
        if (!called.contains(phone))
            called.append(phone);
        store().insert(kCalled, called);
        return Reply::detail(QStringLiteral("The carrier is being called with a code."), 200);
    }

    Reply confirm(const Call& call) {
        const QJsonObject body = bodyOf(call);
        const QString phone = body.value(QStringLiteral("phone_number")).toString();
        if (auto refused = refuse(phone))
            return *refused;
        QJsonArray called = store().value(kCalled).toArray();
        // Confirmation needs an earlier call to this number, a non-empty call code in the store
        // and an otp equal to it; any of these failing gives the same field error.
        const qsizetype pending =
            indexWith(called, [&](const QJsonValue& p) { return p.toString() == phone; });
        const QString code = store().value(kCallCode).toString();
        // otp must be a JSON string: a number reads as empty text and fails.
        if (pending < 0 || code.isEmpty() || body.value(QStringLiteral("otp")).toString() != code)
            return Reply::json(
                QJsonObject{{QStringLiteral("otp"), QJsonArray{QStringLiteral("Invalid code.")}}}, 400);
        // The call record is cleared before the carrier is appended, so a second POST with the
        // same code finds no call and is refused.
        called.removeAt(pending);
        store().insert(kCalled, called);
        QJsonArray all = carriers();
        const QJsonObject added = carrierFor(account(phone), true);
        all.append(added);
        store().insert(kCarriers, all);
        return Reply::json(added, 201);
    }

    qsizetype carrierIndex(const Call& call) {
        bool ok = false;
        // The id comes from the route's <id> segment; text that is not a number gives -1 and so a
        // 404.
        const qint64 id = call.args.first().toLongLong(&ok);
        if (!ok)
            return -1;
        return indexWith(carriers(), [&](const QJsonValue& c) { return idOf(c) == id; });
    }

    Reply flip(const Call& call, const QString& flag) {
        const qsizetype i = carrierIndex(call);
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        QJsonArray all = carriers();
        QJsonObject carrier = all[i].toObject();
        // A missing or null flag reads as false, so the first flip sets it to true.
        carrier.insert(flag, !carrier.value(flag).toBool());
        all[i] = carrier;
        store().insert(kCarriers, all);
        return Reply::json(carrier);
    }

    Reply remove(const Call& call) {
        const qsizetype i = carrierIndex(call);
        if (i < 0)
            return Reply::detail(QStringLiteral("Not found."), 404);
        QJsonArray all = carriers();
        // Only the vendor's carrier record goes; the carrier account stays, so the number can be
        // searched and added again.
        all.removeAt(i);
        store().insert(kCarriers, all);
        return Reply::detail(QStringLiteral("Carrier removed."), 200);
    }

private:
    Service& service_;
};

} // namespace

void addCarrierRoutes(Service& service) {
    // Owned by its routes.
    const auto api = std::make_shared<CarriersApi>(service);
    Router& router = service.router();
    // The list, the search and the per-id actions all sit under this path.
    const QString manage = QStringLiteral("/api/vendor/manage-carriers/");
    const QString add = QStringLiteral("/api/vendor/add-carrier/");
    router.add("GET", manage, [api](const Call&) { return api->list(); });
    router.add("GET", QStringLiteral("/api/vendor/carriers-now/"),
               [api](const Call&) { return api->freeNow(); });
    router.add("GET", manage + QStringLiteral("search-carrier/"),
               [api](const Call& c) { return api->search(c); });
    router.add("PATCH", add, [api](const Call& c) { return api->callOut(c); });
    router.add("POST", add, [api](const Call& c) { return api->confirm(c); });
    // The toggles are GET requests, and each call flips its flag once.
    router.add("GET", manage + QStringLiteral("<id>/enable-disable-livetracking/"),
               [api](const Call& c) { return api->flip(c, QStringLiteral("is_online")); });
    router.add("GET", manage + QStringLiteral("<id>/enable-disable-carrier/"),
               [api](const Call& c) { return api->flip(c, QStringLiteral("is_active")); });
    router.add("DELETE", manage + QStringLiteral("<id>/"), [api](const Call& c) { return api->remove(c); });
}

} // namespace fake
