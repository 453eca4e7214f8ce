#include "infrastructure/repositories/order_page_reader.h"

#include <kit/core/http/body_decoding.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

namespace {

using json = nlohmann::json;

// The keys read, per record; any other key's value is passed over.
constexpr std::array<std::string_view, 4> kPageKeys{"count", "next", "previous", "results"};
constexpr const auto& kOrderKeys = Order::kReadKeys;
constexpr int kItemsKey = int(kOrderKeys.size()) - 1; // the two lists come last
constexpr int kDestinationKey = int(kOrderKeys.size()) - 2;
static_assert(kOrderKeys[kItemsKey] == "items" && kOrderKeys[kDestinationKey] == "destination");
constexpr const auto& kItemKeys = OrderItem::kReadKeys;
constexpr int kOtherKey = -1;
constexpr int kResultsKey = 3;

template <size_t N> int keyIndex(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (size_t i = 0; i < N; ++i) {
        if (keys[i] == key)
            return int(i);
    }
    return kOtherKey;
}

// The scalar values of one object by key, the last of a repeated key winning as in a parsed
// object; a null stays null, which the field readers take as absent.
template <size_t N> struct Slots {
    std::array<json, N> values;
    void clear() {
        for (json& v : values)
            v = nullptr;
    }
    template <typename Keys> auto lookup(const Keys& keys) const {
        return [this, &keys](std::string_view key) -> const json* {
            const int i = keyIndex(keys, key);
            return i == kOtherKey || values[size_t(i)].is_null() ? nullptr : &values[size_t(i)];
        };
    }
};

// Follows the parser's events; stops (returns false) at the first thing the quick road does not
// take, and the page is then read the long way.
class PageHandler {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;

    bool null() { return scalar(json(nullptr)); }
    bool boolean(bool v) { return scalar(json(v)); }
    bool number_integer(number_integer_t v) { return scalar(json(v)); }
    bool number_unsigned(number_unsigned_t v) { return scalar(json(v)); }
    bool number_float(number_float_t v) { return scalar(json(v)); }
    bool string(string_t& v) { return scalar(json(std::move(v))); }

    bool key(string_t& k) {
        switch (top()) {
        case Level::page:
            key_ = keyIndex(kPageKeys, k);
            break;
        case Level::order:
            key_ = keyIndex(kOrderKeys, k);
            break;
        case Level::item:
            key_ = keyIndex(kItemKeys, k);
            break;
        default:
            break;
        }
        return true;
    }

    bool start_object() {
        if (levels_.empty()) {
            levels_.push_back(Level::page);
            return true;
        }
        switch (top()) {
        case Level::results:
            order_.clear();
            destination_.clear();
            items_.clear();
            levels_.push_back(Level::order);
            return true;
        case Level::items:
            item_.clear();
            levels_.push_back(Level::item);
            return true;
        default:
            return nested();
        }
    }
    bool end_object() {
        const Level level = top();
        levels_.pop_back();
        try {
            if (level == Level::order)
                results_.append(order());
            else if (level == Level::item)
                items_.append(OrderItem::fromFields(item_.lookup(kItemKeys)));
        } catch (const JsonReadError&) {
            return false; // the long road skips it with its line
        }
        return true;
    }
    bool start_array() {
        if (levels_.empty())
            return false;
        switch (top()) {
        case Level::page:
            if (key_ != kResultsKey || resultsSeen_)
                return nested();
            resultsSeen_ = true;
            levels_.push_back(Level::results);
            return true;
        case Level::order:
            if (key_ == kDestinationKey) {
                destination_.clear(); // a repeated key: the last list wins
                levels_.push_back(Level::destination);
                return true;
            }
            if (key_ == kItemsKey) {
                items_.clear();
                levels_.push_back(Level::items);
                return true;
            }
            return nested();
        default:
            return nested();
        }
    }
    bool end_array() {
        levels_.pop_back();
        return true;
    }

