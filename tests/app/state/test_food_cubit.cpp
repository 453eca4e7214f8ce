/*
 * Drives FoodCubit against FakeRepoFood and checks three things: the status sequence it publishes,
 * the repository calls it makes and what the final state holds. Most tests start from prepare,
 * which gives a cubit with three menu foods and two discounts loaded and the call log cleared. A
 * StateRecorder attached afterwards captures only later publications, and statuses turns those
 * into a space-separated string. The fake's answer, fail, answerLater and failLater settings
 * decide each call's result. The handles returned by the later variants hold that result until
 * open is called, which lets tests interleave requests and observe intermediate states.
 */
#include "support/await.h"
#include "support/fake_repo_food.h"
#include "support/state_recorder.h"

#include <presentation/controllers/cubit/food/food_cubit.h>

#include <QtTest>

using namespace orvane;
using testsupport::FakeRepoFood;

namespace {

// Names of FoodStatus values by integer value; the order must match the enum, and an unknown value
// maps to an empty string.
const QStringList kStatusNames{"initial", "loading", "loaded", "error"};

// An available food with a single price of 100; only id and name vary.
Food food(qint64 id, const QString& name) {
    Food f;
    f.id = id;
    f.name = name;
    f.prices = {100};
    f.isAvailable = true;
    return f;
}

// A discount holding the listed foods, active unless told otherwise.
Discount discount(qint64 id, qint64 amount, QList<DiscountFood> foods, bool active = true) {
    Discount d;
    d.id = id;
    d.amount = amount;
    d.foods = std::move(foods);
    d.isActive = active;
    return d;
}

// The statuses of every publication, e.g. "loading loaded".
QString statuses(const std::vector<FoodState>& states) {
    QStringList out;
    for (const auto& s : states)
        out << kStatusNames.value(int(s.status));
    return out.join(' ');
}

} // namespace

// The repository and cubit are replaced in each prepare, so state never carries over between
// tests.
class TestFoodCubit : public QObject {
    Q_OBJECT
    FakeRepoFood repo;
    std::unique_ptr<FoodCubit> cubit;

    // A holder with a menu and two discounts loaded.
    void prepare() {
        repo = FakeRepoFood();
        // The cubit is built before answers are set; nothing is fetched until loadAllFoods and
        // getAllDiscounts run below.
        cubit = std::make_unique<FoodCubit>(repo);
        repo.foods.answer({food(101, "Kabuli Pulao"), food(102, "Mantu"), food(103, "Bolani")});
        // Discount 7 covers foods 101 and 102; discount 8 has none, which the addFoodToDiscount
        // tests later fill.
        repo.discounts.answer(
            {discount(7, 15, {{101, "Kabuli Pulao"}, {102, "Mantu"}}), discount(8, 10, {})});
        testsupport::await(cubit->loadAllFoods());
        testsupport::await(cubit->getAllDiscounts());
        // Setup calls are dropped so tests compare only their own calls.
        repo.calls.clear();
    }

