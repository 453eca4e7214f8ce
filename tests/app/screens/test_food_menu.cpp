#include "support/await.h"
#include "support/food_screens.h"
#include "support/screenshot_rows.h"
#include "support/widget_support.h"

#include <presentation/resources/app_string.h>
#include <presentation/screens/food_menu/food_card_delegate.h>
#include <presentation/screens/food_menu/food_card_layout.h>
#include <presentation/screens/food_menu/food_grid_view.h>
#include <presentation/screens/food_menu/food_list_model.h>
#include <presentation/screens/food_menu/screen_food_menu.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <QAccessible>
#include <QApplication>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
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

// The columns of the window's picture, within rect of widget, that hold ink.
QList<int> inkColumns(QWidget* widget, const QRect& rect) {
    const QImage image = widget->grab(rect).toImage();
    QList<int> columns;
    if (image.isNull())
        return columns;
    const int background = qGray(image.pixel(0, 0));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 80) {
                columns << x;
                break;
            }
    return columns;
}

void wheel(QWidget* viewport, int notches) {
    const QPointF at(viewport->width() / 2.0, viewport->height() - 10.0);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    QCoreApplication::processEvents();
}

// The menu's model with every picture in one phase; a loaded picture is a flat red.
class PicturePhaseModel : public QIdentityProxyModel {
public:
    FoodListModel::PicturePhase phase = FoodListModel::PicturePhase::loaded;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == FoodListModel::PicturePhaseRole)
            return int(phase);
        if (role == FoodListModel::PictureRole && phase == FoodListModel::PicturePhase::loaded) {
            QImage image(64, 36, QImage::Format_RGB32);
            image.fill(QColor(0xE5, 0x39, 0x35));
            return image;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Counts the paint events one widget gets.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* widget, int* count)
        : count_(count) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++*count_;
        return false;
    }

private:
    int* count_;
};

