/*
 * Drives EmployeeCubit against a scripted in-memory repository and checks three things: the exact
 * sequence of states it publishes, the repository calls each operation makes, and what the final
 * state holds. FakeRepo logs every call, can hold all calls until a Gate emits opened, and can
 * make them throw AppException. Most tests start from prepare, which loads two carriers and
 * searches one, so operations begin from a searched state with a selected carrier. The listener
 * installed by record then captures only the publications of the operation under test. Further
 * tests cover state equality, overlapping reloads and destroying the cubit while requests are
 * suspended.
 */
#include "support/app_locales.h"
#include "support/await.h"

#include <applications/repositories/repo_emplyee.h>
#include <domain/app_exception.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/resources/app_string.h>

#include <QCoro/QCoroSignal>
#include <QtTest>

using namespace orvane;

namespace {

// Holds the fake repository's calls until it is opened.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Every step suspended in the fake repository resumes on the next emission, so one emit
    // releases all pending calls together.
    void opened();
};

// Implements every RepoEmployee call through step, which records the call text and applies the
// current gate and failure. Calls that return data copy their answer field before suspending, so
// edits made while a call waits do not change what it returns.
class FakeRepo : public RepoEmployee {
public:
    QString failWith; // when set, every call fails with this text
    // When set, each call started afterwards suspends until the gate's next opened signal; nullptr
    // lets calls finish without waiting.
    Gate* gate = nullptr;
    // Answer for fetchAllEmployees, returned paired with status.
    QList<Employee> employees;
    EmployeeStatus status;
    QList<FreeEmployee> free;
    // Answer for searchCarrier, whatever number is asked for.
    Employee found;
    // Each call's name and arguments in call order, e.g. "toggleEmployeeOnline 31"; tests compare
    // it to an expected list.
    QStringList calls;

    QCoro::Task<QList<FreeEmployee>> fetchFreeEmployees() override {
        const auto answer = free;
        co_await step("fetchFreeEmployees");
        co_return answer;
    }
    QCoro::Task<> verifyCarrierOtp(QString phone, QString code) override {
        co_await step("verifyCarrierOtp " + phone + " " + code);
    }
    QCoro::Task<> sendOtpToCarrier(QString phone) override { co_await step("sendOtpToCarrier " + phone); }
    QCoro::Task<Employee> searchCarrier(QString phone) override {
        const auto answer = found;
        co_await step("searchCarrier " + phone);
        co_return answer;
    }
    QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> fetchAllEmployees() override {
        // Taking the snapshot here is what lets overlappingReloadShowsTheLaterList give its two
        // suspended reloads different lists.
        const auto answer = std::pair{employees, status};
        co_await step("fetchAllEmployees");
        co_return answer;
    }
    QCoro::Task<> toggleEmployeeOnline(qint64 id) override {
        co_await step("toggleEmployeeOnline " + QString::number(id));
    }
    QCoro::Task<> toggleEmployeeStatus(qint64 id) override {
        co_await step("toggleEmployeeStatus " + QString::number(id));
    }
    QCoro::Task<> deleteCarrier(qint64 id) override { co_await step("deleteCarrier " + QString::number(id)); }

private:
    // The call is logged before any waiting, so calls shows it even when the cubit is destroyed
    // before the call resumes.
    QCoro::Task<> step(QString call) {
        calls << call;
        // The failure text is read when the call starts, not after the gate opens, so a failure
        // set while the call waits does not apply to it.
        const QString failure = failWith;
        if (gate)
            co_await qCoro(gate, &Gate::opened);
        // An empty text means success; a non-empty one becomes the AppException message that the
        // cubit is expected to show as errorMessage.
        if (!failure.isEmpty())
            throw AppException(failure);
    }
};

// Names of EmployeeRequest values indexed by their integer value, so this order must match the
// enum's; an index outside the list yields an empty string from value().
const QStringList kRequestNames{"initial",  "loading", "loaded",      "error",    "searching", "searchFailed",
                                "searched", "otpSent", "otpVerified", "deleting", "deleted"};

// Builds a carrier whose phone ends with the id, e.g. id 31 gives "+937000002031"; only id, online
// state and name vary between carriers.
Employee carrier(qint64 id, const QString& name, bool online = false) {
    return Employee{id,  true, online, {34.5, 69.2}, 11, id + 10, "", "+9370000020" + QString::number(id),
                    name};
}

} // namespace

