/*
 * Prints one line through Qt's info-level log, without the quotes that Qt's debug streams put
 * around strings.
 */
#include "kit/core/log/console_line.h"

#include <QDebug>

namespace kit {

void printLine(const QString& line) {
    qInfo().noquote() << line;
}

} // namespace kit
