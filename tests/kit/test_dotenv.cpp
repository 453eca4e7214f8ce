/*
 * Checks the dotenv support at two levels. `parseDotEnv` is fed text through a data table.
 * `DotEnv::load` reads a file into a process-wide map, which is then queried with `get` and
 * `contains`. The parser rows cover CRLF endings, values holding '=', trimmed blanks, quotes,
 * comment lines, lines without '=', empty values and absent keys. `load` must throw `DotEnvError`
 * for a missing file and for one holding only blank lines.
 */
#include <kit/core/support/dotenv.h>

#include <QTemporaryDir>
#include <QtTest>

class TestDotEnv : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the raw text, the key to look up, the value expected and whether the key must
    // exist. An absent key reads as an empty string, so "empty value" and "missing key" differ
    // only in the present flag.
    void parsesLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("present");
        QTest::newRow("plain") << "API_BASE_URL=http://a"
                               << "API_BASE_URL"
                               << "http://a" << true;
        QTest::newRow("crlf") << "API_BASE_URL=http://a\r\nSOCKET_URL=ws://b\r\n"
                              << "SOCKET_URL"
                              << "ws://b" << true;
        // The key checked here is on the first line, where a '\r' left by splitting on '\n' alone
        // would stay glued to the value.
        QTest::newRow("crlf first") << "API_BASE_URL=http://a\r\nX=1"
                                    << "API_BASE_URL"
                                    << "http://a" << true;
        QTest::newRow("value with =") << "K=a=b"
                                      << "K"
                                      << "a=b" << true;
        QTest::newRow("blanks trimmed") << "  K =  v  "
                                        << "K"
                                        << "v" << true;
        QTest::newRow("quoted") << "K=\"v w\""
                                << "K"
                                << "v w" << true;
        // A line starting with '#' yields no key, even though the rest of it reads "K=v".
        QTest::newRow("comment skipped") << "# K=v\nL=1"
                                         << "K"
                                         << "" << false;
        // A line with no '=' is dropped rather than read as a key with an empty value.
        QTest::newRow("no equals skipped") << "K\nL=1"
                                           << "K"
                                           << "" << false;
        QTest::newRow("empty value") << "MAPBOX_PK="
                                     << "MAPBOX_PK"
                                     << "" << true;
        QTest::newRow("missing key") << "API_BASE_URL=x"
                                     << "SOCKET_URL"
                                     << "" << false;
    }
    void parsesLines() {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, present);
        const auto env = kit::parseDotEnv(text);
        QCOMPARE(env.contains(key), present);
        QCOMPARE(env.value(key), expected);
        // Every parsed value is checked for a trailing '\r', not only the one looked up, so no row
        // may leak a carriage return into any value.
        for (const auto& v : env)
            QVERIFY(!v.endsWith(QLatin1Char('\r')));
    }

    void loadFailsOnMissingOrEmptyFile() {
        QTemporaryDir dir;
        // The temporary directory is new, so ".env" does not exist yet and `load` must throw
        // rather than give an empty map.
        QVERIFY_THROWS_EXCEPTION(kit::DotEnvError, kit::DotEnv::load(dir.filePath(".env")));
        // A zero-byte file and one holding only a blank line and a CRLF both count as empty and
        // must throw too. The same path is rewritten with Truncate for each.
        for (const QByteArray& content : {QByteArray(), QByteArray("\n \r\n")}) {
            QFile f(dir.filePath(".env"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
            f.close();
            QVERIFY_THROWS_EXCEPTION(kit::DotEnvError, kit::DotEnv::load(f.fileName()));
        }
    }

    void loadFillsProcessMap() {
        QTemporaryDir dir;
        QFile f(dir.filePath(".env"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("API_BASE_URL=http://127.0.0.1:1\r\nMAPBOX_PK=pk\r\n");
        f.close();
        kit::DotEnv::load(f.fileName());
        QCOMPARE(kit::DotEnv::get("API_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
        QCOMPARE(kit::DotEnv::get("MAPBOX_PK"), QStringLiteral("pk"));
        // A key the file never named is absent from the map, and `get` returns a null QString for
        // it.
        QVERIFY(!kit::DotEnv::contains("SOCKET_URL"));
        QCOMPARE(kit::DotEnv::get("SOCKET_URL"), QString());
    }
};

QTEST_GUILESS_MAIN(TestDotEnv)
#include "test_dotenv.moc"