// Holds one repository for the whole test object; each test reassigns it and builds a new cubit on
// it.
class TestEmployeeCubit : public QObject {
    Q_OBJECT
    FakeRepo repo;
    std::unique_ptr<EmployeeCubit> cubit;
    QStringList seen; // the request of every publication, in order
    // The full state of every publication, in step with seen.
    QList<EmployeeState> states;

    // Clears earlier captures and subscribes; the listener receives the previous and next state
    // and keeps only the next.
    void record() {
        seen.clear();
        states.clear();
        cubit->listen(this, [this](const EmployeeState&, const EmployeeState& next) {
            seen << kRequestNames.value(int(next.request));
            states << next;
        });
    }
    // A cubit with carriers loaded and one found, then recording.
    void prepare() {
        // A fresh repository drops any gate, failure or calls left by an earlier test.
        repo = FakeRepo();
        repo.employees = {carrier(31, "Rahim", true), carrier(32, "Sayed")};
        repo.status = EmployeeStatus{1, 1};
        repo.found = carrier(34, "Farid");
        // Replacing the unique_ptr destroys the previous test's cubit only after the new one
        // exists.
        cubit = std::make_unique<EmployeeCubit>(repo);
        // Loading then searching leaves carrier 34 in selectedEmployee; the error checks in
        // publications rely on that selection surviving a failure.
        testsupport::await(cubit->loadCarriers());
        testsupport::await(cubit->searchCarrier("+93700000234"));
        QCOMPARE(cubit->state().request, EmployeeRequest::searched);
        // Calls and publications from setup are discarded so each test sees only its own
        // operation.
        repo.calls.clear();
        record();
    }

private slots:
    // Fixes the language to en-US so the AppStrings text compared in publications is known.
    void initTestCase() { testsupport::useBundleTranslations(testsupport::kEnUs); }

