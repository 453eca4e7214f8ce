#include "kit/gui/widgets/digits_validator.h"

#include "kit/core/support/digits.h"

#include <algorithm>

namespace kit {

DigitsValidator::DigitsValidator(int maxLength, QObject* parent)
    : QValidator(parent)
    , maxLength_(maxLength) {}

QValidator::State DigitsValidator::validate(QString& input, int&) const {
    // The line edit takes the rewritten text when the answer is not Invalid; the length is unchanged,
    // so the cursor stays where it was.
    input = asciiDigits(input);
    const bool digits =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits && input.size() <= maxLength_ ? Acceptable : Invalid;
}

} // namespace kit
