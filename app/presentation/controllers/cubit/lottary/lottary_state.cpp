/*
 * Gives the lottery state its error-free copy and its equality. Lottery and food records are
 * compared through local helpers that check each field.
 */
#include "presentation/controllers/cubit/lottary/lottary_state.h"

#include <algorithm>

namespace orvane {

namespace {

bool sameFood(const LottaryFood& a, const LottaryFood& b) {
    return a.id == b.id && a.name == b.name && a.image == b.image && a.prices == b.prices;
}

bool sameLottary(const Lottary& a, const Lottary& b) {
    return a.id == b.id && sameFood(a.foodData, b.foodData) && a.title == b.title && a.start == b.start &&
           a.end == b.end && a.joinersLimit == b.joinersLimit && a.priceValue == b.priceValue &&
           a.joinersCount == b.joinersCount && a.status == b.status;
}

template <typename T, typename Same> bool sameLists(const QList<T>& a, const QList<T>& b, Same same) {
    // The four-iterator std::equal returns false when the lengths differ, so lists of different
    // sizes never compare equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

LottaryState LottaryState::copyWith() const {
    LottaryState copy = *this;
    copy.error.reset();
    return copy;
}

bool LottaryState::operator==(const LottaryState& o) const {
    // The error compares as optionals, so no error and an empty error differ here, unlike in the
    // food state.
    return isLoading == o.isLoading && isSubmitting == o.isSubmitting && isFoodsLoading == o.isFoodsLoading &&
           sameLists(lottaries, o.lottaries, sameLottary) && sameLists(foods, o.foods, sameFood) &&
           error == o.error && priceLimit == o.priceLimit && deleteSuccess == o.deleteSuccess;
}

} // namespace orvane
