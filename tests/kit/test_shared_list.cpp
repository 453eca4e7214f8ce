#include <kit/core/state/shared_list.h>

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

namespace {

using List = kit::SharedList<QString>;

// Every way of reading the list agrees with the plain list it should hold.
bool holds(const List& list, const QList<QString>& expected) {
    if (list.size() != expected.size() || list.isEmpty() != expected.isEmpty())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (list.at(i) != expected.at(i) || list[i] != expected[i])
            return false;
    QList<QString> walked;
    for (const QString& value : list)
        walked.append(value);
    return walked == expected && list.toList() == expected &&
           (expected.isEmpty() || (list.first() == expected.first() && list.last() == expected.last()));
}

QList<QString> numbered(int from, int count) {
    QList<QString> values;
    for (int i = from; i < from + count; ++i)
        values.append(QString::number(i));
    return values;
}

} // namespace

class TestSharedList : public QObject {
    Q_OBJECT

private slots:
    // Random prepends, appends and removals against a QList, keeping every earlier copy: each copy
    // must still hold what it held when it was taken, and lists built in another order compare
    // equal when their values are.
    void behavesAsAValueList_data() {
        QTest::addColumn<int>("initial");
        QTest::addColumn<quint32>("seed");
        for (int initial : {0, 1, 31, 32, 33, 65, 1000})
            QTest::addRow("%d listed", initial) << initial << quint32(initial + 7);
    }
    void behavesAsAValueList() {
        QFETCH(int, initial);
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        QList<QString> model = numbered(0, initial);
        List list(model);
        std::vector<std::pair<List, QList<QString>>> copies;
        int nextValue = initial;
        for (int step = 0; step < 400; ++step) {
            copies.emplace_back(list, model);
            const QString value = QString::number(nextValue++);
            switch (random.bounded(5)) {
            case 0:
            case 1:
                list.prepend(value);
                model.prepend(value);
                break;
            case 2:
                list.append(value);
                model.append(value);
                break;
            case 3: {
                // One value, wherever it is (the first chunk, a middle one, the last), or none.
                const QString gone = model.isEmpty() ? value : model.at(random.bounded(int(model.size())));
                const auto same = [&gone](const QString& v) { return v == gone; };
                QCOMPARE(list.removeIf(same), model.removeIf(same));
                break;
            }
            default: {
                // Every value ending in one digit: several chunks at once.
                const QChar digit = QChar(u'0' + random.bounded(10));
                const auto ends = [digit](const QString& v) { return v.endsWith(digit); };
                QCOMPARE(list.removeIf(ends), model.removeIf(ends));
            }
            }
            QVERIFY2(holds(list, model), qPrintable(QStringLiteral("step %1").arg(step)));
            QVERIFY(list == List(model));
            QVERIFY(!(list == List(model + QList<QString>{QStringLiteral("x")})));
        }
        for (const auto& [copy, held] : copies)
            QVERIFY(holds(copy, held));
    }

    // A value differing in one place makes lists of the same size and chunking differ.
    void comparesValuesNotJustShape() {
        const QList<QString> values = numbered(0, 100);
        const List list(values);
        QList<QString> changed = values;
        changed[70] = QStringLiteral("other");
        QVERIFY(list == List(values));
        QVERIFY(!(list == List(changed)));
        List front = list;
        front.prepend(QStringLiteral("new"));
        QVERIFY(!(front == list));
        QVERIFY(front.removeIf([](const QString& v) { return v == QLatin1String("new"); }) == 1);
        QVERIFY(front == list);
    }

    // Prepending to or removing the newest value from a copy of a long list leaves all values but
    // those of one chunk where they were, shared with the original.
    void changesShareTheUntouchedValues() {
        const List listed(numbered(0, 1000));
        List next = listed;
        next.prepend(QStringLiteral("new"));
        qsizetype shared = 0;
        for (qsizetype i = 0; i < listed.size(); ++i)
            shared += &listed.at(i) == &next.at(i + 1);
        QVERIFY2(shared >= listed.size() - List::kChunk, qPrintable(QString::number(shared)));
        List back = next;
        back.removeIf([](const QString& v) { return v == QLatin1String("new"); });
        shared = 0;
        for (qsizetype i = 0; i < listed.size(); ++i)
            shared += &next.at(i + 1) == &back.at(i);
        QVERIFY2(shared >= listed.size() - List::kChunk, qPrintable(QString::number(shared)));
        QVERIFY(back == listed);
    }

    // One value after another put in front of a long list, as new orders arrive: each copy shares
    // every value but those of the newest front chunk with the list it was made from.
    void newValuesInFrontShareTheRest() {
        List listed(numbered(0, 1000));
        for (int arrival = 0; arrival < 100; ++arrival) {
            List next = listed;
            next.prepend(QStringLiteral("new %1").arg(arrival));
            qsizetype shared = 0;
            for (qsizetype i = 0; i < listed.size(); ++i)
                shared += &listed.at(i) == &next.at(i + 1);
            QVERIFY2(shared >= listed.size() - List::kFrontChunk,
                     qPrintable(QStringLiteral("arrival %1: %2 shared").arg(arrival).arg(shared)));
            QVERIFY(next.sharedSuffix(listed) >= listed.size() - List::kFrontChunk);
            listed = next;
        }
    }

    // The shared front and back are told by identity, whole chunks only, and never overstate:
    // every value counted as shared is equal at its place.
    void sharedFrontAndBack_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qsizetype>("front"); // at least
        QTest::addColumn<qsizetype>("back");  // at least
        QTest::newRow("unchanged") << "none" << qsizetype(1000) << qsizetype(1000);
        QTest::newRow("appended") << "append" << qsizetype(1000 - List::kChunk) << qsizetype(0);
        QTest::newRow("prepended") << "prepend" << qsizetype(0) << qsizetype(1000 - List::kChunk);
        QTest::newRow("newest removed") << "remove first" << qsizetype(0) << qsizetype(1000 - List::kChunk);
        QTest::newRow("equal, built apart") << "rebuilt" << qsizetype(0) << qsizetype(0);
    }
    void sharedFrontAndBack() {
        QFETCH(QString, change);
        QFETCH(qsizetype, front);
        QFETCH(qsizetype, back);
        const List listed(numbered(0, 1000));
        List next = listed;
        if (change == QLatin1String("append"))
            next.append(QStringLiteral("new"));
        else if (change == QLatin1String("prepend"))
            next.prepend(QStringLiteral("new"));
        else if (change == QLatin1String("remove first"))
            next.removeIf([](const QString& v) { return v == QLatin1String("0"); });
        else if (change == QLatin1String("rebuilt"))
            next = List(numbered(0, 1000));
        const qsizetype prefix = next.sharedPrefix(listed);
        const qsizetype suffix = next.sharedSuffix(listed);
        QVERIFY2(prefix >= front, qPrintable(QString::number(prefix)));
        QVERIFY2(suffix >= back, qPrintable(QString::number(suffix)));
        if (change == QLatin1String("rebuilt"))
            QCOMPARE(prefix + suffix, qsizetype(0));
        QVERIFY(prefix <= std::min(next.size(), listed.size()));
        for (qsizetype i = 0; i < prefix; ++i)
            QCOMPARE(next.at(i), listed.at(i));
        for (qsizetype i = 1; i <= suffix; ++i)
            QCOMPARE(next.at(next.size() - i), listed.at(listed.size() - i));
        QCOMPARE(prefix, listed.sharedPrefix(next));
        QCOMPARE(suffix, listed.sharedSuffix(next));
    }
};

QTEST_GUILESS_MAIN(TestSharedList)
#include "test_shared_list.moc"