    // The page once the parser went through the whole text.
    std::optional<PaginatedResponse<Order>> page() {
        if (!resultsSeen_)
            return std::nullopt;
        // The page's own fields through the page reader itself, on a page with no results.
        json head = json::object();
        for (size_t i = 0; i < size_t(kResultsKey); ++i) {
            if (!page_.values[i].is_null())
                head[std::string(kPageKeys[i])] = page_.values[i];
        }
        head["results"] = json::array();
        try {
            auto page = PaginatedResponse<Order>::fromJson(head, &Order::fromJson);
            page.results = std::move(results_);
            return page;
        } catch (const JsonReadError&) {
            return std::nullopt;
        }
    }

private:
    enum class Level { page, results, order, destination, items, item, other };

    Level top() const { return levels_.back(); }

    // A list or object inside a value passed over, or a list's element the readers skip, is
    // passed over whole; one where the readers want a scalar, or an element of the results,
    // goes the long way.
    bool nested() {
        const Level level = top();
        const bool passedOver = level == Level::other || level == Level::destination ||
                                level == Level::items || (level != Level::results && key_ == kOtherKey);
        if (!passedOver)
            return false;
        levels_.push_back(Level::other);
        return true;
    }

    bool scalar(json&& v) {
        if (levels_.empty())
            return false; // a page that is no object
        switch (top()) {
        case Level::page:
            if (key_ == kResultsKey)
                return false; // "results" that is no list
            if (key_ != kOtherKey)
                page_.values[size_t(key_)] = std::move(v);
            return true;
        case Level::results:
            return false; // an element that is no order
        case Level::order:
            if (key_ == kItemsKey || key_ == kDestinationKey) {
                if (!v.is_null())
                    return false; // a list field holding something else
                if (key_ == kItemsKey)
                    items_.clear();
                else
                    destination_.clear();
                return true;
            }
            if (key_ != kOtherKey)
                order_.values[size_t(key_)] = std::move(v);
            return true;
        case Level::destination:
            if (v.is_number())
                destination_.append(v.get<double>());
            return true;
        case Level::item:
            if (key_ != kOtherKey)
                item_.values[size_t(key_)] = std::move(v);
            return true;
        default:
            return true; // an element the readers skip, or inside a value passed over
        }
    }

    Order order() {
        Order order;
        Order::readScalarFields(order, order_.lookup(kOrderKeys));
        order.destination = std::move(destination_);
        order.items = std::move(items_);
        destination_ = {};
        items_ = {};
        return order;
    }

    std::vector<Level> levels_;
    int key_ = kOtherKey;
    bool resultsSeen_ = false;
    Slots<kPageKeys.size()> page_;
    Slots<kOrderKeys.size()> order_;
    Slots<kItemKeys.size()> item_;
    QList<double> destination_;
    QList<OrderItem> items_;
    QList<Order> results_;
};

// Deeper values go the long way, whose parser keeps its own stack.
constexpr int kMaxDepth = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A JSON text to the handler's events, as the library's parser gives them, several times faster.
// It takes the plain text a service writes; whatever it does not take (a byte-order mark, an
// integer too large for 64 bits, a number too large for a real, deep nesting) or does not accept
// (text that is no JSON, a text that is no UTF-8) stops it, and the long road decides.
class PlainParser {
public:
    PlainParser(std::string_view text, PageHandler& handler)
        : p_(text.data())
        , end_(text.data() + text.size())
        , handler_(handler) {}

    bool run() {
        if (!value())
            return false;
        space();
        return p_ == end_;
    }

private:
    void space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }
    bool literal(std::string_view word) {
        if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool value() {
        space();
        if (p_ == end_)
            return false;
        switch (*p_) {
        case '{':
            return object();
        case '[':
            return array();
        case '"': {
            std::string text;
            return string(text) && handler_.string(text);
        }
        case 't':
            return literal("true") && handler_.boolean(true);
        case 'f':
            return literal("false") && handler_.boolean(false);
        case 'n':
            return literal("null") && handler_.null();
        default:
            return number();
        }
    }

    // The members of an object or the elements of a list, each read by one, up to close.
    template <typename One> bool sequence(char close, One one) {
        ++p_;
        space();
        if (p_ != end_ && *p_ == close) {
            ++p_;
            return true;
        }
        for (;;) {
            if (!one())
                return false;
            space();
            if (p_ == end_)
                return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != close)
                return false;
            ++p_;
            return true;
        }
    }

