/*
 * Drives LottaryCubit and PayoutCubit against scripted fake repositories, checking for each
 * operation the states the holder publishes and the repository calls it makes. The describe
 * helpers fold each published state into a short string, so a whole sequence compares as one
 * QStringList against a data row. Lottery tests start from prepare(), which loads lotteries 1 and
 * 2 and clears the call log, so a row sees only its own calls. Scripts are set on the fake before
 * the operation, and a StateRecorder attached afterwards captures only that operation's
 * publications. Gated answers let a test destroy the holder while a request is pending.
 */
#include "support/app_locales.h"
#include "support/await.h"
#include "support/fake_repo_lottary.h"
#include "support/state_recorder.h"

#include <presentation/controllers/cubit/lottary/lottary_cubit.h>
#include <presentation/controllers/cubit/payout/payout_cubit.h>
#include <presentation/resources/app_string.h>

#include <QtTest>

using namespace orvane;
using testsupport::FakeRepoLottary;
using testsupport::FakeRepoPayout;

namespace {

// Builds a lottery titled "Draw <id>". For example, id 9 gives "Draw 9", which is the text the
// fake logs as "createLottary Draw 9".
Lottary lottary(qint64 id, LotteryStatus status = LotteryStatus::scheduled) {
    Lottary l;
    l.id = id;
    l.title = QStringLiteral("Draw %1").arg(id);
    l.status = status;
    return l;
}

// A publication in short: the flags that are set, the list's ids, the error's key.
QString describe(const LottaryState& s) {
    QStringList parts;
    if (s.isLoading)
        parts << "loading";
    if (s.isSubmitting)
        parts << "submitting";
    if (s.isFoodsLoading)
        parts << "foods-loading";
    if (s.deleteSuccess)
        parts << "deleted";
    QStringList ids;
    for (const auto& l : s.lottaries)
        ids << QString::number(l.id);
    parts << "[" + ids.join(',') + "]";
    if (s.error) {
        // Error texts are translated, so they are mapped back to stable keys. Any text not in this
        // table is shown as it stands, which puts an unexpected message into the failing
        // comparison.
        const QHash<QString, QString> keys{{AppStrings::errorLottaryFetchFailed(), "fetch_failed"},
                                           {AppStrings::errorLottaryCreateFailed(), "create_failed"},
                                           {AppStrings::errorLottaryDeleteFailed(), "delete_failed"},
                                           {AppStrings::errorLottaryDeleteRunning(), "delete_running"},
                                           {AppStrings::errorLottaryFoodsFailed(), "foods_failed"}};
        parts << "error:" + keys.value(*s.error, *s.error);
    }
    return parts.join(' ');
}

QStringList described(const std::vector<LottaryState>& states) {
    QStringList out;
    for (const auto& s : states)
        out << describe(s);
    return out;
}

QString describe(const PayoutState& s) {
    // Indexes names by the enum's integer value, so it depends on PayoutStatus being declared in
    // this order, and a value past the end yields an empty name. For example, loaded with account
    // "0700111222" and no message gives "loaded '0700111222'".
    const QStringList names{"initial", "loading", "loaded", "submitting", "error"};
    return names.value(int(s.status)) + " '" + s.hesabpayAccount + "'" +
           (s.errorMessage.isEmpty() ? QString() : " " + s.errorMessage);
}

QStringList described(const std::vector<PayoutState>& states) {
    QStringList out;
    for (const auto& s : states)
        out << describe(s);
    return out;
}

} // namespace

class TestLottaryPayoutCubit : public QObject {
    Q_OBJECT
    FakeRepoLottary repo;
    // Recreated by prepare() for each lottery test; holderGoneMidRequest resets it to destroy the
    // holder while its request is pending.
    std::unique_ptr<LottaryCubit> cubit;

    // A holder with lotteries 1 (scheduled) and 2 (running) loaded.
    void prepare() {
        repo = FakeRepoLottary();
        cubit = std::make_unique<LottaryCubit>(repo);
        repo.lists.answer({lottary(1), lottary(2, LotteryStatus::running)});
        testsupport::await(cubit->loadLottaries());
        // Drops the setup load's fetch from the log, so each row's expected calls name only the
        // operation under test.
        repo.calls.clear();
    }

private slots:
    void initTestCase() { testsupport::useBundleTranslations(testsupport::kEnUs); }

