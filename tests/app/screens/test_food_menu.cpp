#include "support/await.h"
#include "support/food_screens.h"
#include "support/screenshot_rows.h"
#include "support/widget_support.h"

#include <presentation/resources/app_string.h>
#include <presentation/screens/food_menu/food_card.h>
#include <presentation/screens/food_menu/screen_food_menu.h>
#include <presentation/themes/app_fonts.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orvane;
using testsupport::FoodWindow;

namespace {

Food food(qint64 id, const QString& name, QList<double> prices, bool available = true,
          std::optional<qint64> discount = std::nullopt) {
    Food f;
    f.id = id;
    f.name = name;
    f.prices = std::move(prices);
    f.isAvailable = available;
    f.discount = discount;
    return f;
}

QList<Food> menu() {
    return {food(1, QStringLiteral("Kabuli Palaw"), {450, 650}, true, 15),
            food(2, QStringLiteral("Bolani"), {120}), food(3, QStringLiteral("Mantu"), {300}, false),
            food(4, QStringLiteral("Qabili Palaw large"), {900}), food(5, QStringLiteral("Green tea"), {40})};
}

struct Menu {
    FoodWindow w;
    ScreenFoodMenu* screen = nullptr;
    explicit Menu(int width = 1280, int height = 900)
        : w(width, height) {}
    ScreenFoodMenu* open() { return screen = w.open(new ScreenFoodMenu(&w.window)); }
    QStringList names() const {
        QStringList out;
        for (FoodCard* card : w.window.findChildren<FoodCard*>())
            if (card->isVisibleTo(&w.window))
                out << card->food().name;
        return out;
    }
    void search(const QString& text) const { w.visible<QLineEdit>("foodSearchField")->setText(text); }
};

} // namespace

