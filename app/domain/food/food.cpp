/*
 * Reads a menu item from the service, writes the food form's fields, and applies the form's
 * changes to a copy. fromJson checks most fields strictly through jsonread, while "is_featured"
 * and "ready_time" have readers of their own. pricesText gives the one-text form of the price list
 * that toJson sends, and parsePrice reads one typed price.
 */
#include "domain/food/food.h"

#include "domain/json_read.h"

#include <cmath>

namespace orvane {

namespace {

using nlohmann::json;

// Shortest round-trip text; a whole number keeps ".0", as the service's list form has it.
QString realText(double value) {
    // For example, 100 prints as "100" and becomes "100.0", while 150.5 stays "150.5"; a
    // non-finite value gets no ".0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Read leniently: absent or null is false, a number is true when non-zero, and text is true for
// "true" in any case or for "1". Any other type is false.
bool featured(const json& object) {
    const json* v = jsonread::field(object, "is_featured");
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0;
    if (v->is_string()) {
        const QString text = QString::fromStdString(v->get<std::string>());
        return text.toLower() == QLatin1String("true") || text == QLatin1String("1");
    }
    return false;
}

std::optional<QDateTime> readReadyTime(const json& object) {
    const json* v = jsonread::field(object, "ready_time");
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw JsonReadError(std::string("\"ready_time\": expected text, got ") + v->type_name());
    // The time of day is put on 1 January 1970 so that parseDateTime can read it; for example,
    // "14:30:00" becomes 14:30 local time on that day.
    const auto parsed = jsonread::parseDateTime("1970-01-01 " + v->get<std::string>());
    if (!parsed)
        throw JsonReadError("\"ready_time\": not a time of day: " + v->get<std::string>());
    return parsed;
}

} // namespace

Food Food::fromJson(const json& json) {
    using namespace jsonread;
    if (!json.is_object())
        throw JsonReadError(std::string("food: expected an object, got ") + json.type_name());
    Food f;
    f.id = requiredInt(json, "id");
    f.name = requiredText(json, "name");
    f.minPrice = requiredReal(json, "min_price");
    const auto& prices = requiredList(json, "prices");
    f.prices.reserve(qsizetype(prices.size()));
    // Both paths give the same value for a finite number. Wrapping a bad element in {"price": ...}
    // lets requiredReal throw with "price" in its message.
    for (const auto& price : prices) {
        // A finite number is read in place; anything else goes the checked way, for its message.
        if (price.is_number() && std::isfinite(price.get<double>())) {
            f.prices.append(price.get<double>());
            continue;
        }
        const nlohmann::json one{{"price", price}};
        f.prices.append(requiredReal(one, "price"));
    }
    f.category = requiredInt(json, "category");
    f.description = optionalText(json, "description");
    f.isAvailable = requiredFlag(json, "is_available");
    f.isFeatured = featured(json);
    f.image = optionalText(json, "image");
    f.duration = optionalInt(json, "duration");
    f.readyTime = readReadyTime(json);
    f.categoryName = optionalText(json, "category_name");
    // An absent or null "is_ready_type" reads as false, but a present non-boolean still throws.
    f.isReadyType = optionalFlag(json, "is_ready_type").value_or(false);
    f.createdAt = optionalDateTime(json, "created_at");
    f.modifiedAt = optionalDateTime(json, "modified_at");
    f.discount = optionalInt(json, "discount");
    return f;
}

nlohmann::ordered_json Food::toJson() const {
    using ordered = nlohmann::ordered_json;
    // Writes JSON null for none, and otherwise the converted value.
    const auto orNull = [](const auto& value, auto convert) {
        return value ? ordered(convert(*value)) : ordered();
    };
    const auto utf8 = [](const QString& s) { return s.toStdString(); };
    // image, minPrice, the two dates and the discount are not written.
    ordered out;
    out["id"] = id;
    out["name"] = name.toStdString();
    // The prices are sent as one text; for example, [100, 150.5] is sent as "[100.0, 150.5]".
    out["prices"] = pricesText(prices).toStdString();
    out["category"] = category;
    out["description"] = orNull(description, utf8);
    out["is_available"] = isAvailable;
    out["is_featured"] = isFeatured;
    out["duration"] = orNull(duration, [](qint64 v) { return v; });
    // Only the time of day is sent, with milliseconds, such as "14:30:00.000"; the date part is
    // dropped.
    out["ready_time"] = orNull(readyTime, [](const QDateTime& at) {
        return at.time().toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
    });
    out["category_name"] = orNull(categoryName, utf8);
    out["is_ready_type"] = isReadyType;
    return out;
}

// The required form fields always replace the old ones. Each optional field replaces its old value
// only when it holds one, so a change can never set description, image, duration or readyTime back
// to none.
Food Food::copyWith(const Changes& changes) const {
    Food copy = *this;
    copy.name = changes.name;
    copy.prices = changes.prices;
    copy.isAvailable = changes.isAvailable;
    copy.isFeatured = changes.isFeatured;
    copy.isReadyType = changes.isReadyType;
    if (changes.category)
        copy.category = *changes.category;
    if (changes.description)
        copy.description = changes.description;
    if (changes.image)
        copy.image = changes.image;
    if (changes.duration)
        copy.duration = changes.duration;
    if (changes.readyTime)
        copy.readyTime = changes.readyTime;
    return copy;
}

std::optional<double> parsePrice(const QString& text) {
    // The text goes to UTF-8 first and then follows jsonread::parseReal's rules.
    return jsonread::parseReal(text.toStdString());
}

QString pricesText(const QList<double>& prices) {
    QStringList parts;
    for (double price : prices)
        parts << realText(price);
    // An empty list prints as "[]".
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace orvane
