#pragma once

#include <QDateTime>
#include <QJsonObject>

namespace fake {

// A fixture that names the moment its data was written for ("fixture_now") is laid around now: its
// orders move by the time between the two, every other date and time in it by the days between
// them, and its sales month becomes the month up to today (today's own figure last, the month's
// total, best sellers and share scaled with it). A fixture without that moment is kept as it is.
QJsonObject laidAroundNow(const QJsonObject& fixture, const QDateTime& now);

} // namespace fake