    // Each row names an operation, the failure text the repository gives (empty for success), the
    // expected request names in publication order, and the expected repository calls.
    void publications_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failWith");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QStringList>("calls");
        const auto row = [](const char* name, QString op, QString fail, QStringList published,
                            QStringList calls) { QTest::newRow(name) << op << fail << published << calls; };
        row("load", "loadCarriers", "", {"loading", "loaded"}, {"fetchAllEmployees"});
        row("load fails", "loadCarriers", "down", {"loading", "error"}, {"fetchAllEmployees"});
        row("free carriers", "fetchFreeEmployees", "", {"loading", "loaded"}, {"fetchFreeEmployees"});
        row("free carriers fail", "fetchFreeEmployees", "down", {"loading", "error"}, {"fetchFreeEmployees"});
        row("search", "searchCarrier", "", {"searching", "searched"}, {"searchCarrier +93700000234"});
        row("search fails", "searchCarrier", "not found", {"searching", "searchFailed"},
            {"searchCarrier +93700000234"});
        row("code", "sendOtp", "", {"loading", "otpSent"}, {"sendOtpToCarrier +93700000234"});
        // The trailing space makes publications call sendOtp with an empty number; the cubit
        // rejects it before any repository call and publishes only an error.
        row("code without number", "sendOtp ", "", {"error"}, {});
        row("code fails", "sendOtp", "down", {"loading", "error"}, {"sendOtpToCarrier +93700000234"});
        // A successful verification ends by returning to the initial state, which is checked below
        // to equal a default EmployeeState.
        row("verify", "verifyCarrier", "", {"loading", "otpVerified", "initial"},
            {"verifyCarrierOtp +93700000234 4321"});
        row("verify fails", "verifyCarrier", "wrong code", {"loading", "error"},
            {"verifyCarrierOtp +93700000234 4321"});
        // The reload's own "loading" equals the current state and is not published again.
        row("live tracking", "toggleEmployeeOnline", "", {"loading", "loaded"},
            {"toggleEmployeeOnline 31", "fetchAllEmployees"});
        row("live tracking fails", "toggleEmployeeOnline", "down", {"loading", "error"},
            {"toggleEmployeeOnline 31"});
        row("active state", "toggleEmployeeStatus", "", {"loading", "loaded"},
            {"toggleEmployeeStatus 31", "fetchAllEmployees"});
        row("active state fails", "toggleEmployeeStatus", "down", {"loading", "error"},
            {"toggleEmployeeStatus 31"});
        // Delete publishes its own two states, then the reload publishes loading again because
        // deleted differs from it.
        row("delete", "deleteCarrier", "", {"deleting", "deleted", "loading", "loaded"},
            {"deleteCarrier 31", "fetchAllEmployees"});
        row("delete fails", "deleteCarrier", "down", {"deleting", "error"}, {"deleteCarrier 31"});
        row("reset", "reset", "", {"initial"}, {});
        // Clearing the selection keeps the searched request but still publishes, because the state
        // without selectedEmployee differs.
        row("clear selection", "clearSelection", "", {"searched"}, {});
    }
    void publications() {
        QFETCH(QString, operation);
        QFETCH(QString, failWith);
        QFETCH(QStringList, published);
        QFETCH(QStringList, calls);
        prepare();
        // Snapshot used to check that failures leave the list and the selection alone.
        const EmployeeState before = cubit->state();
        // Set after prepare so setup succeeded; the failure applies to every repository call the
        // operation makes.
        repo.failWith = failWith;
        // A reload now yields three carriers (31, 32, 35), while a state untouched by a reload
        // still has two.
        repo.employees.append(carrier(35, "Hamid")); // what a reload would bring
        const QString phone = "+93700000234";
        if (operation == "loadCarriers")
            testsupport::await(cubit->loadCarriers());
        else if (operation == "fetchFreeEmployees")
            testsupport::await(cubit->fetchFreeEmployees());
        else if (operation == "searchCarrier")
            testsupport::await(cubit->searchCarrier(phone));
        else if (operation == "sendOtp")
            testsupport::await(cubit->sendOtp(phone));
        else if (operation == "sendOtp ")
            testsupport::await(cubit->sendOtp(""));
        else if (operation == "verifyCarrier")
            testsupport::await(cubit->verifyCarrier(phone, "4321"));
        else if (operation == "toggleEmployeeOnline")
            testsupport::await(cubit->toggleEmployeeOnline(31));
        else if (operation == "toggleEmployeeStatus")
            testsupport::await(cubit->toggleEmployeeStatus(31));
        else if (operation == "deleteCarrier")
            testsupport::await(cubit->deleteCarrier(31));
        else if (operation == "reset")
            cubit->reset();
        else if (operation == "clearSelection")
            cubit->clearSelection();
        // A reload after a change runs on by itself.
        QTRY_COMPARE(seen, published);
        // Exact list, so an extra call or a skipped reload fails the row.
        QCOMPARE(repo.calls, calls);

        const EmployeeState& last = states.last();
        if (seen.last() == "error" || seen.last() == "searchFailed") {
            // The empty-number row shows the localized invalid-phone text; every other error
            // carries the repository's failure text unchanged.
            QCOMPARE(last.errorMessage, operation == "sendOtp " ? AppStrings::phoneErrorInvalid() : failWith);
            QVERIFY(last.employees.size() == before.employees.size()); // the list stays as it was
            QVERIFY(last.selectedEmployee.has_value());                // so does an earlier search's carrier
        }
        if (seen.last() == "initial")
            QVERIFY(last == EmployeeState{});
        if (operation == "clearSelection") {
            QVERIFY(!last.selectedEmployee);
            QVERIFY(last.employees.size() == before.employees.size());
        }
        // fetchFreeEmployees fills a different list, so the carrier count and status are checked
        // only for the other loads. The count of 3 comes from the carrier appended above, and {1,
        // 1} comes from prepare.
        if (seen.last() == "loaded" && operation != "fetchFreeEmployees") {
            QCOMPARE(last.employees.size(), 3);
            QCOMPARE(last.employeeStatus, (EmployeeStatus{1, 1}));
        }
        // A search publishes its searching state with the error cleared, whatever came before.
        if (seen.first() == "searching")
            QVERIFY(states.first().errorMessage.isEmpty());
    }

    // States 0 and 1 are the failed search (searching, searchFailed); states 2 and 3 come from the
    // second search, whose searching state must drop the "not found" message.
    void searchingClearsAnEarlierError() {
        prepare();
        repo.failWith = "not found";
        testsupport::await(cubit->searchCarrier("+1"));
        QCOMPARE(cubit->state().errorMessage, "not found");
        repo.failWith.clear();
        testsupport::await(cubit->searchCarrier("+1"));
        QCOMPARE(states.size(), 4);
        QCOMPARE(states[2].request, EmployeeRequest::searching);
        QVERIFY(states[2].errorMessage.isEmpty());
        // sameInEveryField, not just the id, confirms the selection is the repository's carrier
        // 34.
        QVERIFY(states[3].selectedEmployee->sameInEveryField(repo.found));
    }

    // Row names and case numbers below correspond by position, so a new change must be added to
    // both at the same index.
    void equalityCoversCountsAndEveryCarrierField_data() {
        QTest::addColumn<int>("change");
        const QStringList changes{"counts",
                                  "carrier tracking",
                                  "carrier position",
                                  "carrier name",
                                  "selected tracking",
                                  "free name",
                                  "free picture",
                                  "error"};
        for (int i = 0; i < changes.size(); ++i)
            QTest::newRow(qPrintable(changes[i])) << i;
    }
    // Starts from two equal states, then alters exactly one field per row; operator== must notice
    // each change, including fields inside carriers, the selected carrier and free carriers.
    void equalityCoversCountsAndEveryCarrierField() {
        QFETCH(int, change);
        EmployeeState a;
        a.request = EmployeeRequest::loaded;
        a.employeeStatus = EmployeeStatus{1, 2};
        a.employees = {carrier(31, "Rahim")};
        a.freeEmployees = {FreeEmployee{31, "/p.jpg", "Rahim"}};
        a.selectedEmployee = carrier(34, "Farid");
        EmployeeState b = a;
        QVERIFY(a == b);
        switch (change) {
        case 0:
            b.employeeStatus.freeCarriers = 3;
            break;
        case 1:
            b.employees[0].isOnline = true;
            break;
        case 2:
            // Moves only the first coordinate, from 34.5 to 34.6.
            b.employees[0].lastLocation = {34.6, 69.2};
            break;
        case 3:
            b.employees[0].name = "Other";
            break;
        case 4:
            b.selectedEmployee->isOnline = true;
            break;
        case 5:
            b.freeEmployees[0].name = "Other";
            break;
        case 6:
            b.freeEmployees[0].profile = "";
            break;
        case 7:
            b.errorMessage = "down";
            break;
        }
        QVERIFY(!(a == b));
    }

    // Two overlapping reloads: the later one, differing only in live tracking, is still shown.
    void overlappingReloadShowsTheLaterList() {
        prepare();
        Gate gate;
        repo.gate = &gate;
        // Both loads snapshot their answers and suspend on the gate: the first sees carrier 32
        // offline with status {1, 1}, the second sees it online with {2, 0}.
        auto first = cubit->loadCarriers();
        repo.employees[1].isOnline = true;
        repo.status = EmployeeStatus{2, 0};
        auto second = cubit->loadCarriers();
        // One emission resumes both suspended calls.
        emit gate.opened();
        testsupport::await(std::move(first));
        testsupport::await(std::move(second));
        // The second load's loading equals the current state and is not published; both results
        // are, since the second differs in one carrier's tracking and in the counts.
        QCOMPARE(seen, (QStringList{"loading", "loaded", "loaded"}));
        QVERIFY(cubit->state().employees[1].isOnline);
        QCOMPARE(cubit->state().employeeStatus, (EmployeeStatus{2, 0}));
    }

    // The holder goes away while its request runs: nothing is published, nothing crashes.
    void holderGoneMidRequest() {
        prepare();
        Gate gate;
        repo.gate = &gate;
        auto load = cubit->loadCarriers();
        auto search = cubit->searchCarrier("+1");
        auto remove = cubit->deleteCarrier(31);
        cubit.reset();
        repo.failWith = "down";
        emit gate.opened();
        testsupport::await(std::move(load));
        testsupport::await(std::move(search));
        testsupport::await(std::move(remove));
        // All three calls reached the repository before the cubit was destroyed, and no reload
        // follows the delete.
        QCOMPARE(repo.calls, (QStringList{"fetchAllEmployees", "searchCarrier +1", "deleteCarrier 31"}));
    }
};

// Runs the tests under a QCoreApplication without a GUI; the moc include below is needed because
// the Q_OBJECT classes are declared in this .cpp.
QTEST_GUILESS_MAIN(TestEmployeeCubit)
#include "test_employee_cubit.moc"