    void lotterySequences_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("fail"); // which script fails: list, step, foods
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("load") << "load"
                              << "" << QStringList{"loading [1,2]", "[3]"} << QStringList{"fetchLottaries"};
        QTest::newRow("load fails") << "load"
                                    << "list" << QStringList{"loading [1,2]", "[1,2] error:fetch_failed"}
                                    << QStringList{"fetchLottaries"};
        // Create keeps submitting set through the reload it runs after a successful creation, and
        // clears it only in the last publication.
        QTest::newRow("create") << "create"
                                << ""
                                << QStringList{"submitting [1,2]", "loading submitting [1,2]",
                                               "submitting [3]", "[3]"}
                                << QStringList{"createLottary Draw 9", "fetchLottaries"};
        QTest::newRow("create fails")
            << "create"
            << "step" << QStringList{"submitting [1,2]", "[1,2] error:create_failed"}
            << QStringList{"createLottary Draw 9"};
        // The last publication clears the error the reload set.
        QTest::newRow("create, reload fails") << "create"
                                              << "list"
                                              << QStringList{"submitting [1,2]", "loading submitting [1,2]",
                                                             "submitting [1,2] error:fetch_failed", "[1,2]"}
                                              << QStringList{"createLottary Draw 9", "fetchLottaries"};
        QTest::newRow("delete") << "delete"
                                << "" << QStringList{"loading [1,2]", "deleted [2]"}
                                << QStringList{"deleteLottary 1"};
        QTest::newRow("delete fails") << "delete"
                                      << "step" << QStringList{"loading [1,2]", "[1,2] error:delete_failed"}
                                      << QStringList{"deleteLottary 1"};
        // A running lottery is refused before the repository is asked, giving one publication with
        // the error and no calls.
        QTest::newRow("delete running") << "delete running"
                                        << "" << QStringList{"[1,2] error:delete_running"} << QStringList{};
        QTest::newRow("foods") << "foods"
                               << "" << QStringList{"foods-loading [1,2]", "[1,2]"}
                               << QStringList{"fetchLottaryFoods"};
        QTest::newRow("foods fail") << "foods"
                                    << "foods"
                                    << QStringList{"foods-loading [1,2]", "[1,2] error:foods_failed"}
                                    << QStringList{"fetchLottaryFoods"};
    }
    void lotterySequences() {
        QFETCH(QString, operation);
        QFETCH(QString, fail);
        QFETCH(QStringList, published);
        QFETCH(QStringList, calls);
        prepare();
        // A 'list' failure hits both load and create's reload. Otherwise the fetch returns only
        // lottery 3, so a list ending as [3] proves a fetch happened, while the delete row's [2]
        // proves deletion edits the list locally.
        if (fail == "list")
            repo.lists.fail("down");
        else
            repo.lists.answer({lottary(3)});
        if (fail == "step")
            repo.steps.fail("refused");
        if (fail == "foods")
            repo.foods.fail("down");
        else
            repo.foods.answer({{LottaryFood{4, "Mantu", std::nullopt, {250}}}, 600});
        // Attached after scripting and after prepare(), so it holds only the operation's own
        // publications.
        testsupport::StateRecorder<LottaryState> recorder(*cubit);
        if (operation == "load")
            testsupport::await(cubit->loadLottaries());
        else if (operation == "create")
            testsupport::await(cubit->createLottary(lottary(9)));
        else if (operation == "delete")
            testsupport::await(cubit->deleteLottary(lottary(1)));
        else if (operation == "delete running")
            testsupport::await(cubit->deleteLottary(lottary(2, LotteryStatus::running)));
        else if (operation == "foods")
            testsupport::await(cubit->loadFoods());
        QCOMPARE(described(recorder.states), published);
        QCOMPARE(repo.calls, calls);
        // Only a successful foods load stores the one scripted food and price limit 600. The brief
        // does not show them, so they are checked directly.
        if (operation == "foods" && fail.isEmpty()) {
            QCOMPARE(cubit->state().foods.size(), 1);
            QCOMPARE(cubit->state().priceLimit, 600);
        }
    }

    // Runs one holder through several operations to show that each outcome is cleared by the next
    // operation's last publication. The failed delete's error is cleared by the successful delete,
    // the deleted flag by a load, and the running-delete error by a foods load.
    void deleteSuccessAndErrorsLastOnePublication() {
        prepare();
        repo.steps.fail("refused");
        testsupport::await(cubit->deleteLottary(lottary(1)));
        QCOMPARE(describe(cubit->state()), "[1,2] error:delete_failed");
        testsupport::await(cubit->deleteLottary(lottary(1)));
        QCOMPARE(describe(cubit->state()), "deleted [2]");
        // The next load sets the flag back and clears nothing it did not name.
        repo.lists.answer({lottary(2, LotteryStatus::running)});
        testsupport::await(cubit->loadLottaries());
        QCOMPARE(describe(cubit->state()), "[2]");
        // A refused deletion of a running lottery keeps the list.
        testsupport::await(cubit->deleteLottary(lottary(2, LotteryStatus::running)));
        QCOMPARE(describe(cubit->state()), "[2] error:delete_running");
        repo.foods.answer({{}, 0});
        // An empty foods answer with price limit 0 still counts as success, and its publication
        // drops the delete_running error.
        testsupport::await(cubit->loadFoods());
        QCOMPARE(describe(cubit->state()), "[2]");
    }

    // Each operation with its holder destroyed while the repository answers: the operation stops
    // at its next step, touching nothing (the sanitizer would see a touch), and starts no other.
    void holderGoneMidRequest_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        for (const char* op : {"load", "create", "delete", "foods"}) {
            QTest::addRow("%s", op) << QString(op) << false;
            QTest::addRow("%s fails", op) << QString(op) << true;
        }
    }
    void holderGoneMidRequest() {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        prepare();
        std::shared_ptr<testsupport::Gate> gate;
        // Create and delete both wait on the steps script, while load and foods each have their
        // own.
        if (operation == "load")
            gate = fails ? repo.lists.failLater("down") : repo.lists.answerLater({lottary(3)});
        else if (operation == "foods")
            gate = fails ? repo.foods.failLater("down") : repo.foods.answerLater({{}, 5});
        else
            gate = fails ? repo.steps.failLater("refused") : repo.steps.answerLater(true);
        QCoro::Task<> task = operation == "load"     ? cubit->loadLottaries()
                             : operation == "create" ? cubit->createLottary(lottary(9))
                             : operation == "delete" ? cubit->deleteLottary(lottary(1))
                                                     : cubit->loadFoods();
        // The coroutine has run up to the gated repository answer, which isWaited confirms before
        // the holder is destroyed.
        QVERIFY(gate->isWaited());
        const QStringList before = repo.calls;
        // Destroys the holder while its task is suspended; opening the gate then resumes the task
        // with no holder left.
        cubit.reset();
        gate->open();
        // Awaiting the task shows it finishes instead of hanging once its holder is gone.
        testsupport::await(std::move(task));
        QCOMPARE(repo.calls, before); // a creation does not go on to reload
    }

    void payoutSequences_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("published");
        const QString generic = "please try again";
        // Every row starts from a holder showing +93700000555. Loading and submitting keep that
        // account until the result arrives, and a failure keeps it alongside the scripted message.
        QTest::newRow("load") << "load" << false
                              << QStringList{"loading '+93700000555'", "loaded '0700111222'"};
        QTest::newRow("load fails") << "load" << true
                                    << QStringList{"loading '+93700000555'",
                                                   "error '+93700000555' " + generic};
        // None means no account linked: the one held is cleared.
        QTest::newRow("load none") << "load none" << false
                                   << QStringList{"loading '+93700000555'", "loaded ''"};
        QTest::newRow("connect") << "connect" << false
                                 << QStringList{"submitting '+93700000555'", "loaded '0700 333 444'"};
        QTest::newRow("connect fails")
            << "connect" << true
            << QStringList{"submitting '+93700000555'", "error '+93700000555' " + generic};
        QTest::newRow("disconnect") << "disconnect" << false
                                    << QStringList{"submitting '+93700000555'", "loaded ''"};
        QTest::newRow("disconnect fails")
            << "disconnect" << true
            << QStringList{"submitting '+93700000555'", "error '+93700000555' " + generic};
    }
    void payoutSequences() {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        QFETCH(QStringList, published);
        FakeRepoPayout payout;
        PayoutCubit holder(payout);
        // A failure first, so that a start is seen to clear its message.
        payout.steps.fail("please try again");
        testsupport::await(holder.connectAccount("+93700000555"));
        // The load then succeeds with no message, which shows that starting it cleared the connect
        // failure's message.
        payout.accounts.answer(QString("+93700000555"));
        testsupport::await(holder.loadAccount());
        QCOMPARE(describe(holder.state()), "loaded '+93700000555'");
        payout.calls.clear();

        // Both scripts fail, so whichever one the operation uses fails. The rows expect this
        // failure to answer before the account queued next.
        if (fails) {
            payout.steps.fail("please try again");
            payout.accounts.fail("please try again");
        }
        payout.accounts.answer(operation == "load none" ? std::nullopt
                                                        : std::optional<QString>("0700111222"));
        testsupport::StateRecorder<PayoutState> recorder(holder);
        if (operation.startsWith("load"))
            testsupport::await(holder.loadAccount());
        else if (operation == "connect")
            testsupport::await(holder.connectAccount("0700 333 444"));
        else
            testsupport::await(holder.disconnectAccount());
        QCOMPARE(described(recorder.states), published);
        // Each operation makes exactly one repository call, and connect passes the number as
        // typed, spaces included.
        const QMap<QString, QString> calls{{"load", "fetchHesabPayAccount"},
                                           {"load none", "fetchHesabPayAccount"},
                                           {"connect", "addHesabPayAccount 0700 333 444"},
                                           {"disconnect", "removeHesabPayAccount"}};
        QCOMPARE(payout.calls, QStringList{calls[operation]});
    }

    // After a sign-out and another vendor's sign-in, the wallet the service has none of never
    // shows as linked.
    void noAccountAfterALinkedOneClearsIt() {
        FakeRepoPayout payout;
        PayoutCubit holder(payout);
        // With nothing scripted, the connection succeeds and the holder takes the typed account,
        // as the next check shows.
        testsupport::await(holder.connectAccount("+93700000555"));
        QCOMPARE(holder.state().hesabpayAccount, "+93700000555");
        payout.accounts.answer(std::nullopt);
        testsupport::await(holder.loadAccount());
        // An absent link shows as an empty account with status loaded, not as an error.
        QCOMPARE(holder.state().hesabpayAccount, QString());
        QCOMPARE(holder.state().status, PayoutStatus::loaded);
    }
};

QTEST_GUILESS_MAIN(TestLottaryPayoutCubit)
#include "test_lottary_payout_cubit.moc"
