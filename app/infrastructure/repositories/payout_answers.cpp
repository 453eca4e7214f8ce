/*
 * Reads the linked payout account from an account answer: none for a non-object body or an account
 * that is blank once trimmed.
 */
#include "infrastructure/repositories/payout_answers.h"

#include "domain/json_read.h"

namespace orvane::payoutanswers {

std::optional<QString> readHesabPayAccount(const nlohmann::json& body) {
    if (!body.is_object())
        return std::nullopt;
    const QString account = jsonread::anyAsText(body, "hesabpay_account").trimmed();
    if (account.isEmpty())
        return std::nullopt;
    return account;
}

} // namespace orvane::payoutanswers
