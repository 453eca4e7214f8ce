#pragma once

#include <QList>
#include <QString>

namespace orvane {

// The kind of vendor, with its wire id and translation key.
class VendorType {
public:
    enum Value { restaurant, coffeeshop, juiceshop };
    constexpr VendorType(Value value)
        : value_(value) {}

    // The first type whose id equals id; throws std::out_of_range when no type has it.
    static VendorType fromId(qint64 id);
    static const QList<VendorType>& values();

    int id() const { return int(value_) + 1; }
    QString key() const;
    // The key's translation in the current language.
    QString displayName() const;

    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace orvane
