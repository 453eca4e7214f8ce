#pragma once

#include <QString>

namespace kit {

// One line on the console as it is, without quotes: the trace the state holders print beside
// their log events.
void printLine(const QString& line);

} // namespace kit
