/*
 * Typed readers for the fields of service JSON objects, in two families. Strict readers throw
 * JsonReadError when a present field has the wrong type; lenient readers turn any odd value into
 * 0, false or none. Both build on text parsers for integers, reals and ISO date-times. field is
 * the common entry, and it treats an absent key and a null value alike, so every reader takes null
 * as absent. Error messages quote the key and the JSON type, and describe and prefix keep service
 * texts short inside messages.
 */
#include "domain/json_read.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace orvane::jsonread {

namespace {

using json = nlohmann::json;

// Never returns. Every strict reader's type error goes through here, for example "\"id\": expected
// integer, got string".
[[noreturn]] void fail(std::string_view key, const char* expected, const json& value) {
    throw JsonReadError("\"" + std::string(key) + "\": expected " + expected + ", got " + value.type_name());
}

// Only ASCII space, tab, newline and carriage return are stripped; any other blank stays and makes
// the number unreadable.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// Drops one leading plus, because from_chars refuses it. "+-5" keeps its plus so it stays
// unreadable instead of becoming -5, and a lone "+" is kept and fails.
std::string_view withoutPlus(std::string_view s) {
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    return s;
}

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Reads exactly n digits at text[pos]; false when they are not there.
bool digits(std::string_view text, size_t pos, size_t n, int* out) {
    // A range past the end fails before any byte is read, so callers may pass positions beyond the
    // text.
    if (pos + n > text.size())
        return false;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        // Callers here read only two or four digits, so v cannot overflow.
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

// The most bytes of a service text that describe shows.
constexpr size_t kShownTextBytes = 64;
// Deeper values are refused by the readers that give a value's JSON text: writing it out
// recurses once per level.
constexpr size_t kMaxTextDepth = 32;

// The first bytes of a text, cut before a UTF-8 continuation byte.
std::string prefix(const std::string& text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Steps back while text[end] is a continuation byte, so the cut falls at the start of a
    // character. For example, with limit 64 and a two-byte character at bytes 63 and 64, the
    // result keeps 63 bytes and gets "...".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

// Whether value nests at most limit levels; walks with its own stack and stops at the first
// element past the limit.
bool depthAtMost(const json& value, size_t limit) {
    // The root counts as depth 1. Children that are scalars are never pushed, so only lists and
    // objects use stack space.
    std::vector<std::pair<const json*, size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured())
            continue;
        // For example, with limit 32, a list nested 33 deep fails when its innermost list is
        // reached.
        if (depth > limit)
            return false;
        for (const auto& child : *node) {
            if (child.is_structured())
                pending.emplace_back(&child, depth + 1);
        }
    }
    return true;
}

// The text of a scalar (text as is, a number, flag or null as JSON); none for a list or an
// object, whose text no lenient reader accepts as a number or a flag.
std::optional<std::string> scalarText(const json& value) {
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_structured())
        return std::nullopt;
    // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing. Other scalars come
    // out as JSON, so true gives "true" and null gives "null".
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

// Truncates toward zero, so -2.5 gives -2. NaN and the infinities give 0, and values beyond the
// range give the nearest end; for example, 1e19 gives the largest qint64.
qint64 truncated(double v) {
    // Out of range and non-finite conversions are undefined: clamp first.
    if (!std::isfinite(v))
        return 0;
    // Because this constant is 2^63, which is out of range, anything at or above it clamps. -kMax
    // is -2^63, the minimum itself, so clamping there gives the same result.
    constexpr double kMax = 9223372036854775807.0; // rounds up to 2^63
    if (v >= kMax)
        return std::numeric_limits<qint64>::max();
    if (v <= -kMax)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(v);
}

// Every reader goes through here. A non-object, an absent key and a JSON null all give nullptr, so
// null is never told apart from absent.
const json* field(const json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// True for an object and false for null; any other type throws with record named in the message.
bool objectOrNull(const json& value, const char* record) {
    if (value.is_null())
        return false;
    if (!value.is_object())
        throw JsonReadError(std::string(record) + ": expected an object, got " + value.type_name());
    return true;
}

std::optional<qint64> parseInt(std::string_view text) {
    text = withoutPlus(trimmed(text));
    qint64 v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole trimmed text must be the number, so "12abc", "", "0x1F" and a value beyond qint64
    // all give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

std::optional<double> parseReal(std::string_view text) {
    text = withoutPlus(trimmed(text));
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts "inf" and "nan", so the isfinite check is what refuses them; "1e400"
    // fails with an out-of-range error.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

qint64 lenientInt(const json& object, std::string_view key) {
    return lenientIntOf(field(object, key));
}

// Never throws. An unsigned value above the qint64 range clamps to its maximum, a real truncates
// toward zero, and text is parsed as a whole integer, so "3.5" gives 0. Any other type gives 0.
qint64 lenientIntOf(const json* v) {
    if (!v)
        return 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                     : qint64(u);
    }
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    if (v->is_number_float())
        return truncated(v->get<double>());
    if (v->is_string())
        return parseInt(v->get_ref<const std::string&>()).value_or(0);
    return 0; // a flag, list or object has a text that is no integer
}

double lenientReal(const json& object, std::string_view key) {
    return lenientRealOf(field(object, key));
}

// Never throws. Text goes through parseReal, so " 2.5 " gives 2.5 and "abc" gives 0.
double lenientRealOf(const json* v) {
    if (!v)
        return 0;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string())
        return parseReal(v->get_ref<const std::string&>()).value_or(0);
    return 0;
}

// Strict: absent or null gives 0, an integer beyond qint64 throws, and any other type throws, a
// real such as 3.0 included.
qint64 intOrZero(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw JsonReadError("\"" + std::string(key) + "\": integer out of range");
        return qint64(u);
    }
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    // fail is [[noreturn]], so no return is needed after it.
    fail(key, "integer", *v);
}

// Unlike intOrZero, an absent or null field throws.
qint64 requiredInt(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        throw JsonReadError("\"" + std::string(key) + "\": required");
    return intOrZero(object, key);
}

QString requiredText(const json& object, std::string_view key) {
    if (!field(object, key))
        throw JsonReadError("\"" + std::string(key) + "\": required");
    return text(object, key);
}

// Never throws. An unsigned value that is too large gives none. Any other scalar goes through its
// text, so "42" and " +42 " give 42, while 4.5, true and a list give none.
std::optional<qint64> intOrNone(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    const auto text = scalarText(*v);
    return text ? parseInt(*text) : std::nullopt;
}

// Numbers take the lenient path, so 3.9 gives 3. Text is tried as an integer and then as a real,
// so "12" gives 12 and "12.7" gives 12. Anything unreadable gives 0.
qint64 amount(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return 0;
    if (v->is_number())
        return lenientInt(object, key);
    const auto text = scalarText(*v);
    if (!text)
        return 0;
    if (const auto whole = parseInt(*text))
        return *whole;
    if (const auto real = parseReal(*text))
        return truncated(*real);
    return 0;
}

// Text is compared in lower case, so "TRUE", "Yes" and "1" are true. A number is read through its
// JSON text, so 1 is true but 1.0 and 2 are false.
bool lenientFlag(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    const QString text = fromUtf8(scalarText(*v).value_or(std::string())).toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

QString text(const json& object, std::string_view key, const QString& fallback) {
    return textOf(field(object, key), key, fallback);
}

// Absent or null gives fallback, and any non-text throws, so a number is never turned into text
// here.
QString textOf(const json* v, std::string_view key, const QString& fallback) {
    if (!v)
        return fallback;
    if (!v->is_string())
        fail(key, "text", *v);
    return fromUtf8(v->get_ref<const std::string&>());
}

// The returned view points into v's string and is valid only as long as that JSON value lives.
std::string_view textBytesOf(const json* v, std::string_view key, std::string_view fallback) {
    if (!v)
        return fallback;
    if (!v->is_string())
        fail(key, "text", *v);
    return v->get_ref<const std::string&>();
}

std::optional<QString> optionalText(const json& object, std::string_view key) {
    if (!field(object, key))
        return std::nullopt;
    return text(object, key);
}

QString anyAsText(const json& object, std::string_view key) {
    return anyAsTextOf(field(object, key), key);
}

// Unlike textOf, any type is accepted and written as its JSON text; absent or null gives empty
// text.
QString anyAsTextOf(const json* v, std::string_view key) {
    if (!v)
        return {};
    return fromUtf8(jsonText(*v, key));
}

bool flagOrFalse(const json& object, std::string_view key) {
    return flagOrFalseOf(field(object, key), key);
}

bool flagOrFalseOf(const json* v, std::string_view key) {
    if (!v)
        return false;
    if (!v->is_boolean())
        fail(key, "boolean", *v);
    return v->get<bool>();
}

bool requiredFlag(const json& object, std::string_view key) {
    // An absent field is reported as "got null", since json() is null.
    if (!field(object, key))
        fail(key, "boolean", json());
    return flagOrFalse(object, key);
}

double requiredReal(const json& object, std::string_view key) {
    const json* v = field(object, key);
    // Absent, null and non-number all fail the same way; an integer is accepted and widened to
    // double.
    if (!v || !v->is_number())
        fail(key, "number", v ? *v : json());
    const double value = v->get<double>();
    // A non-finite value throws with a message of its own instead of being returned.
    if (!std::isfinite(value))
        throw JsonReadError("\"" + std::string(key) + "\": number out of range");
    return value;
}

const json& requiredList(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v || !v->is_array())
        fail(key, "list", v ? *v : json());
    return *v;
}

std::optional<qint64> optionalInt(const json& object, std::string_view key) {
    if (!field(object, key))
        return std::nullopt;
    // A present field is read strictly, so a present non-integer throws rather than giving none.
    return requiredInt(object, key);
}

std::optional<bool> optionalFlag(const json& object, std::string_view key) {
    if (!field(object, key))
        return std::nullopt;
    return flagOrFalse(object, key);
}

std::optional<QDateTime> optionalDateTime(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        fail(key, "date-time text", *v);
    const auto parsed = parseDateTime(v->get_ref<const std::string&>());
    // A text that is not a date, such as "soon", throws with the text shortened by describe.
    if (!parsed)
        throw JsonReadError("\"" + std::string(key) + "\": not a date: " + describe(*v));
    return parsed;
}

// Checks every element before any is read, so one bad element fails the whole list; an empty list
// passes.
void requireObjects(const json& list, const char* what) {
    for (const auto& element : list) {
        if (!element.is_object())
            throw JsonReadError(std::string(what) + ": expected objects, got " + element.type_name());
    }
}

std::string isoText(const QDateTime& at) {
    const QString pattern = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
    // A local time is written with no zone. Any other spec is converted to UTC and marked "Z"; for
    // example, 12:00 at offset +02:00 becomes "10:00:00.000Z" on the same day.
    if (at.timeSpec() == Qt::LocalTime)
        return at.toString(pattern).toStdString();
    return (at.toUTC().toString(pattern) + QLatin1Char('Z')).toStdString();
}

// An integer is accepted as a real, and unlike requiredReal there is no check that the value is
// finite.
std::optional<double> optionalReal(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        fail(key, "number", *v);
    return v->get<double>();
}

double realOrZero(const json& object, std::string_view key) {
    return optionalReal(object, key).value_or(0);
}

// Gives nullptr for absent or null and the list otherwise; only a present non-list throws.
const json* optionalList(const json& object, std::string_view key) {
    const json* v = field(object, key);
    if (v && !v->is_array())
        fail(key, "list", *v);
    return v;
}

// Reads "YYYY-MM-DD", optionally followed by "T", "t" or a space and then "HH:MM", an optional
// ":SS" and an optional fraction. After that comes nothing (local time), "Z" (UTC), or an offset
// "+HH", "+HHMM" or "+HH:MM". Any other shape gives none rather than throwing.
std::optional<QDateTime> parseDateTime(std::string_view s) {
    int year = 0, month = 0, day = 0;
    // The length check comes before s[4] and s[7] are read.
    if (!digits(s, 0, 4, &year) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, &month) || s[7] != '-' ||
        !digits(s, 8, 2, &day))
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate refuses an impossible date, such as month 13 or day 31 in a 30-day month.
    if (!date.isValid())
        return std::nullopt;
    size_t pos = 10;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ')
            return std::nullopt;
        // Once a separator follows the date, the hours and minutes are required, so a date with a
        // "T" and nothing after it gives none.
        if (!digits(s, pos + 1, 2, &hour) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digits(s, pos + 4, 2, &minute))
            return std::nullopt;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            if (!digits(s, pos + 1, 2, &second))
                return std::nullopt;
            pos += 3;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                const size_t start = pos;
                int scale = 100;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    // For example, ".5" gives 500 ms and ".123456" gives 123 ms, because the scale
                    // reaches 0 after three digits.
                    msec += (s[pos] - '0') * scale; // digits past milliseconds are dropped
                    scale /= 10;
                    ++pos;
                }
                if (pos == start)
                    return std::nullopt;
            }
        }
    }
    const QTime time(hour, minute, second, msec);
    // QTime refuses an hour of 24 or a minute of 60.
    if (!time.isValid())
        return std::nullopt;
    if (pos == s.size()) {
        QDateTime local(date, time);
        if (!local.isValid())
            return std::nullopt; // a local time skipped by a clock change
        return local;
    }
    if ((s[pos] == 'Z' || s[pos] == 'z') && pos + 1 == s.size())
        return QDateTime(date, time, Qt::UTC);
    if (s[pos] != '+' && s[pos] != '-')
        return std::nullopt;
    const int sign = s[pos] == '-' ? -1 : 1;
    int offH = 0, offM = 0;
    if (!digits(s, pos + 1, 2, &offH))
        return std::nullopt;
    pos += 3;
    if (pos < s.size()) {
        if (s[pos] == ':')
            ++pos;
        // After "+HH", the minutes must follow, with or without a colon, and end the text; for
        // example, "+05:30" gives 19800 seconds.
        if (!digits(s, pos, 2, &offM) || pos + 2 != s.size())
            return std::nullopt;
    }
    // Offsets up to 23:59 in either direction pass.
    if (offH > 23 || offM > 59)
        return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * (offH * 3600 + offM * 60));
}