class TestFoodMenu : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    void initTestCase() {
        useLanguage(testsupport::kEnUs);
        useAppFonts();
    }
    void init() { useLanguage(testsupport::kEnUs); }

    void cardWidths_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("width");
        QTest::newRow("300") << 300 << 252;
        QTest::newRow("400") << 400 << 352;
        QTest::newRow("401") << 401 << 400;
        QTest::newRow("1200") << 1200 << 400;
        QTest::newRow("narrower than the margin") << 30 << 0;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -20 << 0;
    }
    void cardWidths() {
        QFETCH(int, available);
        QFETCH(int, width);
        QCOMPARE(ScreenFoodMenu::cardWidth(available), width);
        QVERIFY(ScreenFoodMenu::cardWidth(available) <= std::max(available, 0));
    }

    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty: all") << ""
                                    << QStringList{"Kabuli Palaw", "Bolani", "Mantu", "Qabili Palaw large",
                                                   "Green tea"};
        QTest::newRow("capitals") << "PALAW" << QStringList{"Kabuli Palaw", "Qabili Palaw large"};
        QTest::newRow("inner text") << "ola" << QStringList{"Bolani"};
        QTest::newRow("blank is part of it") << " tea" << QStringList{"Green tea"};
        QTest::newRow("trailing blank") << "mantu " << QStringList{};
        QTest::newRow("no match") << "pizza" << QStringList{};
    }
    void search() {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        m.search(query);
        QTRY_COMPARE(m.names(), names);
        QVERIFY(!m.w.visible<QWidget>("foodMenuEmpty")); // an empty result is not an empty menu
    }

    // A reload keeps the new foods under the same search.
    void searchAppliesToReloadedFoods() {
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        m.search("palaw");
        QTRY_COMPARE(m.names().size(), 2);
        QList<Food> more = menu();
        more << food(6, QStringLiteral("Palaw with raisins"), {500});
        m.w.repo.foods.answer(more);
        testsupport::await(m.w.cubit().loadAllFoods());
        QTRY_COMPARE(m.names(), (QStringList{"Kabuli Palaw", "Qabili Palaw large", "Palaw with raisins"}));
    }

    void gridRules() {
        Menu m;
        auto gate = m.w.repo.foods.failLater(QStringLiteral("The menu could not be loaded"));
        m.open();
        QTRY_VERIFY(m.w.visible<QWidget>("foodMenuLoading"));
        gate->open();
        QTRY_VERIFY(m.w.visible<QWidget>("foodMenuError"));
        bool message = false;
        for (auto* label : m.w.visible<QWidget>("foodMenuError")->findChildren<QLabel*>())
            message = message || label->text() == QStringLiteral("The menu could not be loaded");
        QVERIFY(message);
        m.w.repo.foods.answer({});
        QAbstractButton* retry =
            m.w.visible<QWidget>("foodMenuError")->findChildren<QAbstractButton*>().value(0);
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(m.w.visible<QWidget>("foodMenuEmpty"));
        QCOMPARE(m.w.repo.calls.filter("getAllFoods").size(), 2);

        // With foods on hand a failed reload keeps the cards and shows nothing more.
        m.w.repo.foods.answer(menu());
        testsupport::await(m.w.cubit().loadAllFoods());
        QTRY_COMPARE(m.names().size(), 5);
        QPointer<FoodCard> first;
        for (FoodCard* card : m.w.window.findChildren<FoodCard*>())
            if (card->isVisibleTo(&m.w.window))
                first = card;
        m.w.repo.foods.fail(QStringLiteral("offline"));
        testsupport::await(m.w.cubit().loadAllFoods());
        QCOMPARE(m.w.cubit().state().status, FoodStatus::error);
        QTest::qWait(0);
        QVERIFY(first);
        QCOMPARE(m.names().size(), 5);
        QVERIFY(!m.w.visible<QWidget>("foodMenuError"));
    }

    void cardShowsBadgeDiscountAndPrices() {
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        QList<FoodCard*> cards;
        for (FoodCard* card : m.w.window.findChildren<FoodCard*>())
            if (card->isVisibleTo(&m.w.window))
                cards << card;
        FoodCard* palaw = cards.at(0);
        FoodCard* mantu = cards.at(2);
        QCOMPARE(palaw->findChild<QLabel*>("foodCardDiscount")->text(),
                 QStringLiteral("15% ") + AppStrings::foodCardDiscountOff());
        QVERIFY(!cards.at(1)->findChild<QLabel*>("foodCardDiscount"));
        QCOMPARE(palaw->findChild<QLabel*>("availabilityBadge")->text(), AppStrings::foodCardAvailable());
        QCOMPARE(mantu->findChild<QLabel*>("availabilityBadge")->text(), AppStrings::foodCardUnavailable());
        QStringList prices;
        for (auto* chip : palaw->findChildren<QLabel*>("foodCardPrice"))
            prices << chip->text();
        QCOMPARE(prices.size(), 2);
        QVERIFY2(prices.first().startsWith("450"), qPrintable(prices.first()));
        QCOMPARE(palaw->width(), 400);
    }

    // A Latin food name starts where the card's reading starts: at the right in Dari, beside the
    // prices, not at the far end.
    void nameStartsWhereTheCardReads_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::newRow("en") << testsupport::kEnUs;
        QTest::newRow("fa") << testsupport::kFaAf;
    }
    void nameStartsWhereTheCardReads() {
        QFETCH(kit::AppLocale, locale);
        testsupport::useLanguage(locale);
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        QLabel* name = nullptr;
        for (FoodCard* card : m.w.window.findChildren<FoodCard*>())
            if (card->isVisibleTo(&m.w.window) && card->food().id == 2)
                name = card->findChild<QLabel*>("foodCardName");
        QVERIFY(name);
        const QList<int> ink = testsupport::inkColumns(name);
        QVERIFY(!ink.isEmpty());
        if (locale.isRightToLeft())
            QVERIFY2(ink.last() >= name->width() - 8 && ink.first() > name->width() / 2,
                     qPrintable(
                         QStringLiteral("%1..%2 of %3").arg(ink.first()).arg(ink.last()).arg(name->width())));
        else
            QVERIFY2(ink.first() <= 8 && ink.last() < name->width() / 2,
                     qPrintable(
                         QStringLiteral("%1..%2 of %3").arg(ink.first()).arg(ink.last()).arg(name->width())));
    }

    void reloadRules() {
        Menu m;
        m.w.repo.foods.fallback.value = menu();
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        const auto loads = [&m] { return m.w.repo.calls.filter("getAllFoods").size(); };
        QCOMPARE(loads(), 1);

        m.w.visible<QPushButton>("addFoodButton")->click();
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form"));
        m.w.navigator->closeTop(QVariant()); // back button
        m.w.visible<QPushButton>("addFoodButton")->click();
        m.w.navigator->closeTop(false);
        QTest::qWait(0);
        QCOMPARE(loads(), 1);

        FoodCard* mantu = nullptr;
        for (FoodCard* card : m.w.window.findChildren<FoodCard*>())
            if (card->isVisibleTo(&m.w.window) && card->food().id == 3)
                mantu = card;
        QVERIFY(mantu);
        testsupport::clickThroughWindow(mantu);
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/3"));
        m.w.navigator->closeTop(true);
        QTRY_COMPARE(loads(), 2);

        m.w.visible<QPushButton>("discountsButton")->click();
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /discounts"));
        m.w.navigator->closeTop(QVariant());
        QTRY_COMPARE(loads(), 3);
    }

    void screenshots_data() {
        testsupport::addShotRows({{"en 1280", testsupport::kEnUs, 1280, "food_menu_en"},
                                  {"fa 1280", testsupport::kFaAf, 1280, "food_menu_fa"},
                                  {"fa 500", testsupport::kFaAf, 500, "food_menu_fa_500"},
                                  {"en empty", testsupport::kEnUs, 1280, "food_menu_empty_en"}});
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(QString, name);
        useLanguage(locale);
        Menu m(width, 900);
        m.w.repo.foods.answer(name.contains("empty") ? QList<Food>() : menu());
        m.open();
        if (name.contains("empty"))
            QTRY_VERIFY(m.w.visible<QWidget>("foodMenuEmpty"));
        else
            QTRY_COMPARE(m.names().size(), 5);
        QTest::qWait(50);
        testsupport::saveScreenshot(&m.w.window, name);
    }
};

QTEST_MAIN(TestFoodMenu)
#include "test_food_menu.moc"
