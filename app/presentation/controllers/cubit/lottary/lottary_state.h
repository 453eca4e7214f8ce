#pragma once

#include "domain/lottary/lottary.h"
#include "domain/lottary/lottary_food.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// The vendor's lotteries and what the creation form needs. No status enumeration: three flags.
struct LottaryState {
    bool isLoading = false;    // the list is loading or a lottery is being deleted
    bool isSubmitting = false; // a lottery is being created
    bool isFoodsLoading = false;
    QList<Lottary> lottaries;
    QList<LottaryFood> foods;     // foods that may be raffled
    std::optional<QString> error; // the message of the last failure
    qint64 priceLimit = 0;        // the highest price a raffled food may have
    bool deleteSuccess = false;

    // The same state without an error: every publication that does not name one clears it.
    LottaryState copyWith() const;

    // Every field; the records, which have no equality of their own, field by field.
    bool operator==(const LottaryState& other) const;
};

} // namespace orvane
