#include "infrastructure/repositories/place_answers.h"

#include "domain/json_read.h"

#include <QList>
#include <QStringDecoder>

namespace orvane::placeanswers {

using nlohmann::json;

namespace {

// The charset parameter of a content type, lower-cased; empty when it names none.
QByteArray charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

// The body as text in the charset its content type names, else UTF-8, which is what JSON is
// written in: Latin-1 would turn every letter outside ASCII into two wrong ones.
QString bodyText(const QByteArray& body, const QByteArray& contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (charset.isEmpty())
        return QString::fromUtf8(body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw JsonReadError("answer in an unknown charset: " + charset.toStdString());
    return decoder.decode(body);
}

} // namespace

json parseBody(const QByteArray& body, const QByteArray& contentType) {
    const std::string text = bodyText(body, contentType).toStdString();
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded())
        throw JsonReadError("the answer is no JSON");
    if (!parsed.is_object())
        throw JsonReadError(std::string("expected an object, got ") + parsed.type_name());
    return parsed;
}

namespace {

bool hasPrefix(const QString& id, const char* kind) {
    return id.startsWith(QLatin1String(kind));
}

// The context entries of a feature: absent gives none, otherwise a list of objects.
QList<const json*> contextOf(const json& feature) {
    QList<const json*> entries;
    if (const json* list = jsonread::optionalList(feature, "context")) {
        for (const auto& entry : *list) {
            if (!entry.is_object())
                throw JsonReadError(std::string("context: expected objects, got ") + entry.type_name());
            entries.append(&entry);
        }
    }
    return entries;
}

// The first feature of a non-empty "features" list; none when the list is absent or empty.
const json* firstFeature(const json& body) {
    const json* features = jsonread::optionalList(body, "features");
    if (!features || features->empty())
        return nullptr;
    const json& first = features->front();
    if (!first.is_object())
        throw JsonReadError(std::string("feature: expected an object, got ") + first.type_name());
    return &first;
}

// A coordinate of the feature's geometry: it must be a JSON real.
double coordinate(const json& coordinates, std::size_t index) {
    if (coordinates.size() <= index || !coordinates[index].is_number_float())
        throw JsonReadError("geometry: coordinates must be two reals");
    return coordinates[index].get<double>();
}

QString contextText(const json& entry) {
    const json* text = jsonread::field(entry, "text");
    if (!text || !text->is_string())
        throw JsonReadError("context: \"text\" must be text");
    return QString::fromStdString(text->get<std::string>());
}

bool listContains(const json& list, const char* value) {
    for (const auto& element : list) {
        if (element.is_string() && element.get<std::string>() == value)
            return true;
    }
    return false;
}

} // namespace

// Reverse answer: the country and the region's names from the context, the region's English name
// as the city, else the feature's own name.
PlaceInfo readReversePlace(const json& body) {
    const json* feature = firstFeature(body);
    if (!feature)
        throw JsonReadError("no features in the answer");
    PlaceInfo place;
    place.address = jsonread::text(*feature, "place_name");
    for (const json* entry : contextOf(*feature)) {
        const QString id = jsonread::text(*entry, "id");
        if (hasPrefix(id, "country")) {
            place.country = jsonread::text(*entry, "text");
        } else if (hasPrefix(id, "region")) {
            place.state = jsonread::text(*entry, "text");
            place.city = jsonread::optionalText(*entry, "text_en").value_or(place.state);
        }
    }
    if (place.city.isEmpty()) {
        if (const auto text = jsonread::optionalText(*feature, "text"))
            place.city = *text;
    }
    return place;
}

// Forward answer: the position of the first feature, the names of its context, else the names
// its own kind gives.
std::optional<PlaceInfo> readSearchPlace(const json& body, const QString& query) {
    const json* feature = firstFeature(body);
    if (!feature)
        return std::nullopt;
    const json* geometry = jsonread::field(*feature, "geometry");
    if (!geometry || !geometry->is_object())
        throw JsonReadError("feature: \"geometry\" must be an object");
    const json* coordinates = jsonread::field(*geometry, "coordinates");
    if (!coordinates || !coordinates->is_array())
        throw JsonReadError("geometry: \"coordinates\" must be a list");
    PlaceInfo place;
    place.lng = coordinate(*coordinates, 0);
    place.lat = coordinate(*coordinates, 1);
    for (const json* entry : contextOf(*feature)) {
        const QString id = jsonread::text(*entry, "id");
        if (hasPrefix(id, "country"))
            place.country = contextText(*entry);
        if (hasPrefix(id, "region"))
            place.state = contextText(*entry);
        if (hasPrefix(id, "place"))
            place.city = contextText(*entry);
    }
    if (place.city.isEmpty()) {
        if (const json* types = jsonread::optionalList(*feature, "place_type")) {
            const QString text = jsonread::text(*feature, "text");
            if (listContains(*types, "place"))
                place.city = text;
            if (listContains(*types, "region"))
                place.state = text;
            if (listContains(*types, "country"))
                place.country = text;
        }
    }
    place.address = jsonread::optionalText(*feature, "place_name").value_or(query);
    return place;
}

} // namespace orvane::placeanswers