nlohmann::ordered_json textOrNull(const std::optional<QString>& value) {
    return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json intOrNull(const std::optional<qint64>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// For example, 2 gives "2.0" and 0.1 gives "0.1".
QString realText(double value) {
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// Text comes back unquoted, integers as their digits, and everything else as compact JSON; a list
// or object nested past kMaxTextDepth throws.
std::string jsonText(const json& value, std::string_view key) {
    if (value.is_string())
        return value.get_ref<const std::string&>();
    if (value.is_number_integer()) {
        // A cost or a phone number, on every order: its digits, as the serialiser writes them,
        // without setting one up.
        std::array<char, 24> digits{};
        // 24 bytes hold the 20 digits of the largest uint64, or the sign and 19 digits of the
        // smallest int64.
        const auto written = value.is_number_unsigned()
                                 ? std::to_chars(digits.begin(), digits.end(), value.get<std::uint64_t>())
                                 : std::to_chars(digits.begin(), digits.end(), value.get<std::int64_t>());
        return std::string(digits.begin(), written.ptr);
    }
    if (value.is_structured() && !depthAtMost(value, kMaxTextDepth))
        throw JsonReadError("\"" + std::string(key) + "\": nested too deep");
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A short form of a value for error messages: text cut to kShownTextBytes, a list or object by its
// size alone, and any other scalar as JSON.
std::string describe(const json& value) {
    switch (value.type()) {
    case json::value_t::string:
        return prefix(value.get_ref<const std::string&>(), kShownTextBytes);
    case json::value_t::array:
        // For example, a list of three elements gives "a list of 3".
        return "a list of " + std::to_string(value.size());
    case json::value_t::object:
        return "an object of " + std::to_string(value.size()) + " members";
    case json::value_t::binary:
        return "binary data";
    case json::value_t::discarded:
        return "nothing";
    default:
        return value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

} // namespace orvane::jsonread
