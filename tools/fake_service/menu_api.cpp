/*
 * Serves an in-memory imitation of a vendor's menu API over the shared Service store, covering
 * foods, the category list, discounts and uploaded food pictures. addMenuRoutes builds one MenuApi
 * that every route lambda shares. Each handler reads a JSON array from the store, changes a copy
 * and writes the whole array back under its key. Foods and discounts refer to each other: a
 * discount lists the foods it covers by id and name, and each food carries the percent of the
 * discount covering it, so creating, renaming, deleting or covering on one side rewrites the
 * other. Food forms are multipart bodies, and picture bytes stay in memory to be served back by
 * file name.
 */
#include "menu_api.h"

#include "multipart.h"
#include "service.h"
#include "store_json.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <functional>
#include <optional>

namespace fake {

namespace {

// Store keys: the foods as they go on the wire, the categories answer, the discounts.
const QString kFoods = QStringLiteral("foods");
const QString kCategories = QStringLiteral("food_categories");
const QString kDiscounts = QStringLiteral("discounts");

// One above the largest id in the list, so an empty list gives 1 and ids 3 and 7 give 8; removing
// the item with the highest id lets the next create reuse that id.
qint64 nextId(const QJsonArray& list) {
    qint64 last = 0;
    for (const auto& value : list)
        last = std::max(last, idOf(value));
    return last + 1;
}

// The first path argument read as an integer; text that is not a whole number gives none, which
// every caller turns into 404.
std::optional<qint64> pathId(const Call& call) {
    bool ok = false;
    const qint64 id = call.args.first().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// UTC time in ISO 8601 form with milliseconds, used for created_at and modified_at.
QString nowText() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

Reply notFound() {
    return Reply::detail(QStringLiteral("Not found."), 404);
}

// "[100.0, 150.5]" as the food form writes it.
std::optional<QJsonArray> parsePrices(QString text) {
    // Both brackets are required after trimming. "[]" or "[ ]" gives an empty array, while any
    // piece that parseDecimal rejects, such as the empty one in "[1,,2]", refuses the whole list.
    text = text.trimmed();
    if (!text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return std::nullopt;
    const QString inner = text.mid(1, text.size() - 2).trimmed();
    QJsonArray prices;
    if (inner.isEmpty())
        return prices;
    for (const QString& piece : inner.split(QLatin1Char(','))) {
        double price = 0;
        if (!parseDecimal(piece.trimmed(), &price))
            return std::nullopt;
        prices.append(price);
    }
    return prices;
}

// Holds the handlers; the data lives in Service's store, and the only state of its own is the
// picture table, so every handler re-reads the arrays it needs.
class MenuApi {
public:
    explicit MenuApi(Service& service)
        : service_(service) {}

    QJsonObject& store() { return service_.store(); }
    // Copies of the stored arrays, with a missing key giving an empty array; changes to them count
    // only once written back with store().insert.
    QJsonArray foods() { return store().value(kFoods).toArray(); }
    QJsonArray discounts() { return store().value(kDiscounts).toArray(); }

    Reply listFoods() { return Reply::json(foods()); }

    Reply food(const Call& call) {
        const auto id = pathId(call);
        const QJsonArray all = foods();
        // A path id that does not parse and an id that is not in the list both end in 404.
        const qsizetype i = id ? indexOfId(all, *id) : -1;
        return i < 0 ? notFound() : Reply::json(all[i]);
    }

    Reply categories() {
        // The stored categories value is passed through unchanged, wrapped under "categories".
        return Reply::json(QJsonObject{{QStringLiteral("categories"), store().value(kCategories)}});
    }

    // True when a category with this id is stored, and only then sets name, which the food keeps
    // as category_name beside the id.
    bool knownCategory(qint64 id, QString* name) {
        const QJsonArray all = store().value(kCategories).toArray();
        const qsizetype i = indexOfId(all, id);
        if (i >= 0)
            *name = all[i].toObject().value(QStringLiteral("name")).toString();
        return i >= 0;
    }

    // Applies the form's fields to the food; a refusal when one cannot be taken.
    std::optional<Reply> applyForm(const QList<FormPart>& parts, QJsonObject* food, bool creating) {
        // Text parts go into fields by name, and a later part with the same name replaces an
        // earlier one; file parts never become fields.
        QHash<QString, QString> fields;
        for (const auto& part : parts) {
            if (part.fileName) {
                // Only a file part named image is taken. The food gets a URL under /media/foods/
                // with the file name percent-encoded, so "my pic.png" becomes my%20pic.png, while
                // the bytes are kept under the raw name. A later upload with the same file name
                // replaces the earlier one, and other file parts are ignored.
                if (part.name == QLatin1String("image")) {
                    food->insert(QStringLiteral("image"),
                                 service_.baseUrl() + QStringLiteral("/media/foods/") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(*part.fileName)));
                    pictures_.insert(*part.fileName, {part.data, part.contentType});
                }
                continue;
            }
            fields.insert(part.name, QString::fromUtf8(part.data));
        }
        // Sets a boolean only for the exact text "true" or "false"; an absent key leaves the value
        // as it was, and anything else, such as "1" or "True", is a refusal.
        const auto flag = [&](const QString& key) -> std::optional<Reply> {
            if (!fields.contains(key))
                return std::nullopt;
            const QString v = fields.value(key);
            if (v != QLatin1String("true") && v != QLatin1String("false"))
                return invalidField(key, QStringLiteral("Must be a valid boolean."));
            food->insert(key, v == QLatin1String("true"));
            return std::nullopt;
        };
        // When creating, name, prices and category are required even if absent, because a missing
        // field reads as empty text and fails its check; when updating, only the fields sent are
        // checked and applied.
        if (fields.contains(QStringLiteral("name")) || creating) {
            const QString name = fields.value(QStringLiteral("name")).trimmed();
            if (name.isEmpty())
                return invalidField(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
            food->insert(QStringLiteral("name"), name);
        }
        if (fields.contains(QStringLiteral("prices")) || creating) {
            const auto prices = parsePrices(fields.value(QStringLiteral("prices")));
            if (!prices)
                return invalidField(QStringLiteral("prices"),
                                    QStringLiteral("A list of valid numbers is required."));
            food->insert(QStringLiteral("prices"), *prices);
            // min_price is the smallest price, so [100.0, 150.5] gives 100.0; an empty list leaves
            // it at 0.
            double least = 0;
            for (qsizetype i = 0; i < prices->size(); ++i)
                least = i == 0 ? prices->at(i).toDouble() : std::min(least, prices->at(i).toDouble());
            food->insert(QStringLiteral("min_price"), least);
        }
        if (fields.contains(QStringLiteral("category")) || creating) {
            bool ok = false;
            // The category must be a whole number that names a stored category; both the id and
            // its current name are copied onto the food.
            const qint64 category = fields.value(QStringLiteral("category")).toLongLong(&ok);
            QString name;
            if (!ok || !knownCategory(category, &name))
                return invalidField(QStringLiteral("category"), QStringLiteral("Invalid category."));
            food->insert(QStringLiteral("category"), category);
            food->insert(QStringLiteral("category_name"), name);
        }
        if (fields.contains(QStringLiteral("description"))) {
            const QString text = fields.value(QStringLiteral("description"));
            // An empty description clears it to null instead of storing empty text.
            food->insert(QStringLiteral("description"), text.isEmpty() ? QJsonValue() : QJsonValue(text));
        }
        // The flags are checked after name, prices and category, so a bad flag is reported only
        // when those passed; the first bad field ends the form with its refusal.
        for (const char* key : {"is_available", "is_featured", "is_ready_type"}) {
            if (auto refused = flag(QLatin1String(key)))
                return refused;
        }
        // Empty text clears duration to null; otherwise it must be a whole number of at least 0,
        // so "15" is stored as 15 while "-5" and "1.5" are refused.
        if (fields.contains(QStringLiteral("duration"))) {
            const QString text = fields.value(QStringLiteral("duration"));
            bool ok = text.isEmpty();
            const qint64 minutes = text.toLongLong(&ok);
            if (!text.isEmpty() && (!ok || minutes < 0))
                return invalidField(QStringLiteral("duration"),
                                    QStringLiteral("A valid integer is required."));
            food->insert(QStringLiteral("duration"), text.isEmpty() ? QJsonValue() : QJsonValue(minutes));
        }
        if (fields.contains(QStringLiteral("ready_time"))) {
            const QString text = fields.value(QStringLiteral("ready_time"));
            // The time is read with the format HH:mm:ss.zzz and written back as HH:mm:ss, so
            // "09:30:00.000" is kept as "09:30:00"; empty text clears it to null.
            const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
            if (!text.isEmpty() && !time.isValid())
                return invalidField(QStringLiteral("ready_time"), QStringLiteral("Time has wrong format."));
            food->insert(QStringLiteral("ready_time"),
                         text.isEmpty() ? QJsonValue()
                                        : QJsonValue(time.toString(QStringLiteral("HH:mm:ss"))));
        }
        // Stamped on every accepted form, even one that changed no field.
        food->insert(QStringLiteral("modified_at"), nowText());
        return std::nullopt;
    }

    // Starts from defaults for every optional field, then lets applyForm fill in the required
    // ones. On a refusal the food is dropped and the food list is left as it was, and a body that
    // is not multipart/form-data gets 415.
    Reply createFood(const Call& call) {
        const auto parts = parseMultipart(call.request.header("Content-Type"), call.request.body);
        if (!parts)
            return Reply::detail(QStringLiteral("Multipart form expected."), 415);
        QJsonArray all = foods();
        QJsonObject food{
            {QStringLiteral("id"), nextId(all)},          {QStringLiteral("description"), QJsonValue()},
            {QStringLiteral("is_available"), true},       {QStringLiteral("is_featured"), false},
            {QStringLiteral("image"), QJsonValue()},      {QStringLiteral("duration"), QJsonValue()},
            {QStringLiteral("ready_time"), QJsonValue()}, {QStringLiteral("is_ready_type"), false},
            {QStringLiteral("created_at"), nowText()},    {QStringLiteral("discount"), QJsonValue()}};
        if (auto refused = applyForm(*parts, &food, true))
            return *refused;
        all.append(food);
        store().insert(kFoods, all);
        return Reply::json(food, 201);
    }

    // The food is looked up before the body is parsed, so an unknown id is 404 even when the body
    // is malformed. The form changes a copy, which replaces the stored food only when every field
    // was accepted.
    Reply updateFood(const Call& call) {
        const auto id = pathId(call);
        QJsonArray all = foods();
        const qsizetype i = id ? indexOfId(all, *id) : -1;
        if (i < 0)
            return notFound();
        const auto parts = parseMultipart(call.request.header("Content-Type"), call.request.body);
        if (!parts)
            return Reply::detail(QStringLiteral("Multipart form expected."), 415);
        QJsonObject food = all[i].toObject();
        if (auto refused = applyForm(*parts, &food, false))
            return *refused;
        all[i] = food;
        store().insert(kFoods, all);
        // Every discount covering this food gets its entry rewritten with the food's current name,
        // even when the form did not change the name.
        renameInDiscounts(*id, food.value(QStringLiteral("name")).toString());
        return Reply::json(food);
    }

    Reply deleteFood(const Call& call) {
        const auto id = pathId(call);
        QJsonArray all = foods();
        const qsizetype i = id ? indexOfId(all, *id) : -1;
        if (i < 0)
            return notFound();
        all.removeAt(i);
        store().insert(kFoods, all);
        // The deleted food is also taken out of every discount's list of covered foods.
        eachDiscount([&](QJsonObject& discount) { return dropFood(discount, *id); });
        return noContent();
    }

    // Runs change on every discount; stores the list when one says it changed.
    void eachDiscount(const std::function<bool(QJsonObject&)>& change) {
        // Works on a copy of the list. Each changed discount is written back into its slot, and
        // the array is stored once at the end, so the store stays untouched when no callback
        // reports a change.
        QJsonArray all = discounts();
        bool changed = false;
        for (auto&& value : all) {
            QJsonObject discount = value.toObject();
            if (change(discount)) {
                value = discount;
                changed = true;
            }
        }
        if (changed)
            store().insert(kDiscounts, all);
    }
    // Removes the first entry with this food id from the discount's foods and reports whether
    // there was one; removeFood turns a false result into a refusal.
    static bool dropFood(QJsonObject& discount, qint64 foodId) {
        QJsonArray covered = discount.value(kFoods).toArray();
        const qsizetype i = indexOfId(covered, foodId);
        if (i < 0)
            return false;
        covered.removeAt(i);
        discount.insert(kFoods, covered);
        return true;
    }
    // Replaces the covering entry with a fresh {id, name} object instead of editing it, so only
    // those two keys remain.
    void renameInDiscounts(qint64 foodId, const QString& name) {
        eachDiscount([&](QJsonObject& discount) {
            QJsonArray covered = discount.value(kFoods).toArray();
            const qsizetype i = indexOfId(covered, foodId);
            if (i < 0)
                return false;
            covered[i] = QJsonObject{{QStringLiteral("id"), foodId}, {QStringLiteral("name"), name}};
            discount.insert(kFoods, covered);
            return true;
        });
    }
    // The percent a food shows: the discount that covers it, or none.
    void setFoodDiscount(qint64 foodId, const QJsonValue& percent) {
        // A food id that is not in the store is ignored, and a null percent clears the food's
        // discount.
        QJsonArray all = foods();
        const qsizetype i = indexOfId(all, foodId);
        if (i < 0)
            return;
        QJsonObject food = all[i].toObject();
        food.insert(QStringLiteral("discount"), percent);
        all[i] = food;
        store().insert(kFoods, all);
    }

    Reply listDiscounts() { return Reply::json(discounts()); }

    // Validates amount, deadline, is_active and then foods, in that order, and stores nothing
    // until all of them pass. Amount must be an integer from 1 to 100. A deadline may be absent or
    // null, both stored as null, or else text that parses as an ISO date-time. is_active must be a
    // JSON boolean.
    Reply createDiscount(const Call& call) {
        const QJsonObject body = QJsonDocument::fromJson(call.request.body).object();
        const auto amount = jsonInteger(body.value(QStringLiteral("amount")));
        if (!amount || *amount < 1 || *amount > 100)
            return invalidField(QStringLiteral("amount"),
                                QStringLiteral("Ensure this value is between 1 and 100."));
        const QJsonValue deadline = body.value(QStringLiteral("deadline"));
        if (!deadline.isNull() && !deadline.isUndefined() &&
            !QDateTime::fromString(deadline.toString(), Qt::ISODateWithMs).isValid())
            return invalidField(QStringLiteral("deadline"), QStringLiteral("Datetime has wrong format."));
        const QJsonValue active = body.value(QStringLiteral("is_active"));
        if (!active.isBool())
            return invalidField(QStringLiteral("is_active"), QStringLiteral("Must be a valid boolean."));
        QJsonArray covered;
        // Each listed food must exist, and its entry copies the food's id and current name; an
        // unknown id refuses the whole discount before anything is stored.
        for (const auto& value : body.value(kFoods).toArray()) {
            const QJsonArray all = foods();
            const qsizetype i = indexOfId(all, idOf(value));
            if (i < 0)
                return invalidField(kFoods, QStringLiteral("Unknown food."));
            covered.append(
                QJsonObject{{QStringLiteral("id"), idOf(value)},
                            {QStringLiteral("name"), all[i].toObject().value(QStringLiteral("name"))}});
        }
        QJsonArray all = discounts();
        const QJsonObject discount{
            {QStringLiteral("id"), nextId(all)},
            {QStringLiteral("amount"), *amount},
            {QStringLiteral("deadline"), deadline.isUndefined() ? QJsonValue() : deadline},
            {kFoods, covered},
            {QStringLiteral("is_active"), active}};
        all.append(discount);
        store().insert(kDiscounts, all);
        // Only after the discount is stored does each covered food take its amount as its
        // discount.
        for (const auto& food : covered)
            setFoodDiscount(idOf(food), *amount);
        return Reply::json(discount, 201);
    }

    // The discount of the path, changed by change; 404 when there is none.
    Reply withDiscount(const Call& call, const std::function<std::optional<Reply>(QJsonObject&)>& change) {
        // change edits a copy of the discount. A Reply from it is returned as the refusal and
        // nothing is stored; otherwise the copy replaces the stored discount and is sent back.
        const auto id = pathId(call);
        QJsonArray all = discounts();
        const qsizetype i = id ? indexOfId(all, *id) : -1;
        if (i < 0)
            return notFound();
        QJsonObject discount = all[i].toObject();
        if (auto refused = change(discount))
            return *refused;
        all[i] = discount;
        store().insert(kDiscounts, all);
        return Reply::json(discount);
    }

    // food_id from the JSON body as jsonInteger reads it; a missing or malformed body gives none.
    std::optional<qint64> bodyFoodId(const Call& call) {
        return jsonInteger(
            QJsonDocument::fromJson(call.request.body).object().value(QStringLiteral("food_id")));
    }

    // Adding a food the discount already covers leaves the list as it is but still sets the food's
    // discount to this amount. The food's own record is written inside the change, before the
    // discount itself is stored.
    Reply addFood(const Call& call) {
        return withDiscount(call, [&](QJsonObject& discount) -> std::optional<Reply> {
            const auto foodId = bodyFoodId(call);
            const QJsonArray all = foods();
            const qsizetype i = foodId ? indexOfId(all, *foodId) : -1;
            if (i < 0)
                return invalidField(QStringLiteral("food_id"), QStringLiteral("Unknown food."));
            QJsonArray covered = discount.value(kFoods).toArray();
            if (indexOfId(covered, *foodId) < 0)
                covered.append(
                    QJsonObject{{QStringLiteral("id"), *foodId},
                                {QStringLiteral("name"), all[i].toObject().value(QStringLiteral("name"))}});
            discount.insert(kFoods, covered);
            setFoodDiscount(*foodId, discount.value(QStringLiteral("amount")));
            return std::nullopt;
        });
    }

    // Refuses when food_id is missing or the discount does not list it; otherwise the food's
    // discount is cleared to null.
    Reply removeFood(const Call& call) {
        return withDiscount(call, [&](QJsonObject& discount) -> std::optional<Reply> {
            const auto foodId = bodyFoodId(call);
            if (!foodId || !dropFood(discount, *foodId))
                return invalidField(QStringLiteral("food_id"),
                                    QStringLiteral("The food is not in this discount."));
            setFoodDiscount(*foodId, QJsonValue());
            return std::nullopt;
        });
    }

    // Only is_active changes; the percent already set on the covered foods stays as it is.
    Reply enable(const Call& call) {
        return withDiscount(call, [&](QJsonObject& discount) -> std::optional<Reply> {
            const QJsonValue on =
                QJsonDocument::fromJson(call.request.body).object().value(QStringLiteral("enable"));
            if (!on.isBool())
                return invalidField(QStringLiteral("enable"), QStringLiteral("Must be a valid boolean."));
            discount.insert(QStringLiteral("is_active"), on);
            return std::nullopt;
        });
    }

    // Clears the discount of every food it covered before removing the discount from the list.
    Reply deleteDiscount(const Call& call) {
        const auto id = pathId(call);
        QJsonArray all = discounts();
        const qsizetype i = id ? indexOfId(all, *id) : -1;
        if (i < 0)
            return notFound();
        for (const auto& food : all[i].toObject().value(kFoods).toArray())
            setFoodDiscount(idOf(food), QJsonValue());
        all.removeAt(i);
        store().insert(kDiscounts, all);
        return noContent();
    }

    // An uploaded food picture, as it was sent.
    Reply picture(const Call& call) {
        // Looked up by the first path argument against the file names as they were uploaded; a
        // missing argument gives an empty name.
        const auto found = pictures_.constFind(call.args.value(0));
        if (found == pictures_.constEnd())
            return Reply::detail(QStringLiteral("Not found."), 404);
        Reply reply;
        reply.body = found->first;
        // A part sent with no Content-Type is served as application/octet-stream.
        reply.contentType = found->second.isEmpty() ? QByteArray("application/octet-stream") : found->second;
        return reply;
    }

private:
    Service& service_;
    // By file name: the bytes and their content type.
    QHash<QString, std::pair<QByteArray, QByteArray>> pictures_;
};

} // namespace

// For example, "150.5", "-2", ".5" and "1e3" pass, while "1,5", " 2" and "1e999" fail.
bool parseDecimal(const QString& text, double* out) {
    // Digits with an optional sign, point and exponent: no "nan", "inf", hex or trailing text.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

void addMenuRoutes(Service& service) {
    // Owned by its routes.
    const auto api = std::make_shared<MenuApi>(service);
    Router& router = service.router();
    // The routes ending in <id>/ address one item, and their handlers read the id as the first of
    // call.args.
    const QString foods = QStringLiteral("/api/vendor/manage-foods/");
    const QString discounts = QStringLiteral("/api/vendor/manage-discount/");
    router.add("GET", foods, [api](const Call&) { return api->listFoods(); });
    router.add("POST", foods, [api](const Call& c) { return api->createFood(c); });
    router.add("GET", foods + QStringLiteral("<id>/"), [api](const Call& c) { return api->food(c); });
    router.add("PATCH", foods + QStringLiteral("<id>/"), [api](const Call& c) { return api->updateFood(c); });
    router.add("DELETE", foods + QStringLiteral("<id>/"),
               [api](const Call& c) { return api->deleteFood(c); });
    router.add("GET", QStringLiteral("/api/marketplace/get-category-names/"),
               [api](const Call&) { return api->categories(); });
    router.add("GET", discounts, [api](const Call&) { return api->listDiscounts(); });
    router.add("POST", discounts, [api](const Call& c) { return api->createDiscount(c); });
    router.add("DELETE", discounts + QStringLiteral("<id>/"),
               [api](const Call& c) { return api->deleteDiscount(c); });
    router.add("POST", discounts + QStringLiteral("<id>/add-food/"),
               [api](const Call& c) { return api->addFood(c); });
    router.add("POST", discounts + QStringLiteral("<id>/remove-food/"),
               [api](const Call& c) { return api->removeFood(c); });
    router.add("POST", discounts + QStringLiteral("<id>/enable-disable/"),
               [api](const Call& c) { return api->enable(c); });
    // Serves the pictures that food forms uploaded, at the URL applyForm stores in a food's image
    // field.
    router.add("GET", QStringLiteral("/media/foods/<name>"),
               [api](const Call& c) { return api->picture(c); });
}

} // namespace fake
