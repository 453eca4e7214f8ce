#pragma once

#include <QString>

#include <array>

namespace orvane {

// The state of a lottery.
enum class LotteryStatus { scheduled, running, finished };

namespace LotteryStatusEx {

inline constexpr std::array kAll{LotteryStatus::scheduled, LotteryStatus::running, LotteryStatus::finished};

QString wireName(LotteryStatus status);
// Exact, case-sensitive match of a wire name; any other text throws JsonReadError
// ("Unknown Lottery Status: " and the text).
LotteryStatus fromString(const QString& text);
// The translated label ("lottery_status." and the wire name).
QString toLongString(LotteryStatus status);

} // namespace LotteryStatusEx
} // namespace orvane
