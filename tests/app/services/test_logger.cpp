/*
 * Tests check how kit::Logger::frame boxes one event into lines: a top rule, the level tag with
 * the first message line, each further message line, then the error and the stack each after a
 * dashed divider, and a bottom rule as wide as the width given. They also check that a logger in
 * silent mode passes no line of any level to its sink, and that the default silent value follows
 * kReleaseBuild. The LoggerService singleton is run at each level with stdout captured, and must
 * print framed lines in a debug build and nothing in a release build.
 */
#include "infrastructure/services/logger_service.h"
#include "support/stdout_capture.h"

#include <QtTest>

using testsupport::captureStdout;

// Built twice: as a debug build and with NDEBUG, where the same calls must print nothing.
class TestLogger : public QObject {
    Q_OBJECT
private slots:
    void framedEvent() {
        // With width 12, the top rule is "┌" plus eleven "─", 12 characters in all. The embedded
        // newline splits the message into two "│ " lines, and a "├┄" divider comes before the
        // error and again before the stack, whose two lines come out separately.
        const QStringList lines = kit::Logger::frame(kit::LogLevel::error, "Loading failed\nsecond line",
                                                     "HttpError: 500", "at a\nat b", 12);
        const QStringList expected{
            "┌───────────",     "│ ERROR  Loading failed",
            "│ second line",    "├┄┄┄┄┄┄┄┄┄┄┄",
            "│ HttpError: 500", "├┄┄┄┄┄┄┄┄┄┄┄",
            "│ at a",           "│ at b",
            "└───────────",
        };
        QCOMPARE(lines, expected);
        // With empty error and stack there is no divider, only top rule, message and bottom rule.
        // The rules fill the full width of 100, while the message line is not padded out to it.
        const QStringList plain = kit::Logger::frame(kit::LogLevel::info, "hello", {}, {}, 100);
        QCOMPARE(plain.size(), 3);
        QCOMPARE(plain.first().size(), 100);
        QCOMPARE(plain.last().size(), 100);
        QCOMPARE(plain[1], QStringLiteral("│ INFO  hello"));
    }

    void filterFollowsTheBuild_data() {
        QTest::addColumn<bool>("silent");
        QTest::newRow("debug filter") << false;
        QTest::newRow("release filter") << true;
    }
    void filterFollowsTheBuild() {
        QFETCH(bool, silent);
        QStringList seen;
        // The lambda sink appends every printed line to seen, so silent mode shows up as an empty
        // list for all four levels.
        kit::Logger logger({silent, 100, [&seen](const QStringList& lines) { seen << lines; }});
        for (auto level :
             {kit::LogLevel::debug, kit::LogLevel::info, kit::LogLevel::warning, kit::LogLevel::error})
            logger.log(level, QStringLiteral("event"));
        QCOMPARE(seen.isEmpty(), silent);
        if (!silent)
            QCOMPARE(seen.filter(QStringLiteral("event")).size(), 4);
        // A default Options follows the build: it is not silent in a debug build and silent under
        // NDEBUG.
        QCOMPARE(kit::Logger::Options{}.silent, kit::Logger::kReleaseBuild);
    }

    void serviceLevels_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("debug") << "debug" << QStringList{"│ DEBUG  the message"};
        QTest::newRow("info") << "info" << QStringList{"│ INFO  the message"};
        QTest::newRow("warning") << "warning" << QStringList{"│ WARNING  the message"};
        QTest::newRow("error") << "error" << QStringList{"│ ERROR  the message", "│ the cause", "│ #0 frame"};
    }
    void serviceLevels() {
        QFETCH(QString, level);
        QFETCH(QStringList, printed);
        auto& log = orvane::LoggerService::instance();
        // instance() must hand back the same object on every call.
        QCOMPARE(&log, &orvane::LoggerService::instance());
        const QString out = captureStdout([&] {
            const QString message = QStringLiteral("the message");
            if (level == "debug")
                log.debug(message);
            else if (level == "info")
                log.info(message);
            else if (level == "warning")
                log.warning(message);
            else
                log.error(message, QStringLiteral("the cause"), QStringLiteral("#0 frame"));
        });
        // A release build prints nothing at any level, so there are no lines to check.
        if (kit::Logger::kReleaseBuild) {
            QCOMPARE(out, QString());
            return;
        }
        const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        // Each level adds its printed lines plus the two rules, and the error adds two dividers.
        // For example, error gives 3 + 2 + 2 = 7 lines.
        QCOMPARE(lines.size(), printed.size() + 2 + (level == "error" ? 2 : 0));
        for (const QString& line : printed)
            QVERIFY2(lines.contains(line), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestLogger)
#include "test_logger.moc"
