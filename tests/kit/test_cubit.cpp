/*
 * Tests the Cubit state holder and its widget bindings. A TestCubit exposes publish, and deliver
 * runs a list of publications through one listener for a chosen state type, recording each
 * previous and next value. The state types differ in equality: Counter compares value only, Plain
 * has none, and Loud has equality but is declared to always publish. Further tests cover a
 * publication made inside a listener, closing, destroying the holder from a listener, listeners
 * ending with their context, and conditional builder and listener bindings on a QLabel.
 */
#include "support/run_suites.h"

#include <kit/core/state/cubit.h>
#include <kit/gui/state/bindings.h>

#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Equality over value only: a state equal by value but with another note must not be stored.
struct Counter {
    // The note is ignored by equality, so a test can tell which of two equal states was kept.
    Counter(int v = 0, QString n = {})
        : value(v)
        , note(std::move(n)) {}
    int value;
    QString note;
    bool operator==(const Counter& other) const { return value == other.value; }
};

// No value equality: every publication goes out.
struct Plain {
    int value = 0;
};

// Has value equality, but is declared to publish every time.
struct Loud {
    int value = 0;
    bool operator==(const Loud&) const = default;
};

} // namespace

// The AlwaysPublish specialisation makes Loud publish every time despite its operator==.
template <> struct kit::AlwaysPublish<Loud> : std::true_type {};

namespace {

// Opens up publish, which tests call directly.
template <typename S> class TestCubit : public kit::Cubit<S> {
public:
    using kit::Cubit<S>::Cubit;
    using kit::Cubit<S>::publish;
};

using Deliveries = QList<QPair<int, int>>;

// Starts from value 0 and returns each (previous, next) pair seen, writing the held value at the
// end to finalValue.
template <typename S> Deliveries deliver(const QList<int>& published, int* finalValue) {
    TestCubit<S> cubit(S{0});
    QObject context;
    Deliveries seen;
    cubit.listen(&context, [&seen](const S& prev, const S& next) { seen.append({prev.value, next.value}); });
    for (int v : published)
        cubit.publish(S{v});
    *finalValue = cubit.state().value;
    return seen;
}

} // namespace

class TestCubitDelivery : public QObject {
    Q_OBJECT
private slots:
    void publications_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("published");
        QTest::addColumn<Deliveries>("delivered");
        QTest::addColumn<int>("finalValue");
        QTest::newRow("value equality drops repeats")
            << "equal" << QList<int>{1, 1, 2, 2, 1, 0} << Deliveries{{0, 1}, {1, 2}, {2, 1}, {1, 0}} << 0;
        QTest::newRow("initial state again is dropped") << "equal" << QList<int>{0, 0} << Deliveries{} << 0;
        // Without equality even publishing the initial 0 is delivered as 0>0.
        QTest::newRow("without equality every state goes out")
            << "plain" << QList<int>{0, 1, 1} << Deliveries{{0, 0}, {0, 1}, {1, 1}} << 1;
        QTest::newRow("declared always-publish overrides equality")
            << "loud" << QList<int>{0, 2, 2} << Deliveries{{0, 0}, {0, 2}, {2, 2}} << 2;
    }
    void publications() {
        QFETCH(QString, kind);
        QFETCH(QList<int>, published);
        QFETCH(Deliveries, delivered);
        QFETCH(int, finalValue);
        int last = -1;
        const Deliveries seen = kind == "equal"   ? deliver<Counter>(published, &last)
                                : kind == "plain" ? deliver<Plain>(published, &last)
                                                  : deliver<Loud>(published, &last);
        QCOMPARE(seen, delivered);
        QCOMPARE(last, finalValue);
    }

    void equalStateIsNotStored() {
        // Counter{1, "second"} equals the held state by value, so it neither reaches the listener
        // nor replaces the note.
        TestCubit<Counter> cubit(Counter{1, "first"});
        QObject context;
        int calls = 0;
        cubit.listen(&context, [&calls](const Counter&, const Counter&) { ++calls; });
        cubit.publish(Counter{1, "second"});
        QCOMPARE(calls, 0);
        QCOMPARE(cubit.state().note, QStringLiteral("first"));
    }

    // A publication made inside a listener waits until every listener has had the current one.
    void reentrantPublicationIsQueuedInOrder() {
        TestCubit<Counter> cubit(Counter{0});
        QObject context;
        QStringList log;
        cubit.listen(&context, [&](const Counter& prev, const Counter& next) {
            log << QStringLiteral("A %1>%2").arg(prev.value).arg(next.value);
            if (next.value == 1) {
                // Both publications are stored at once, so A then reads 3, but each is delivered
                // only after B has seen 0>1.
                cubit.publish(Counter{2});
                cubit.publish(Counter{3});
                // Stored at once, delivered later.
                log << QStringLiteral("A sees %1").arg(cubit.state().value);
            }
        });
        cubit.listen(&context, [&](const Counter& prev, const Counter& next) {
            log << QStringLiteral("B %1>%2").arg(prev.value).arg(next.value);
        });
        cubit.publish(Counter{1});
        const QStringList expected{"A 0>1", "A sees 3", "B 0>1", "A 1>2", "B 1>2", "A 2>3", "B 2>3"};
        QCOMPARE(log, expected);
        // The queue is empty again: a later publication is delivered at once.
        log.clear();
        cubit.publish(Counter{4});
        QCOMPARE(log, (QStringList{"A 3>4", "B 3>4"}));
    }

    void closedHolderPublishesNothing() {
        TestCubit<Counter> cubit(Counter{0});
        QObject context;
        Deliveries seen;
        cubit.listen(&context, [&](const Counter& prev, const Counter& next) {
            seen.append({prev.value, next.value});
            if (next.value == 1) {
                cubit.publish(Counter{2}); // queued, then dropped by the close
                cubit.close();
            }
        });
        cubit.publish(Counter{1});
        QVERIFY(cubit.isClosed());
        cubit.publish(Counter{5});
        QCOMPARE(seen, (Deliveries{{0, 1}}));
        // The queued 2 was stored before the close though never delivered, and the later 5 changes
        // nothing.
        QCOMPARE(cubit.state().value, 2);
    }

    void listenerMayDestroyTheHolder() {
        auto cubit = std::make_unique<TestCubit<Counter>>(Counter{0});
        QObject context;
        int calls = 0;
        cubit->listen(&context, [&](const Counter&, const Counter& next) {
            ++calls;
            if (next.value == 1) {
                cubit->publish(Counter{2});
                // Destroying the holder mid-delivery must end delivery without touching it again:
                // the queued 2 never arrives, so calls stays 1.
                cubit.reset();
                QCOMPARE(next.value, 1); // still readable after the holder went
            }
        });
        cubit->publish(Counter{1});
        QVERIFY(!cubit);
        QCOMPARE(calls, 1);
    }

    void listenerEndsWithItsContext() {
        TestCubit<Counter> cubit(Counter{0});
        auto context = std::make_unique<QObject>();
        int calls = 0;
        cubit.listen(context.get(), [&](const Counter&, const Counter&) { ++calls; });
        cubit.publish(Counter{1});
        // Destroying the context removes the listener.
        context.reset();
        cubit.publish(Counter{2});
        QCOMPARE(calls, 1);
    }
};

