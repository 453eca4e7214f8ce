/*
 * Converts lottery states between enum values, wire names and translated labels. wireName is the
 * one list of names, and both fromString and toLongString go through it.
 */
#include "domain/enums/lottery_status.h"

#include "domain/json_read.h"

#include <kit/core/l10n/localization.h>

namespace orvane::LotteryStatusEx {

QString wireName(LotteryStatus status) {
    switch (status) {
    case LotteryStatus::scheduled:
        return QStringLiteral("scheduled");
    case LotteryStatus::running:
        return QStringLiteral("running");
    case LotteryStatus::finished:
        return QStringLiteral("finished");
    }
    // Reached only for a value outside the three enumerators, which gives empty text.
    return {};
}

LotteryStatus fromString(const QString& text) {
    // Tries each value of kAll in turn, so a new value is matched only once it is in both kAll and
    // wireName.
    for (LotteryStatus status : kAll) {
        if (wireName(status) == text)
            return status;
    }
    throw JsonReadError("Unknown Lottery Status: " + text.toStdString());
}

QString toLongString(LotteryStatus status) {
    return kit::tr(QStringLiteral("lottery_status.") + wireName(status));
}

} // namespace orvane::LotteryStatusEx
