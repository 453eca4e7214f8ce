#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane::payoutanswers {

// The linked payout account of the account answer, apart from the request so that it can be
// tried on any input: none unless the answer is an object with a non-blank "hesabpay_account"
// (a number is kept as its digits; blanks around the account are not part of it).
std::optional<QString> readHesabPayAccount(const nlohmann::json& body);

} // namespace orvane::payoutanswers
