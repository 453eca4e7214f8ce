/*
 * Maps vendor kinds to their wire ids and translation keys. The id is the enumerator plus one, so
 * restaurant is 1, and fromId searches values() for it.
 */
#include "domain/enums/vendor_type.h"

#include <kit/core/l10n/localization.h>

#include <stdexcept>

namespace orvane {

VendorType VendorType::fromId(qint64 id) {
    for (VendorType type : values()) {
        if (type.id() == id)
            return type;
    }
    throw std::out_of_range("no vendor type has the id " + std::to_string(id));
}

const QList<VendorType>& VendorType::values() {
    // Built once, on the first call, and shared by every later call.
    static const QList<VendorType> all{restaurant, coffeeshop, juiceshop};
    return all;
}

QString VendorType::key() const {
    switch (value_) {
    case restaurant:
        return QStringLiteral("restaurant");
    case coffeeshop:
        return QStringLiteral("coffee_shop");
    case juiceshop:
        return QStringLiteral("juice_shop");
    }
    // Reached only for a value outside the enumerators, which gets an empty key.
    return {};
}

QString VendorType::displayName() const {
    return kit::tr(key());
}

} // namespace orvane
