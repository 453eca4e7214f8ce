/*
 * Turns log events into a box of text lines and hands them to the configured output. frame builds
 * the box: a top border, the message with the level name before its first line, then an optional
 * error and stack trace each behind a dashed divider, and a bottom border. log drops the event
 * when the logger is silent or has no output.
 */
#include "kit/core/log/logger.h"

#include <cstdio>

namespace kit {

namespace {

QString levelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("DEBUG");
    case LogLevel::info:
        return QStringLiteral("INFO");
    case LogLevel::warning:
        return QStringLiteral("WARNING");
    case LogLevel::error:
        return QStringLiteral("ERROR");
    }
    // A value outside the enum gets an empty name.
    return {};
}

// Each line of the text gets the box's left edge; lead goes only before the first line, so a
// multi-line message shows the level name once.
void appendBoxed(QStringList& lines, const QString& text, const QString& lead = {}) {
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i)
        lines << QStringLiteral("│ ") + (i == 0 ? lead : QString()) + parts[i];
}

} // namespace

Logger::Logger(Options options)
    : options_(std::move(options)) {}

void Logger::log(LogLevel level, const QString& message, const QString& error,
                 const QString& stackTrace) const {
    if (options_.silent || !options_.output)
        return;
    options_.output(frame(level, message, error, stackTrace, options_.lineLength));
}

QStringList Logger::frame(LogLevel level, const QString& message, const QString& error,
                          const QString& stackTrace, int lineLength) {
    // The corner plus run fills lineLength exactly: 100 gives one corner and 99 dashes. The floor
    // of 1 still draws a border when lineLength is 1 or less.
    const int run = qMax(1, lineLength - 1);
    const QString divider = QStringLiteral("├") + QString(run, QChar(0x2504));
    QStringList lines{QStringLiteral("┌") + QString(run, QChar(0x2500))};
    appendBoxed(lines, message, levelName(level) + QStringLiteral("  "));
    if (!error.isEmpty()) {
        lines << divider;
        appendBoxed(lines, error);
    }
    if (!stackTrace.isEmpty()) {
        lines << divider;
        appendBoxed(lines, stackTrace);
    }
    lines << QStringLiteral("└") + QString(run, QChar(0x2500));
    return lines;
}

Logger::Output Logger::consoleOutput() {
    return [](const QStringList& lines) {
        // The whole box goes into one buffer with a final newline, in a single write followed by a
        // flush, so it appears at once.
        const QByteArray text = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    };
}

} // namespace kit
