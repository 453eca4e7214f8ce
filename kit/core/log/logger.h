#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kit {

enum class LogLevel { debug, info, warning, error };

// A leveled log: a filter that prints every event in a debug build and none in a release one
// (NDEBUG), a printer that frames each event in a box, and an output for the framed lines.
class Logger {
public:
    using Output = std::function<void(const QStringList& lines)>;

#ifdef NDEBUG
    static constexpr bool kReleaseBuild = true;
#else
    static constexpr bool kReleaseBuild = false;
#endif

    struct Options {
        bool silent = kReleaseBuild;
        int lineLength = 100;
        Output output = consoleOutput();
    };

    Logger()
        : Logger(Options{}) {}
    explicit Logger(Options options);

    void log(LogLevel level, const QString& message, const QString& error = {},
             const QString& stackTrace = {}) const;
    // Whether events are dropped: a caller then builds no text for them.
    bool silent() const {
        return options_.silent;
    }

    // The event as the printer frames it: lines exactly lineLength wide at the borders.
    static QStringList frame(LogLevel level, const QString& message, const QString& error,
                             const QString& stackTrace, int lineLength);
    // Writes the lines to the standard output at once.
    static Output consoleOutput();

private:
    Options options_;
};

} // namespace kit