struct Menu {
    FoodWindow w;
    ScreenFoodMenu* screen = nullptr;
    explicit Menu(int width = 1280, int height = 900)
        : w(width, height) {}
    ScreenFoodMenu* open() { return screen = w.open(new ScreenFoodMenu(&w.window)); }
    FoodGridView* view() const { return w.window.findChild<FoodGridView*>("foodCards"); }
    // The names the cards show, in their order; none while a state view stands in their place.
    QStringList names() const {
        QStringList out;
        FoodGridView* cards = view();
        if (!cards || !cards->isVisibleTo(&w.window) || cards->body())
            return out;
        for (int row = 0; row < cards->model()->rowCount(); ++row)
            out << cards->model()->index(row, 0).data(Qt::DisplayRole).toString();
        return out;
    }
    QModelIndex card(qint64 id) const {
        QAbstractItemModel* model = view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(FoodListModel::FoodIdRole).toLongLong() == id)
                return model->index(row, 0);
        return {};
    }
    FoodCardLayout layout(qint64 id) const {
        return FoodCardLayout::of(card(id), view()->currentCardWidth(), view()->layoutDirection(),
                                  getLightTheme());
    }
    // A tap on the card, where the view is drawn.
    void tap(const QModelIndex& index, QPoint inCard = QPoint(-1, -1)) const {
        const QRect rect = view()->visualRect(index);
        testsupport::clickThroughWindow(view()->viewport(),
                                        inCard == QPoint(-1, -1) ? rect.center() : rect.topLeft() + inCard);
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
        QSignalSpy resets(m.view()->model(), &QAbstractItemModel::modelReset);
        m.w.repo.foods.fail(QStringLiteral("offline"));
        testsupport::await(m.w.cubit().loadAllFoods());
        QCOMPARE(m.w.cubit().state().status, FoodStatus::error);
        QTest::qWait(0);
        QCOMPARE(resets.size(), 0); // the cards were left as they are
        QCOMPARE(m.names().size(), 5);
        QVERIFY(!m.w.visible<QWidget>("foodMenuError"));
    }

    void cardShowsBadgeDiscountAndPrices() {
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        const FoodCardLayout palaw = m.layout(1);
        QCOMPARE(palaw.discountText, QStringLiteral("15% ") + AppStrings::foodCardDiscountOff());
        QVERIFY(!palaw.discount.isEmpty());
        const FoodCardLayout bolani = m.layout(2);
        QVERIFY(bolani.discountText.isEmpty());
        QVERIFY(bolani.discount.isEmpty());
        QCOMPARE(palaw.badgeText, AppStrings::foodCardAvailable());
        QCOMPARE(m.layout(3).badgeText, AppStrings::foodCardUnavailable());
        QCOMPARE(palaw.prices.size(), 2);
        QVERIFY2(palaw.prices.first().startsWith("450"), qPrintable(palaw.prices.first()));
        QCOMPARE(palaw.chips.size(), 2);
        QCOMPARE(m.view()->visualRect(m.card(1)).width(), 400);
        // The card without a discount line is shorter by that line.
        QCOMPARE(m.view()->visualRect(m.card(2)).height(), bolani.frame.height());
        QVERIFY(bolani.frame.height() < palaw.frame.height());
        // The badge sits over the picture, 8 from its top and its right edge, in either direction.
        QCOMPARE(palaw.badge.top(), 8);
        QCOMPARE(palaw.badge.right(), 400 - 8 - 1);
        // Its text is drawn in green when available, in the error red when not.
        const auto inks = [&m](qint64 id, auto test) {
            const QRect badge = m.layout(id).badge.translated(m.view()->visualRect(m.card(id)).topLeft());
            const QImage drawn = m.view()->viewport()->grab(badge).toImage();
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (test(QColor(drawn.pixel(x, y))))
                        return true;
            return false;
        };
        QVERIFY(inks(1, [](const QColor& c) { return c.green() - c.red() > 40; }));
        QVERIFY(!inks(1, [](const QColor& c) { return c.red() - c.green() > 60; }));
        QVERIFY(inks(3, [](const QColor& c) { return c.red() - c.green() > 60; }));
    }

    // With more prices than fit a row, the chips wrap and the card grows to hold them.
    void manyPricesWrap() {
        Menu m(500, 900);
        QList<Food> foods{
            food(1, QStringLiteral("Mixed grill"), {100, 200, 300, 400, 500, 600, 700, 800, 900})};
        m.w.repo.foods.answer(foods);
        m.open();
        QTRY_COMPARE(m.names().size(), 1);
        const FoodCardLayout card = m.layout(1);
        QCOMPARE(card.chips.size(), 9);
        QVERIFY(card.chips.last().top() > card.chips.first().top());
        QVERIFY(card.chips.last().bottom() < card.frame.bottom());
        for (const QRect& chip : card.chips)
            QVERIFY(card.frame.contains(chip));
        QCOMPARE(m.view()->visualRect(m.card(1)).height(), card.frame.height());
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
        const QRect name = m.layout(2).name.translated(m.view()->visualRect(m.card(2)).topLeft());
        const QList<int> ink = inkColumns(m.view()->viewport(), name);
        QVERIFY(!ink.isEmpty());
        if (locale.isRightToLeft())
            QVERIFY2(ink.last() >= name.width() - 8 && ink.first() > name.width() / 2,
                     qPrintable(
                         QStringLiteral("%1..%2 of %3").arg(ink.first()).arg(ink.last()).arg(name.width())));
        else
            QVERIFY2(ink.first() <= 8 && ink.last() < name.width() / 2,
                     qPrintable(
                         QStringLiteral("%1..%2 of %3").arg(ink.first()).arg(ink.last()).arg(name.width())));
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

        QVERIFY(m.card(3).isValid());
        m.tap(m.card(3));
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/3"));
        m.w.navigator->closeTop(true);
        QTRY_COMPARE(loads(), 2);

        m.w.visible<QPushButton>("discountsButton")->click();
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /discounts"));
        m.w.navigator->closeTop(QVariant());
        QTRY_COMPARE(loads(), 3);
    }

    // Turning the wheel up at the top of the menu reloads it without waiting for the answer; a pull
    // while that reload runs starts none, and scrolled down the wheel only scrolls.
    void pullReloads() {
        Menu m(500, 900);
        m.w.repo.foods.fallback.value = menu();
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        const auto loads = [&m] { return m.w.repo.calls.filter("getAllFoods").size(); };
        QCOMPARE(loads(), 1);
        FoodGridView* view = m.view();
        QScrollBar* bar = view->verticalScrollBar();
        wheel(view->viewport(), 6);
        QVERIFY(bar->value() > 0);
        wheel(view->viewport(), -2);
        QVERIFY(bar->value() > 0);
        QCOMPARE(loads(), 1);

        bar->setValue(0);
        auto gate = m.w.repo.foods.answerLater(menu().mid(0, 4));
        wheel(view->viewport(), -2);
        QCOMPARE(loads(), 2);
        QCOMPARE(m.w.cubit().state().status, FoodStatus::loading);
        QCOMPARE(m.names().size(), 5); // the cards stay while it runs
        wheel(view->viewport(), -4);
        QCOMPARE(loads(), 2);
        gate->open();
        QTRY_COMPARE(m.names().size(), 4);
        wheel(view->viewport(), -2);
        QCOMPARE(loads(), 3);
    }

    // The cards are rows of one view: more foods make no more widgets.
    void noWidgetPerCard() {
        const auto widgetsFor = [](int count) {
            Menu m;
            QList<Food> foods;
            for (int i = 1; i <= count; ++i)
                foods << food(i, QStringLiteral("Food %1").arg(i), {100.0 * i, 50}, i % 2,
                              i % 3 ? std::nullopt : std::optional<qint64>(10));
            m.w.repo.foods.answer(foods);
            m.open();
            if (!QTest::qWaitFor([&] { return m.names().size() == count; }))
                return -1;
            return int(m.screen->findChildren<QWidget*>().size());
        };
        const int few = widgetsFor(5);
        QVERIFY(few > 0);
        QCOMPARE(widgetsFor(200), few);
    }

    // A long menu: the cards out of view start at a guess and are measured on later turns; every
    // card ends at its measured height, a guess that came out wrong (a name of two lines, a card
    // with more rows of prices) included, and the last card still ends the scrolled height.
    void longMenuEndsMeasured() {
        Menu m;
        QList<Food> foods;
        for (int i = 1; i <= 300; ++i) {
            QList<double> prices;
            for (int p = 0; p <= i % 9; ++p)
                prices << 100.0 * (p + 1);
            foods << food(i, QStringLiteral("Food %1").arg(i), prices, i % 2,
                          i % 3 ? std::nullopt : std::optional<qint64>(10));
        }
        foods[250].name = QStringLiteral("Two\nlines");
        foods[299].name = QStringLiteral("Last\nof all");
        m.w.repo.foods.answer(foods);
        m.open();
        QTRY_COMPARE(m.names().size(), 300);
        FoodGridView* view = m.view();
        QTRY_COMPARE(view->unmeasured(), 0);
        // The fixture makes wrong guesses: those names' lines are higher than the first card's.
        const int width = view->currentCardWidth();
        for (qint64 id : {251, 300})
            QVERIFY(FoodCardLayout::nameLineHeight(m.card(id), width, getLightTheme()) >
                    FoodCardLayout::nameLineHeight(m.card(1), width, getLightTheme()));
        for (int id = 1; id <= 300; ++id)
            QCOMPARE(view->visualRect(m.card(id)).height(), m.layout(id).frame.height());
        const QRect last = view->visualRect(m.card(300));
        QCOMPARE(view->verticalScrollBar()->maximum() + view->viewport()->height(),
                 last.bottom() + 1 + view->verticalScrollBar()->value() + 24);
    }

    // Once the foods arrive the cards are drawn once: neither measuring the cards out of view, each
    // as guessed, nor the item view's own layout after the reset, nor the bodies that stood in
    // their place going, draws them again.
    void longMenuIsDrawnOnce() {
        Menu m;
        QList<Food> foods;
        for (int i = 1; i <= 400; ++i)
            foods << food(i, QStringLiteral("Food number %1 with a longer name").arg(i), {100.0 + i, 250.5},
                          i % 3 != 0, i % 4 ? std::nullopt : std::optional<qint64>(10));
        auto gate = m.w.repo.foods.answerLater(foods);
        m.open();
        QTRY_VERIFY(m.w.visible<QWidget>("foodMenuLoading"));
        FoodGridView* view = m.view();
        QCoreApplication::processEvents();
        int paints = 0;
        PaintCounter counter(view->viewport(), &paints);
        gate->open();
        QTRY_COMPARE(m.names().size(), 400);
        QTRY_COMPARE(view->unmeasured(), 0);
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(paints, 1);
    }

    // Content a little taller than the view: scrolling all the way down shows the last card whole,
    // below the header that stays, and nothing moves afterwards (the bar hides by scrolling away,
    // not by changing the height it scrolls in).
    void lastCardScrollsFullyIntoView_data() {
        QTest::addColumn<int>("overflow");
        QTest::newRow("1 px") << 1;
        QTest::newRow("10 px") << 10;
        QTest::newRow("40 px") << 40;
        QTest::newRow("more than the search bar") << 90;
        QTest::newRow("a card and more") << 500;
    }
    void lastCardScrollsFullyIntoView() {
        QFETCH(int, overflow);
        Menu m(500, 2400);
        m.w.repo.foods.answer(menu().mid(0, 3));
        m.open();
        QTRY_COMPARE(m.names().size(), 3);
        FoodGridView* view = m.view();
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        const QModelIndex last = m.card(3);
        const int content = view->visualRect(last).bottom() + 1 + 24;
        m.w.window.resize(500, m.w.window.height() - (view->viewport()->height() - (content - overflow)));
        QTRY_COMPARE(view->viewport()->height(), content - overflow);
        QTRY_COMPARE(view->verticalScrollBar()->maximum(), overflow);
        QVERIFY(view->overlayScrollBar()->isVisible());

        wheel(view->viewport(), 40);
        QCOMPARE(view->verticalScrollBar()->value(), overflow);
        QWidget* bar = m.w.visible<QWidget>("foodSearchBar");
        const QRect barAt = bar ? bar->geometry() : QRect();
        const QRect card = view->visualRect(last);
        QTest::qWait(20);
        QCoreApplication::processEvents();
        // Nothing keeps moving.
        QCOMPARE(view->verticalScrollBar()->value(), overflow);
        QCOMPARE(view->verticalScrollBar()->maximum(), overflow);
        QCOMPARE(view->visualRect(last), card);
        if (bar)
            QCOMPARE(bar->geometry(), barAt);
        QVERIFY2(
            card.bottom() < view->viewport()->height(),
            qPrintable(
                QStringLiteral("card ends at %1 of %2").arg(card.bottom()).arg(view->viewport()->height())));
        QVERIFY2(card.top() >= view->openArea().top(),
                 qPrintable(QStringLiteral("card starts at %1 under a header ending at %2")
                                .arg(card.top())
                                .arg(view->openArea().top())));
        // And a tap at its foot opens it.
        m.tap(last, QPoint(card.width() / 2, card.height() - 4));
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/3"));
    }

    // Scrolled down, the search bar has gone; the first turn of the wheel up brings it back over the
    // cards, wherever the list is, and the header stays under it.
    void searchBarComesBackOnTheWayUp() {
        Menu m(500, 900);
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        FoodGridView* view = m.view();
        QWidget* bar = m.w.window.findChild<QWidget*>("foodSearchBar");
        QWidget* header = m.w.window.findChild<QWidget*>("foodHeader");
        QCOMPARE(bar->y(), 0);
        wheel(view->viewport(), 10);
        QVERIFY(view->verticalScrollBar()->value() > bar->height() + 200);
        QVERIFY(bar->geometry().bottom() < 0);
        QCOMPARE(header->y(), 0);
        const int scrolled = view->verticalScrollBar()->value();
        wheel(view->viewport(), -1);
        const int back = scrolled - view->verticalScrollBar()->value();
        QVERIFY(back > 0);
        QCOMPARE(bar->geometry().bottom(), std::min(bar->height(), back) - 1);
        QCOMPARE(header->y(), bar->geometry().bottom() + 1);
        QCOMPARE(view->overlayScrollBar()->y(), header->geometry().bottom() + 1);
        // The field in it takes the text.
        QVERIFY(m.w.visible<QLineEdit>("foodSearchField"));
    }

    // The keyboard walks the cards in reading order and opens the current one.
    void keyboardOpensACard_data() {
        QTest::addColumn<kit::AppLocale>("locale");
        QTest::addColumn<int>("forward");
        QTest::newRow("en") << testsupport::kEnUs << int(Qt::Key_Right);
        QTest::newRow("fa") << testsupport::kFaAf << int(Qt::Key_Left);
    }
    void keyboardOpensACard() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, forward);
        testsupport::useLanguage(locale);
        Menu m(900, 900);
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        FoodGridView* view = m.view();
        QVERIFY(testsupport::showActive(&m.w.window));
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        if (!view->currentIndex().isValid())
            view->setCurrentIndex(m.card(1));
        QCOMPARE(view->currentIndex().row(), 0);
        // Two cards to a row at this width: forward goes to the second, down then to the fourth.
        QTest::keyClick(view, Qt::Key(forward));
        QCOMPARE(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 3);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->currentIndex().row(), 4);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/5"));
        QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/3"));
    }

    // The pointer over a card tints it and shows the hand; between cards it does neither.
    void hoverTintsTheCard() {
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        FoodGridView* view = m.view();
        const QRect card = view->visualRect(m.card(2));
        const FoodCardLayout layout = m.layout(2);
        // A plain spot of the card: under the picture, beside the name's end.
        const QPoint plain = card.topLeft() + QPoint(card.width() - 20, layout.picture.bottom() + 4);
        const auto shade = [&] { return qGray(view->viewport()->grab().toImage().pixel(plain)); };
        const int before = shade();
        QTest::mouseMove(view->viewport(), plain);
        QTRY_COMPARE(view->hoveredIndex(), m.card(2));
        QCOMPARE(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY2(shade() < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(shade())));
        QTest::mouseMove(view->viewport(), QPoint(2, view->openArea().top() + 2));
        QTRY_VERIFY(!view->hoveredIndex().isValid());
        QVERIFY(view->viewport()->cursor().shape() != Qt::PointingHandCursor);
        QCOMPARE(shade(), before);
    }

    // Read by assistive technology as a list of the foods, each one pressable.
    void accessibleAsAList() {
        Menu m;
        m.w.repo.foods.answer(menu());
        m.open();
        QTRY_COMPARE(m.names().size(), 5);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(m.view());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 5);
        QAccessibleInterface* mantu = list->child(2);
        QVERIFY(mantu);
        QCOMPARE(mantu->role(), QAccessible::ListItem);
        QCOMPARE(mantu->text(QAccessible::Name), QStringLiteral("Mantu"));
        QVERIFY(mantu->text(QAccessible::Description).contains(AppStrings::foodCardUnavailable()));
        QCOMPARE(list->indexOfChild(mantu), 2);
        const QRect local = m.view()->visualRect(m.card(3));
        QCOMPARE(mantu->rect(), QRect(m.view()->viewport()->mapToGlobal(local.topLeft()), local.size()));
        QCOMPARE(list->childAt(mantu->rect().center().x(), mantu->rect().center().y()), mantu);
        QVERIFY(mantu->actionInterface());
        mantu->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m.w.navigator->calls.last(), QStringLiteral("push /food-menu/form/3"));
        // After a new search the items are the shown foods.
        m.search("palaw");
        QTRY_COMPARE(list->childCount(), 2);
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Qabili Palaw large"));
    }

    // A picture that cannot be fetched shows the broken-picture box; an unusable address the name.
    void pictureStandIns() {
        Menu m;
        QList<Food> foods = menu().mid(0, 2);
        foods[0].image = QStringLiteral("http://127.0.0.1:1/media/foods/palaw.png");
        foods[1].image = QStringLiteral("media/foods/bolani.png");
        m.w.repo.foods.answer(foods);
        m.open();
        QTRY_COMPARE(m.names().size(), 2);
        using Phase = FoodListModel::PicturePhase;
        const auto phase = [&m](qint64 id) {
            return Phase(m.card(id).data(FoodListModel::PicturePhaseRole).toInt());
        };
        QCOMPARE(phase(2), Phase::fallback);
        QTRY_COMPARE_WITH_TIMEOUT(phase(1), Phase::failed, 10000);
        QVERIFY(!m.card(1).data(FoodListModel::PictureRole).isValid());
        // Both boxes are drawn: the grey fallback holds the name's ink, the failed one an icon.
        const QRect fallback = m.layout(2).picture.translated(m.view()->visualRect(m.card(2)).topLeft());
        QVERIFY(!inkColumns(m.view()->viewport(), fallback.adjusted(8, 40, -8, -40)).isEmpty());
    }

    // The picture and each of its stand-ins follow the card's rounded top: the top corners show the
    // card's ground, not the picture, and the picture's foot stays square.
    void pictureTakesTheRoundedTop_data() {
        using Phase = FoodListModel::PicturePhase;
        QTest::addColumn<int>("phase");
        QTest::newRow("loaded") << int(Phase::loaded);
        QTest::newRow("loading") << int(Phase::loading);
        QTest::newRow("failed") << int(Phase::failed);
        QTest::newRow("unusable address") << int(Phase::fallback);
    }
    void pictureTakesTheRoundedTop() {
        QFETCH(int, phase);
        FoodListModel foods;
        foods.setFoods(menu().mid(1, 1));
        PicturePhaseModel model;
        model.phase = FoodListModel::PicturePhase(phase);
        model.setSourceModel(&foods);
        const QModelIndex index = model.index(0, 0);
        const AppTheme& theme = getLightTheme();
        const FoodCardLayout card = FoodCardLayout::of(index, 400, Qt::LeftToRight, theme);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), card.frame.size());
        option.direction = Qt::LeftToRight;
        option.state = QStyle::State_Enabled;
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            FoodCardDelegate().paint(&painter, option, index);
        }
        const QRect box = card.picture;
        const QColor picture = image.pixelColor(box.center().x(), box.top() + 2);
        QVERIFY(picture.alpha() == 255);
        for (const QPoint corner : {box.topLeft() + QPoint(2, 2), box.topRight() + QPoint(-2, 2)})
            QVERIFY2(image.pixelColor(corner) != picture,
                     qPrintable(QStringLiteral("%1 at %2,%3")
                                    .arg(image.pixelColor(corner).name(QColor::HexArgb))
                                    .arg(corner.x())
                                    .arg(corner.y())));
        for (const QPoint foot : {box.bottomLeft() + QPoint(4, -4), box.bottomRight() + QPoint(-4, -4)})
            QCOMPARE(image.pixelColor(foot), picture);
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
