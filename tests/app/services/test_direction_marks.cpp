// No directional isolate (U+2066..U+2069) anywhere in the app, the kit or the translation files:
// Qt 6.4 lays a right-to-left paragraph that holds one out left to right, which reversed the masked
// phone number of the code screen. leftToRightRun() (an embedding) is the way to keep a run in order.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The isolates written as characters, or spelled in C++ and JSON sources.
const QRegularExpression kIsolate(QStringLiteral("[\\x{2066}-\\x{2069}]|\\\\u206[6-9]|\\\\x\\{?206[6-9]|"
                                                 "0x206[6-9]|\\\\U0000206[6-9]"),
                                  QRegularExpression::CaseInsensitiveOption);

// "path:line" of every line under folder that holds an isolate.
QStringList isolatesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.json")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found.append(path + QStringLiteral(": unreadable"));
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (kIsolate.match(lines[i]).hasMatch())
                found.append(QStringLiteral("%1:%2").arg(path).arg(i + 1));
        }
    }
    return found;
}

} // namespace

class TestDirectionMarks : public QObject {
    Q_OBJECT

private slots:
    // The scanner itself: each spelling is found, an embedding is not.
    void scannerFindsEverySpelling_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("character") << QString(QChar(0x2066) + QStringLiteral("+93") + QChar(0x2069)).toUtf8()
                                   << true;
        QTest::newRow("string escape") << QByteArray("QStringLiteral(\"\\u2068x\\u2069\")") << true;
        QTest::newRow("code point") << QByteArray("QChar(0x2067)") << true;
        QTest::newRow("json escape") << QByteArray("{\"a\": \"\\u2066{}\\u2069\"}") << true;
        QTest::newRow("embedding") << QString(QChar(0x202A) + QStringLiteral("+93") + QChar(0x202C)).toUtf8()
                                   << false;
        QTest::newRow("embedding escape") << QByteArray("QChar(0x202A)") << false;
    }
    void scannerFindsEverySpelling() {
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("probe.cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(!isolatesUnder(dir.path()).isEmpty(), found);
    }

    void noIsolateInTheTree_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("app") << "app";
        QTest::newRow("kit") << "kit";
        QTest::newRow("translations") << "assets/localization";
    }
    void noIsolateInTheTree() {
        QFETCH(QString, folder);
        const QString root = qEnvironmentVariable("ORVANE_SOURCE_DIR");
        QVERIFY2(!root.isEmpty(), "ORVANE_SOURCE_DIR is not set");
        const QString path = root + QLatin1Char('/') + folder;
        QVERIFY2(QDir(path).exists(), qPrintable(path));
        const QStringList found = isolatesUnder(path);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestDirectionMarks)
#include "test_direction_marks.moc"
