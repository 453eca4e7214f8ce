/*
 * Exercises kit::provide and kit::lookup, which attach factories to widgets and resolve a type by
 * searching from a widget towards its ancestors for the nearest provider. The instance is built on
 * first request and kept in that provider's scope. A shared events log, cleared before each test,
 * records destructor runs so the release order of views and instances can be compared. Checks
 * cover which provider wins, how often factories run, the errors for missing or self-requiring
 * types, retry after a throwing factory, and teardown order.
 */
#include <kit/gui/lookup/lookup.h>

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// A function-local static, so destructors running at any point append to the same list.
QStringList& events() {
    static QStringList log;
    return log;
}

struct Repo {
    explicit Repo(QString n)
        : name(std::move(n)) {}
    // Virtual so a FastRepo owned through a Repo pointer still runs the right destructor and logs
    // its release.
    virtual ~Repo() { events() << "repo " + name + " released"; }
    QString name;
};

struct FastRepo : Repo {
    using Repo::Repo;
};

// Holds a reference to a Repo and reads it in its destructor, so its log line is only sound while
// that Repo is still alive.
struct Holder {
    explicit Holder(Repo& r)
        : repo(r) {}
    ~Holder() { events() << "holder released, repo " + repo.name + " still there"; }
    Repo& repo;
};

// A view that uses what it found until its very end.
struct Screen : QWidget {
    using QWidget::QWidget;
    // Looks up Holder while being destroyed, which needs the provider scope on an ancestor to
    // outlive this child widget.
    ~Screen() override { events() << "screen released, holder sees " + kit::lookup<Holder>(this).repo.name; }
};

// Its factory asks for SelfNeeding again, to provoke the cycle that lookup reports.
struct SelfNeeding {};

} // namespace

class TestLookup : public QObject {
    Q_OBJECT
private slots:
    void init() { events().clear(); }

    void nearestProviderWinsAndIsMadeOnce() {
        QWidget root;
        int outerMade = 0, innerMade = 0, localMade = 0;
        // Two providers of Repo on one widget: the checks below show the later one is used and the
        // earlier factory never runs.
        kit::provide<Repo>(&root, [&](QWidget*) {
            ++outerMade;
            return std::make_unique<Repo>("outer");
        });
        kit::provide<Repo>(&root, [&](QWidget*) {
            ++innerMade;
            return std::make_unique<FastRepo>("inner");
        });
        // The factory resolves its Repo through a lookup from the widget it is given, so Holder
        // refers to the Repo found from there.
        kit::provide<Holder>(&root,
                             [](QWidget* host) { return std::make_unique<Holder>(kit::lookup<Repo>(host)); });
        auto* page = new QWidget(&root);
        auto* leaf = new QWidget(new QWidget(page));
        auto* section = new QWidget(page);
        // section's own provider shadows root's Repo for section and everything beneath it.
        kit::provide<Repo>(section, [&](QWidget*) {
            ++localMade;
            return std::make_unique<Repo>("local");
        });
        auto* deep = new QWidget(section);
        QCOMPARE(innerMade, 0); // nothing is made before it is looked up

        Repo& fromLeaf = kit::lookup<Repo>(leaf);
        QCOMPARE(fromLeaf.name, QStringLiteral("inner"));
        QCOMPARE(&kit::lookup<Repo>(&root), &fromLeaf);
        QCOMPARE(&kit::lookup<Holder>(leaf).repo, &fromLeaf); // the holder's lookup finds the same one
        QCOMPARE(kit::lookup<Repo>(deep).name, QStringLiteral("local"));
        QCOMPARE(kit::lookup<Repo>(section).name, QStringLiteral("local"));
        // Holder comes from root's scope even when asked from deep, so section's local Repo does
        // not cause a second Holder.
        QCOMPARE(&kit::lookup<Holder>(deep), &kit::lookup<Holder>(leaf));
        QCOMPARE(outerMade, 0);
        QCOMPARE(innerMade, 1);
        QCOMPARE(localMade, 1);
        // madeCount confirms one build per scope: 1 at root, the inner Repo only, and 1 at
        // section.
        QCOMPARE(kit::detail::ProviderScope::of(&root)->madeCount(typeid(Repo)), 1);
        QCOMPARE(kit::detail::ProviderScope::of(section)->madeCount(typeid(Repo)), 1);
    }

    void failures() {
        QWidget root;
        auto* child = new QWidget(&root);
        QVERIFY_THROWS_EXCEPTION(kit::LookupError, kit::lookup<Repo>(child));
        kit::provide<SelfNeeding>(&root, [](QWidget* host) {
            // Recursion through lookup is caught and reported as LookupError rather than looping.
            kit::lookup<SelfNeeding>(host);
            return std::make_unique<SelfNeeding>();
        });
        QVERIFY_THROWS_EXCEPTION(kit::LookupError, kit::lookup<SelfNeeding>(child));

        bool fail = true;
        kit::provide<Repo>(&root, [&fail](QWidget*) {
            if (fail)
                throw std::runtime_error("not yet");
            return std::make_unique<Repo>("second try");
        });
        // The factory's exception reaches the caller unchanged and nothing is cached, so the next
        // lookup runs the factory again.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, kit::lookup<Repo>(child));
        fail = false;
        QCOMPARE(kit::lookup<Repo>(child).name, QStringLiteral("second try"));
    }

    // Views go before what they use; instances go newest first.
    void releasedAfterTheViewsNewestFirst() {
        {
            auto root = std::make_unique<QWidget>();
            // Created before the providers exist, yet it is still destroyed before the instances
            // they made.
            new Screen(root.get()); // placed before the providers
            kit::provide<Repo>(root.get(), [](QWidget*) { return std::make_unique<Repo>("main"); });
            kit::provide<Holder>(
                root.get(), [](QWidget* host) { return std::make_unique<Holder>(kit::lookup<Repo>(host)); });
            new Screen(new QWidget(root.get())); // placed after them
            // Forces Holder, and through it Repo, to be built so there is something to release.
            kit::lookup<Holder>(root.get());
        }
        // Both screens first, then Holder before the Repo it refers to: the newest instance goes
        // first.
        const QStringList expected{"screen released, holder sees main", "screen released, holder sees main",
                                   "holder released, repo main still there", "repo main released"};
        QCOMPARE(events(), expected);
    }
};

QTEST_MAIN(TestLookup)
#include "test_lookup.moc"
