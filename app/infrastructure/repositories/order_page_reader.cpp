#include "infrastructure/repositories/order_page_reader.h"

#include <kit/core/http/body_decoding.h>

#include <array>
#include <string>
#include <vector>

namespace orvane {

namespace {

using json = nlohmann::json;

// The keys read, per record; any other key's value is passed over.
constexpr std::array<std::string_view, 4> kPageKeys{"count", "next", "previous", "results"};
constexpr std::array<std::string_view, 12> kOrderKeys{
    "id",     "customer_name", "payment_type", "user_phone", "total_items", "total_price", "delivery_cost",
    "status", "paid",          "created_at",   "user",       "destination"};
constexpr int kItemsKey = int(kOrderKeys.size()); // "items", kept apart: its value is a list
constexpr int kDestinationKey = int(kOrderKeys.size()) - 1;
constexpr std::array<std::string_view, 5> kItemKeys{"image", "food_name", "quantity", "price", "subtotal"};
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
    using binary_t = json::binary_t;

    bool null() { return scalar(json(nullptr)); }
    bool boolean(bool v) { return scalar(json(v)); }
    bool number_integer(number_integer_t v) { return scalar(json(v)); }
    bool number_unsigned(number_unsigned_t v) { return scalar(json(v)); }
    bool number_float(number_float_t v, const string_t&) { return scalar(json(v)); }
    bool string(string_t& v) { return scalar(json(std::move(v))); }
    bool binary(binary_t&) { return false; }

    bool key(string_t& k) {
        switch (top()) {
        case Level::page:
            key_ = keyIndex(kPageKeys, k);
            break;
        case Level::order:
            key_ = k == "items" ? kItemsKey : keyIndex(kOrderKeys, k);
            break;
        case Level::item:
            key_ = keyIndex(kItemKeys, k);
            break;
        default:
            break;
        }
        return true;
    }

    bool start_object(std::size_t) {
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
    bool start_array(std::size_t) {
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
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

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

} // namespace

std::optional<PaginatedResponse<Order>> readPlainOrderPage(std::string_view text) {
    PageHandler handler;
    if (!json::sax_parse(text.data(), text.data() + text.size(), &handler))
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