class TestCubitBindings : public QObject {
    Q_OBJECT
private slots:
    void builderAndListenerFollowTheirConditions() {
        TestCubit<Counter> cubit(Counter{0, "zero"});
        auto label = std::make_unique<QLabel>();
        QList<int> builds, heard;
        kit::bindBuilder(
            cubit, label.get(),
            [&](const Counter& s) {
                builds << s.value;
                label->setText(s.note);
            },
            [](const Counter& prev, const Counter& next) { return next.value % 2 == 0 || prev.value > 5; });
        kit::bindListener(
            cubit, label.get(), [&](const Counter& s) { heard << s.value; },
            [](const Counter& prev, const Counter& next) { return next.value > prev.value; });
        label->show();
        QCOMPARE(label->text(), QStringLiteral("zero")); // built at once, listener not called
        QVERIFY(heard.isEmpty());

        // Two publications back to back: both reach the bindings.
        cubit.publish(Counter{1, "one"});
        cubit.publish(Counter{2, "two"});
        cubit.publish(Counter{7, "seven"});
        cubit.publish(Counter{3, "three"});
        cubit.publish(Counter{1, "one"});
        // Builder trace: 0 at binding; 0>1 odd and 0 not over 5, skipped; 2 even, built; 7 odd and
        // 2 not over 5, skipped; 7>3 has prev over 5, built; 3>1 skipped. Listener fires only on
        // rises: 1, 2, 7.
        QCOMPARE(builds, (QList<int>{0, 2, 3}));
        QCOMPARE(heard, (QList<int>{1, 2, 7}));
        QCOMPARE(label->text(), QStringLiteral("three"));

        // Destroying the label ends both bindings, so 8 reaches neither.
        label.reset();
        cubit.publish(Counter{8, "eight"});
        QCOMPARE(builds, (QList<int>{0, 2, 3}));
        QCOMPARE(heard, (QList<int>{1, 2, 7}));
    }

    void unconditionalBindingsSeeEveryPublication() {
        TestCubit<Plain> cubit(Plain{0});
        QLabel label;
        QList<int> builds, heard;
        kit::bindBuilder(cubit, &label, [&](const Plain& s) { builds << s.value; });
        kit::bindListener(cubit, &label, [&](const Plain& s) { heard << s.value; });
        // Plain has no equality, so publishing 0 again still reaches both: the builder shows 0 at
        // binding, 0 and 4, the listener only 0 and 4.
        cubit.publish(Plain{0});
        cubit.publish(Plain{4});
        QCOMPARE(builds, (QList<int>{0, 0, 4}));
        QCOMPARE(heard, (QList<int>{0, 4}));
    }
};

int main(int argc, char** argv) {
    // A QApplication is needed because the bindings tests create QLabel widgets.
    return testsupport::runSuites<QApplication, TestCubitDelivery, TestCubitBindings>(argc, argv);
}

#include "test_cubit.moc"
