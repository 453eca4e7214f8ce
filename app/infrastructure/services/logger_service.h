#pragma once

#include <kit/core/log/logger.h>

#include <QString>

namespace orvane {

// The app's leveled log on the console; a release build prints nothing. One instance per process,
// created on first use and never released.
class LoggerService {
public:
    static LoggerService& instance();

    void debug(const QString& message) const;
    void info(const QString& message) const;
    void warning(const QString& message) const;
    void error(const QString& message, const QString& error = {}, const QString& stackTrace = {}) const;
    // False in a release build: a caller that would describe an answer for a line skips it.
    bool enabled() const { return !logger_.silent(); }

private:
    LoggerService() = default;
    kit::Logger logger_;
};

} // namespace orvane