    bool object() {
        if (++depth_ > kMaxDepth || !handler_.start_object())
            return false;
        const bool read = sequence('}', [this] {
            space();
            if (p_ == end_ || *p_ != '"')
                return false;
            key_.clear();
            if (!string(key_) || !handler_.key(key_))
                return false;
            space();
            if (p_ == end_ || *p_ != ':')
                return false;
            ++p_;
            return value();
        });
        --depth_;
        return read && handler_.end_object();
    }

    bool array() {
        if (++depth_ > kMaxDepth || !handler_.start_array())
            return false;
        const bool read = sequence(']', [this] { return value(); });
        --depth_;
        return read && handler_.end_array();
    }

    // Appends the text starting at the opening quote to out.
    bool string(std::string& out) {
        ++p_;
        const char* run = p_;
        for (;;) {
            if (p_ == end_)
                return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (!escape(out))
                    return false;
                run = p_;
            } else if (c < 0x20) {
                return false; // a raw control character
            } else if (c < 0x80) {
                ++p_;
            } else if (const int n = utf8Length(); n > 0) {
                p_ += n;
            } else {
                return false;
            }
        }
    }

    // The length of the well-formed UTF-8 sequence at p_, 0 for none (overlong forms, surrogates
    // and code points past U+10FFFF included).
    int utf8Length() const {
        const auto at = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        const auto in = [](unsigned char c, unsigned char lo, unsigned char hi) {
            return c >= lo && c <= hi;
        };
        const std::ptrdiff_t left = end_ - p_;
        const unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF))
            return left >= 2 && in(at(1), 0x80, 0xBF) ? 2 : 0;
        if (in(c, 0xE0, 0xEF)) {
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            return left >= 3 && in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(c, 0xF0, 0xF4)) {
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            return left >= 4 && in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    bool hex4(char32_t* out) {
        if (end_ - p_ < 4)
            return false;
        char32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            v <<= 4;
            if (isDigit(c))
                v |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= char32_t(c - 'A' + 10);
            else
                return false;
        }
        *out = v;
        return true;
    }

    bool escape(std::string& out) {
        ++p_;
        if (p_ == end_)
            return false;
        const char c = *p_++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        char32_t code = 0;
        if (!hex4(&code) || (code >= 0xDC00 && code <= 0xDFFF))
            return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (!literal("\\u") || !hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool digits() {
        if (p_ == end_ || !isDigit(*p_))
            return false;
        while (p_ != end_ && isDigit(*p_))
            ++p_;
        return true;
    }

    // JSON's number grammar; a whole number is unsigned unless negative, as the library reads it.
    bool number() {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_)
            return false;
        if (*p_ == '0')
            ++p_;
        else if (!digits())
            return false;
        bool real = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            real = true;
            if (!digits())
                return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            real = true;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digits())
                return false;
        }
        if (real) {
            double v = 0;
            const auto [at, ec] = std::from_chars(start, p_, v);
            return ec == std::errc() && at == p_ && std::isfinite(v) && handler_.number_float(v);
        }
        if (negative) {
            std::int64_t v = 0;
            const auto [at, ec] = std::from_chars(start, p_, v);
            return ec == std::errc() && at == p_ && handler_.number_integer(v);
        }
        std::uint64_t v = 0;
        const auto [at, ec] = std::from_chars(start, p_, v);
        return ec == std::errc() && at == p_ && handler_.number_unsigned(v);
    }

    const char* p_;
    const char* end_;
    PageHandler& handler_;
    int depth_ = 0;
    std::string key_;
};

} // namespace

std::optional<PaginatedResponse<Order>> readPlainOrderPage(std::string_view text) {
    PageHandler handler;
    if (!PlainParser(text, handler).run())
        return std::nullopt;
    return handler.page();
}

PaginatedResponse<Order> readOrderPage(const QByteArray& raw, const QByteArray& contentType) {
    // The client decodes only a JSON body with no NUL byte; any other stays text, which the page
    // reader refuses with its own words.
    if (contentType.toLower().contains("json") && !raw.contains('\0')) {
        if (auto page = readPlainOrderPage(std::string_view(raw.constData(), size_t(raw.size()))))
            return std::move(*page);
    }
    return PaginatedResponse<Order>::fromJson(kit::http::decodeBody(raw, contentType), &Order::fromJson);
}

} // namespace orvane
