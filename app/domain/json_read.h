#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace orvane {

// A record reader met a value it cannot accept; the whole record (and any list or page holding
// it) is not read.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Field readers shared by the records. Each takes the object and a key; an absent key and a JSON
// null count the same.
namespace jsonread {

const nlohmann::json* field(const nlohmann::json& object, std::string_view key);
// For the readers that accept a null in place of the object: false for null (the record keeps its
// defaults), true for an object; anything else throws.
bool objectOrNull(const nlohmann::json& value, const char* record);

// A number truncated toward zero (clamped to the 64-bit range); a text parsed as a decimal
// integer; anything else, or a text that is no integer, gives 0.
qint64 lenientInt(const nlohmann::json& object, std::string_view key);
// A number as is; a text parsed as a finite real; anything else gives 0.
double lenientReal(const nlohmann::json& object, std::string_view key);
// Absent gives 0; otherwise it must be a JSON integer in the 64-bit range.
qint64 intOrZero(const nlohmann::json& object, std::string_view key);
// Absent gives fallback; otherwise it must be text.
QString text(const nlohmann::json& object, std::string_view key, const QString& fallback = {});
std::optional<QString> optionalText(const nlohmann::json& object, std::string_view key);
// Absent gives "" ; any other value as its JSON text (50 and 50.0 stay apart), text as is; a
// value nested deeper than 32 levels throws.
QString anyAsText(const nlohmann::json& object, std::string_view key);
// Absent gives false; otherwise it must be a JSON boolean.
bool flagOrFalse(const nlohmann::json& object, std::string_view key);
// Absent gives none; otherwise it must be a JSON number.
std::optional<double> optionalReal(const nlohmann::json& object, std::string_view key);
// Absent gives 0; otherwise it must be a JSON number.
double realOrZero(const nlohmann::json& object, std::string_view key);
// The same readers on a value already looked up (null: absent), for readers that hold no whole
// object; key names the value in messages.
qint64 lenientIntOf(const nlohmann::json* value);
double lenientRealOf(const nlohmann::json* value);
QString textOf(const nlohmann::json* value, std::string_view key, const QString& fallback = {});
QString anyAsTextOf(const nlohmann::json* value, std::string_view key);
// textOf's bytes, for a text matched against names rather than kept.
std::string_view textBytesOf(const nlohmann::json* value, std::string_view key, std::string_view fallback);
bool flagOrFalseOf(const nlohmann::json* value, std::string_view key);
// Present, and a JSON integer in the 64-bit range / text; anything else, absence included, throws.
qint64 requiredInt(const nlohmann::json& object, std::string_view key);
QString requiredText(const nlohmann::json& object, std::string_view key);
// "Integer or none": absent gives none; a JSON integer as is; any other value's text parsed as a
// decimal integer, none when it is none (so "12" gives 12 and 12.0 gives none).
std::optional<qint64> intOrNone(const nlohmann::json& object, std::string_view key);
// An amount: absent gives 0; an integer as is; a real truncated toward zero (clamped); any other
// value's text as a decimal integer, else as a finite real truncated, else 0.
qint64 amount(const nlohmann::json& object, std::string_view key);
// Absent gives false; a boolean as is; any other value is true when its text, lower-cased, is
// "1", "true" or "yes".
bool lenientFlag(const nlohmann::json& object, std::string_view key);
// Absent gives nullptr; otherwise it must be a list.
const nlohmann::json* optionalList(const nlohmann::json& object, std::string_view key);

// Strict readers: the value must be present, not null, and of the named JSON type (requiredInt
// and requiredText above are of the same kind).
bool requiredFlag(const nlohmann::json& object, std::string_view key);
// A finite JSON number.
double requiredReal(const nlohmann::json& object, std::string_view key);
const nlohmann::json& requiredList(const nlohmann::json& object, std::string_view key);
// Absent gives none; otherwise it must be a JSON integer in the 64-bit range.
std::optional<qint64> optionalInt(const nlohmann::json& object, std::string_view key);
// Absent gives none; otherwise it must be a JSON boolean.
std::optional<bool> optionalFlag(const nlohmann::json& object, std::string_view key);
// Absent gives none; otherwise it must be ISO 8601 text (parseDateTime) that parses.
std::optional<QDateTime> optionalDateTime(const nlohmann::json& object, std::string_view key);
// Every element of a list must be a JSON object.
void requireObjects(const nlohmann::json& list, const char* what);

// YYYY-MM-DDTHH:MM:SS.mmm; a time with a zone is written in UTC followed by "Z".
std::string isoText(const QDateTime& at);

// Parsers for texts the records hold.
std::optional<qint64> parseInt(std::string_view text);
std::optional<double> parseReal(std::string_view text);
// ISO 8601: a date, optionally a time (hours and minutes, seconds and a fraction optional) and a
// zone ("Z" or an offset). Without a zone the time is local.
std::optional<QDateTime> parseDateTime(std::string_view text);

// A real truncated toward zero, clamped to the 64-bit range; not finite gives 0.
qint64 truncated(double value);

// Writers (isoText above is one).
// A value or null, for the writers.
nlohmann::ordered_json textOrNull(const std::optional<QString>& value);
nlohmann::ordered_json intOrNull(const std::optional<qint64>& value);
// The shortest text that reads back as the same real, with ".0" after a whole number.
QString realText(double value);

// The value's JSON text (text as is) for the readers that keep any value as text; a value nested
// deeper than 32 levels throws JsonReadError naming key.
std::string jsonText(const nlohmann::json& value, std::string_view key);
// The value for messages, never written out whole: the first 64 bytes of a text, a number, flag
// or null as JSON, a list or an object by its type and size.
std::string describe(const nlohmann::json& value);

} // namespace jsonread
} // namespace orvane