    // Maps a row's operation name to a call with fixed arguments; the ids match the foods and
    // discounts loaded by prepare, and an unknown name fails the test.
    void run(const QString& operation) {
        if (operation == "loadAllFoods")
            testsupport::await(cubit->loadAllFoods());
        else if (operation == "fetchFood")
            testsupport::await(cubit->fetchFood(103));
        else if (operation == "addFood")
            testsupport::await(cubit->addFood(RequestFood{food(0, "Ashak"), std::nullopt}));
        else if (operation == "updateFood")
            testsupport::await(cubit->updateFood(RequestFood{food(101, "Pulao"), std::nullopt}));
        else if (operation == "deleteFood")
            testsupport::await(cubit->deleteFood(102));
        else if (operation == "getAllDiscounts")
            testsupport::await(cubit->getAllDiscounts());
        else if (operation == "addDiscount")
            testsupport::await(cubit->addDiscount(discount(0, 20, {})));
        else if (operation == "deleteDiscount")
            testsupport::await(cubit->deleteDiscount(7));
        else if (operation == "removeFoodFromDiscount")
            testsupport::await(cubit->removeFoodFromDiscount(101, 7));
        else if (operation == "toggleFoodDiscount")
            testsupport::await(cubit->toggleFoodDiscount(7, false));
        else if (operation == "addFoodToDiscount")
            testsupport::await(cubit->addFoodToDiscount(103, 8));
        else
            QFAIL("unknown operation");
    }

private slots:
    // Each row gives the operation, whether the repository refuses it, the expected statuses in
    // order and the expected repository calls; failing rows get " fails" appended to their name.
    void sequences_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("published");
        QTest::addColumn<QStringList>("calls");
        const auto row = [](const char* op, bool fails, const char* published, QStringList calls) {
            QTest::addRow("%s%s", op, fails ? " fails" : "")
                << QString(op) << fails << QString(published) << calls;
        };
        row("loadAllFoods", false, "loading loaded", {"getAllFoods"});
        row("loadAllFoods", true, "loading error", {"getAllFoods"});
        row("fetchFood", false, "loading loaded", {"getFoodById 103"});
        row("fetchFood", true, "loading error", {"getFoodById 103"});
        row("addFood", false, "loading loaded", {"addFood Ashak"});
        row("addFood", true, "loading error", {"addFood Ashak"});
        row("updateFood", false, "loading loaded", {"updateFood 101"});
        row("deleteFood", false, "loading loaded", {"deleteFood 102"});
        row("deleteFood", true, "loading error", {"deleteFood 102"});
        row("getAllDiscounts", false, "loading loaded", {"getAllDiscounts"});
        // Adding a discount asks for the list again; deleting, removing a food and switching do
        // not.
        row("addDiscount", false, "loading loaded", {"addDiscount 20", "getAllDiscounts"});
        row("addDiscount", true, "loading error", {"addDiscount 20"});
        row("deleteDiscount", false, "loading loaded", {"deleteDiscount 7"});
        row("deleteDiscount", true, "loading error", {"deleteDiscount 7"});
        row("removeFoodFromDiscount", false, "loading loaded", {"removeFoodFromDiscount 101 7"});
        // The false argument appears in the call log as 0.
        row("toggleFoodDiscount", false, "loading loaded", {"toggleFoodDiscount 7 0"});
        row("toggleFoodDiscount", true, "loading error", {"toggleFoodDiscount 7 0"});
        // The local change, then the service's list.
        row("addFoodToDiscount", false, "loading loaded loading loaded",
            {"addFoodToDiscount 103 8", "getAllDiscounts"});
        row("addFoodToDiscount", true, "loading error", {"addFoodToDiscount 103 8"});
    }
    void sequences() {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        QFETCH(QString, published);
        QFETCH(QStringList, calls);
        prepare();
        const FoodState before = cubit->state();
        // Each failure text ends in "refused", which the check below relies on whichever call
        // fails.
        if (fails) {
            repo.steps.fail("change refused");
            repo.foods.fail("list refused");
            repo.food.fail("food refused");
        }
        // Only rows whose calls include getAllDiscounts receive this list.
        repo.discounts.answer({discount(9, 30, {})}); // what a reload brings
        // Attached after prepare, so only the operation's publications are captured.
        testsupport::StateRecorder<FoodState> recorder(*cubit);
        run(operation);
        // QTRY_COMPARE keeps processing events, so a reload that outlives the awaited task is
        // still counted.
        QTRY_COMPARE(statuses(recorder.states), published);
        QCOMPARE(repo.calls, calls);
        const FoodState& last = recorder.states.back();
        // None of these operations touches categories, whose status stays at its initial value.
        QCOMPARE(last.categoriesStatus, FoodStatus::initial);
        // A failure leaves the loaded menu and discounts as they were.
        if (fails) {
            QVERIFY(last.errorMessage->endsWith("refused"));
            QCOMPARE(last.foods, before.foods);
            QCOMPARE(last.discounts, before.discounts);
        }
        // Food changes leave the menu as it was until it is loaded again.
        if (operation == "addFood" || operation == "updateFood" || operation == "deleteFood")
            QCOMPARE(last.foods, before.foods);
    }

    void discountChangesAreLocalOrReloaded() {
        prepare();
        // Deleting removes locally, without asking for the list.
        testsupport::await(cubit->deleteDiscount(7));
        QCOMPARE(cubit->state().discounts.size(), 1);
        QCOMPARE(cubit->state().discounts[0].id, 8);
        // Removing a food changes only that discount.
        prepare();
        testsupport::await(cubit->removeFoodFromDiscount(101, 7));
        // Food 101 is gone from discount 7, leaving 102, while discount 8 stays empty.
        QCOMPARE(cubit->state().discounts[0].foods, (QList<DiscountFood>{{102, "Mantu"}}));
        QCOMPARE(cubit->state().discounts[1].foods, QList<DiscountFood>{});
        // Switching sets the flag of that discount only.
        testsupport::await(cubit->toggleFoodDiscount(7, false));
        QVERIFY(!cubit->state().discounts[0].isActive);
        QVERIFY(cubit->state().discounts[1].isActive);
        QVERIFY(!repo.calls.contains("getAllDiscounts"));
        // Adding a discount shows the service's list.
        repo.discounts.answer({discount(7, 15, {}), discount(8, 10, {}), discount(9, 20, {})});
        testsupport::await(cubit->addDiscount(discount(0, 20, {})));
        QCOMPARE(cubit->state().discounts.size(), 3);
    }

    void addingAFoodToADiscountShowsItThenReloads() {
        prepare();
        // Holds the reload started by addFoodToDiscount, so the awaited call returns with the
        // local change published and the reload's loading pending.
        const auto reload = repo.discounts.answerLater({discount(8, 10, {{103, "Bolani (service)"}})});
        testsupport::StateRecorder<FoodState> recorder(*cubit);
        testsupport::await(cubit->addFoodToDiscount(103, 8));
        // The entry is added last with the menu's name while the reload runs.
        QCOMPARE(statuses(recorder.states), "loading loaded loading");
        // Discount 8, second in the list, gets food 103 named "Bolani" as in the loaded menu, not
        // with the service's name.
        QCOMPARE(recorder.states[1].discounts[1].foods, (QList<DiscountFood>{{103, "Bolani"}}));
        // Discount 7 is left untouched by the local step.
        QCOMPARE(recorder.states[1].discounts[0], cubit->state().discounts[0]);
        reload->open();
        QCOMPARE(statuses(recorder.states), "loading loaded loading loaded");
        // Once released, the reload replaces the whole list, including the service's name for the
        // food.
        QCOMPARE(cubit->state().discounts, (QList<Discount>{discount(8, 10, {{103, "Bolani (service)"}})}));
    }

    // Starts without a loaded menu, so food 103 has no entry to take a name from.
    void addingAFoodTheMenuLacksChangesNoDiscountLocally() {
        repo = FakeRepoFood();
        cubit = std::make_unique<FoodCubit>(repo);
        repo.discounts.answer({discount(8, 10, {})});
        testsupport::await(cubit->getAllDiscounts());
        const auto reload = repo.discounts.answerLater({discount(8, 10, {{103, "Bolani"}})});
        testsupport::StateRecorder<FoodState> recorder(*cubit);
        testsupport::await(cubit->addFoodToDiscount(103, 8));
        // The local step still publishes loaded, but discount 8 stays empty; only the reload adds
        // the food.
        QCOMPARE(recorder.states[1].discounts, (QList<Discount>{discount(8, 10, {})}));
        reload->open();
        QCOMPARE(cubit->state().discounts[0].foods, (QList<DiscountFood>{{103, "Bolani"}}));
    }

    // Categories have their own status: both publications change categoriesStatus while the main
    // status stays loaded from prepare.
    void categories() {
        prepare();
        testsupport::StateRecorder<FoodState> recorder(*cubit);
        repo.categories.answer({{1, "Rice dishes"}, {2, "Dumplings"}});
        testsupport::await(cubit->fetchCategories());
        QCOMPARE(recorder.states.size(), size_t(2));
        QCOMPARE(recorder.states[0].categoriesStatus, FoodStatus::loading);
        QCOMPARE(recorder.states[1].categoriesStatus, FoodStatus::loaded);
        QCOMPARE(cubit->state().foodCategories.size(), 2);
        QCOMPARE(cubit->state().status, FoodStatus::loaded);

        // A failure sets only the categories' status and the message.
        repo.categories.fail("no categories");
        testsupport::await(cubit->fetchCategories());
        QCOMPARE(cubit->state().categoriesStatus, FoodStatus::error);
        QCOMPARE(cubit->state().errorMessage, std::optional<QString>("no categories"));
        QCOMPARE(cubit->state().status, FoodStatus::loaded);
        // The earlier list of two categories is kept after the failure.
        QCOMPARE(cubit->state().foodCategories.size(), 2);
    }

    // A failed fetch for 104 keeps the food fetched before and only sets the error status.
    void selectedFoodStaysUntilAnotherLoads() {
        prepare();
        repo.food.answer(food(103, "Bolani"));
        testsupport::await(cubit->fetchFood(103));
        QCOMPARE(cubit->state().selectedFood->name, "Bolani");
        repo.food.fail("gone");
        testsupport::await(cubit->fetchFood(104));
        QCOMPARE(cubit->state().selectedFood->name, "Bolani");
        QCOMPARE(cubit->state().status, FoodStatus::error);
    }

    void operationsShareOneStatus() {
        prepare();
        // The food list is held by foods, and the discount switch by a failure released with
        // toggle.
        const auto foods = repo.foods.answerLater({food(101, "Kabuli Pulao")});
        const auto toggle = repo.steps.failLater("switch refused");
        testsupport::StateRecorder<FoodState> recorder(*cubit);
        auto load = cubit->loadAllFoods();
        auto flip = cubit->toggleFoodDiscount(7, false);
        // Releasing the switch first makes its error publish before the list arrives.
        toggle->open();
        foods->open();
        testsupport::await(std::move(load));
        testsupport::await(std::move(flip));
        // The second loading equals the first and is not published; the last publication wins.
        QCOMPARE(statuses(recorder.states), "loading error loaded");
        // The later loaded publication keeps the switch's message, while the list of one food
        // comes from the load.
        QCOMPARE(cubit->state().errorMessage, std::optional<QString>("switch refused"));
        QCOMPARE(cubit->state().foods.size(), 1);
    }

    // An absent message and an empty one compare equal; any text, or a selected food, makes the
    // states differ.
    void equalityCountsNoMessageAsEmpty() {
        FoodState a;
        FoodState b;
        b.errorMessage = QString();
        QVERIFY(a == b);
        b.errorMessage = "x";
        QVERIFY(!(a == b));
        b = a;
        b.selectedFood = food(1, "A");
        QVERIFY(!(a == b));
    }

    // With the list held, the cubit is destroyed before the answer arrives; the test passes if
    // awaiting the task then finishes without a crash.
    void aHolderGoneMidRequestPublishesNothing() {
        prepare();
        const auto gate = repo.foods.answerLater({food(1, "A")});
        auto load = cubit->loadAllFoods();
        cubit.reset();
        gate->open();
        testsupport::await(std::move(load));
    }
};

// Runs the tests without a GUI application; the moc include is needed for the Q_OBJECT class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestFoodCubit)
#include "test_food_cubit.moc"
