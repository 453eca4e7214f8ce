// Names and texts from the service on every screen that shows them: as typed, never as markup,
// without the bidi controls that would reorder them, never wider than the page, and their line
// breaks never making a bar or the side bar taller; an app sentence that holds a name reads in the
// app's direction.
#include "support/app_locales.h"
#include "support/drawn_text.h"
#include "support/fake_repo_employee.h"
#include "support/fake_repo_food.h"
#include "support/fake_repo_order.h"
#include "support/fake_repo_vendor.h"
#include "support/recording_navigator.h"
#include "support/screen_test.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include <presentation/charts/revenue_charts.h>
#include <presentation/components/carrier/carrier_card.h>
#include <presentation/components/plain_label.h>
#include <presentation/controllers/cubit/employee_cubit.h>
#include <presentation/controllers/cubit/food/food_cubit.h>
#include <presentation/controllers/cubit/order/order_cubit.h>
#include <presentation/controllers/cubit/vendor/vendor_cubit.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/carriers/screen_carriers.h>
#include <presentation/screens/food_menu/screen_food_menu.h>
#include <presentation/screens/lottery/lottery_card.h>
#include <presentation/screens/order/screen_order.h>
#include <presentation/screens/restaurant/screen_restaurant_info.h>
#include <presentation/screens/restaurant_revenue/food_toggle_item.h>
#include <presentation/templates/app_sidebar.h>
#include <presentation/templates/vendor_header.h>
#include <presentation/utils/outside_text.h>

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/collapsible_side_bar.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace orvane;

namespace {

// Each value names one place where build() puts a text from the service; kScreens gives every
// value a row label, so each data function that walks it runs every test once per screen.
enum class Screen { orderDetails, assignDialog, carriers, menu, legend, callout, restaurant, lottery };

// A window with every state holder the screens look up, over scripted repositories.
struct Host {
    // The four scripted repositories are declared before window, so they are built before it and
    // destroyed after it; the factories registered in the constructor reach them through this.
    testsupport::FakeRepoOrder orderRepo;
    testsupport::FakeRepoEmployee carrierRepo;
    testsupport::FakeRepoFood foodRepo;
    testsupport::FakeRepoVendor vendorRepo;
    // Every screen under test is parented to this widget and laid out in its column; shownTexts,
    // visible and the width checks all search from here.
    QWidget window;

    // Registers one factory per state holder on the window, so a screen looks up a cubit or
    // navigator and gets one backed by this Host's repositories. Each lambda captures this, so
    // Host stays where it was made; it cannot be copied anyway, since QWidget cannot. The height
    // defaults to 800.
    explicit Host(int width, int height = 800) {
        // The order cubit also gets a scripted order channel of its own, besides the repository.
        kit::provide<OrderCubit>(&window, [this](QWidget*) {
            return std::make_unique<OrderCubit>(orderRepo, std::make_unique<testsupport::FakeOrderChannel>());
        });
        kit::provide<EmployeeCubit>(
            &window, [this](QWidget*) { return std::make_unique<EmployeeCubit>(carrierRepo); });
        kit::provide<FoodCubit>(&window, [this](QWidget*) { return std::make_unique<FoodCubit>(foodRepo); });
        kit::provide<VendorCubit>(&window,
                                  [this](QWidget*) { return std::make_unique<VendorCubit>(vendorRepo); });
        // Any screen that looks up a navigator gets a RecordingNavigator.
        kit::provide<kit::Navigator>(
            &window, [](QWidget*) { return std::make_unique<testsupport::RecordingNavigator>(); });
        // No margins, so laid-out children reach the window's edges and a label's place can be
        // checked against window.rect() directly.
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(width, height);
    }
    // Adds the widget to the window's column, shows the window and runs pending events once. It
    // returns the same pointer with its own type, so the callout case can keep using the chart.
    template <typename W> W* show(W* widget) {
        window.layout()->addWidget(widget);
        window.show();
        QCoreApplication::processEvents();
        return widget;
    }
    // Finds a visible child by object name, or null when there is none; callers wrap it in
    // QTRY_VERIFY to wait for asynchronous loads.
    template <typename T> T* visible(const char* name) const {
        return testsupport::visibleChild<T>(&window, name);
    }
    // Taps a visible button and lets what it opens come up.
    bool tap(const char* name) {
        // A false result lets the caller's QVERIFY name the missing button, instead of clicking a
        // null widget.
        auto* button = visible<QWidget>(name);
        if (!button)
            return false;
        // Clicks the centre of the widget's own rect, then runs events once so a dialog it opens
        // is there for the next check.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
        return true;
    }
};

// The customer and the single item both carry name, so the text shows in both places on the
// details screen. Id 7 matches the "7" that build() hands to ScreenOrder.
Order orderFor(const QString& name) {
    Order order;
    order.id = 7;
    order.customerName = name;
    order.userPhone = QStringLiteral("+93700123456");
    order.totalItems = 1;
    order.totalPrice = 450;
    order.deliveryCost = QStringLiteral("50");
    order.status = OrderStatus::preparing;
    order.createdAt = QDateTime(QDate(2024, 5, 14), QTime(13, 5));
    // One item, with name in its second field and the same 450 that the order gives as its total
    // price.
    order.items = {{QString(), name, 1, 450, 450}};
    return order;
}

// Puts name where the screen shows a value from the service, and shows the screen.
void build(Host& h, Screen screen, const QString& name) {
    switch (screen) {
    // Both cases load the same order. The assignment dialog needs the details screen first,
    // because it opens from one of that screen's action buttons.
    case Screen::orderDetails:
    case Screen::assignDialog:
        h.orderRepo.details.answer(orderFor(name));
        // The one free carrier, id 41, also carries name, so the assignment dialog lists it.
        h.carrierRepo.freeEmployees.fallback.value = {{41, QString(), name}};
        h.show(new ScreenOrder(QStringLiteral("7"), &h.window));
        // A timed-out QTRY_VERIFY returns from build only. This is why each caller checks
        // QTest::currentTestFailed() before going on.
        QTRY_VERIFY(h.visible<QWidget>("customerName"));
        if (screen == Screen::assignDialog) {
            // Clicks every action button whose "action" property is "packAndAssign"; the wait
            // below needs the dialog's carrierRow to show up.
            for (QAbstractButton* button : h.window.findChildren<QAbstractButton*>("orderActionButton"))
                if (button->property("action").toString() == QLatin1String("packAndAssign"))
                    button->click();
            QTRY_VERIFY(h.visible<QWidget>("carrierRow"));
        }
        return;
    case Screen::carriers: {
        Employee carrier;
        carrier.id = 5;
        carrier.name = name;
        carrier.phoneNumber = QStringLiteral("+93700123456");
        carrier.isActive = true;
        // One active carrier, with an EmployeeStatus of {0, 1} next to the list.
        h.carrierRepo.lists.fallback.value = {{carrier}, EmployeeStatus{0, 1}};
        h.show(new ScreenCarriers(&h.window));
        QTRY_VERIFY(h.visible<CarrierCard>("carrierCard"));
        // The question that names the carrier.
        QVERIFY(h.tap("statusChip"));
        QTRY_VERIFY(h.visible<QLabel>("dialogMessage"));
        return;
    }
    case Screen::menu: {
        Food food;
        food.id = 1;
        food.name = name;
        food.isAvailable = true;
        h.foodRepo.foods.fallback.value = {food};
        h.show(new ScreenFoodMenu(&h.window));
        // The menu draws food names inside an item view, not in labels. The wait ends once the
        // model holds the one food. This is also why longNameKeepsThePageWidth accepts no label
        // for this screen.
        QTRY_VERIFY(h.window.findChild<QAbstractItemView*>() &&
                    h.window.findChild<QAbstractItemView*>()->model()->rowCount() == 1);
        return;
    }
    case Screen::legend:
        // A legend entry is built alone with the name, a colour and left alignment; it needs no
        // repository.
        h.show(new FoodToggleItem(name, QColor(0x43, 0xA0, 0x47), Qt::AlignLeft, {}, &h.window));
        return;
    case Screen::callout: {
        auto* chart = h.show(new TopFoodsChart(&h.window));
        // A minimum height of 300 gives the single bar room; hovering its centre brings up the
        // callout that holds the food's name.
        chart->setMinimumHeight(300);
        chart->setFoods({{name, 1200}}, [](const QString&) { return QColor(0x43, 0xA0, 0x47); });
        QCoreApplication::processEvents();
        QVERIFY(chart->hoverAt(chart->barRect(0).center()));
        return;
    }
    case Screen::restaurant: {
        Vendor vendor;
        vendor.id = 3;
        vendor.name = name;
        // City and name both take the text, so more than one value row on the info page holds it.
        vendor.city = name;
        vendor.isApproved = true;
        h.vendorRepo.vendors.fallback.value = vendor;
        // The header gets the vendor directly. The info screen reads it from VendorCubit after
        // fetchVendor, which is detached, so the wait below polls until the first infoValue label
        // has text.
        auto* header = new VendorHeader(&h.window);
        header->setVendor(vendor, false);
        h.show(header);
        h.show(new ScreenRestaurantInfo(&h.window));
        kit::detach(kit::lookup<VendorCubit>(&h.window).fetchVendor());
        QTRY_VERIFY(h.visible<QLabel>("infoValue") && h.visible<QLabel>("infoValue")->text() != QString());
        return;
    }
    case Screen::lottery: {
        // Lottary is the type's own name. The title and the food's name both carry the text, and
        // the limit of 20 joiners gives the card a count to show.
        Lottary lottary;
        lottary.id = 9;
        lottary.title = name;
        lottary.foodData.name = name;
        lottary.joinersLimit = 20;
        h.show(new LotteryCard(lottary, {}, &h.window));
        return;
    }
    }
}

using testsupport::renderedText;
using testsupport::ShownText;
using testsupport::shownTexts;

// Joins every shown text as "where: shown", one per line, for a failure message that lists what
// the screen actually showed.
QString describe(const QList<ShownText>& texts) {
    QStringList lines;
    for (const ShownText& text : texts)
        lines << text.where + QStringLiteral(": ") + text.shown;
    return lines.join(QLatin1Char('\n'));
}

// Only adds the column; the data functions fill the rows from kScreens themselves.
void addScreenRows(const char* column) {
    QTest::addColumn<Screen>(column);
}

// Eight screens. namesShowAsTyped_data and longNameKeepsThePageWidth_data each add two rows per
// screen, so each test runs 16 times.
const QList<std::pair<const char*, Screen>> kScreens = {
    {"order details", Screen::orderDetails}, {"assignment dialog", Screen::assignDialog},
    {"carriers", Screen::carriers},          {"menu", Screen::menu},
    {"revenue legend", Screen::legend},      {"revenue callout", Screen::callout},
    {"restaurant page", Screen::restaurant}, {"lottery", Screen::lottery},
};

// Each kind of line break, as a row's "lineBreak".
void addLineBreakRows() {
    // Eight kinds of break, one of them the two-character CR LF pair. lineBreaksShowAsBlanks
    // expects that pair to act as one break in onOneLine.
    QTest::addColumn<QString>("lineBreak");
    QTest::newRow("LF") << "\n";
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("CR") << "\r";
    QTest::newRow("VT") << "\v";
    QTest::newRow("FF") << "\f";
    QTest::newRow("NEL") << "\u0085";
    QTest::newRow("line separator") << "\u2028";
    QTest::newRow("paragraph separator") << "\u2029";
}

// True for U+202B, U+202D and U+202E; U+202C, the pop that ends an embedding or override, falls
// inside the range but is left out.
bool isOverride(QChar c) {
    return c.unicode() >= 0x202B && c.unicode() <= 0x202E && c.unicode() != 0x202C;
}

} // namespace

// Registers Screen with the meta-type system, so it can be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Screen)

class TestOutsideText : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    // Sets the English locale and the app's fonts once, so every width and height below is
    // measured with the fonts the app draws with.
    void initTestCase() {
        useLanguage(testsupport::kEnUs);
        useAppFonts();
    }
    // Resets to English before each test, because longNameKeepsThePageWidth switches some rows to
    // Dari.
    void init() { useLanguage(testsupport::kEnUs); }

    // Bidi controls that open or close a run (embeddings, overrides, isolates) are removed.
    // Directional marks and markup stay as they are.
    void outsideTextRemovesOnlyTheDirectionControls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "Ahmad Zia"
                               << "Ahmad Zia";
        // Worked case: dropping U+202E, U+202C and U+202D from the input leaves "aiZ damhA", with
        // the letters in stored order, which is the reversed-looking text a reader would see.
        QTest::newRow("override") << "\u202EaiZ dam\u202Ch\u202DA"
                                  << "aiZ damhA";
        QTest::newRow("embeddings") << "\u202AAhmad\u202C \u202BZia\u202C"
                                    << "Ahmad Zia";
        // Isolates go with them, matched or not; marks are no control of a run: the text keeps them.
        QTest::newRow("isolates") << "\u2066Ahmad\u2069 \u2067Zia\u2069 \u2068x\u2069 \u2066y"
                                  << "Ahmad Zia x y";
        QTest::newRow("marks kept") << "\u200FZia\u200E\u061Cx"
                                    << "\u200FZia\u200E\u061Cx";
        QTest::newRow("markup kept") << "<b>Zia</b>"
                                     << "<b>Zia</b>";
    }
    void outsideTextRemovesOnlyTheDirectionControls() {
        QFETCH(QString, text);
        // QTEST compares outsideText's result with the row's "kept" column.
        QTEST(outsideText(text), "kept");
    }

    // Tooltip texts, each of which a rich-text check could take for markup or an entity.
    void toolTipsShowMarkupAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Kabuli Palaw";
        QTest::newRow("bold") << "<b>Zia</b>";
        QTest::newRow("table") << "<table><tr><td>1</td><td>2</td></tr></table>";
        QTest::newRow("entity") << "Tea &amp; milk";
    }
    void toolTipsShowMarkupAsTyped() {
        QFETCH(QString, text);
        // plainToolTip's result, rendered with Qt::AutoText the way a tooltip decides its format,
        // must read exactly as typed. For example, "Tea &amp; milk" shows its five characters
        // "&amp;", not "&".
        QCOMPARE(renderedText(plainToolTip(text), Qt::AutoText), text);
    }

    void namesShowAsTyped_data() {
        addScreenRows("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed"); // what the owner must read
        for (const auto& [label, screen] : kScreens) {
            // For markup the owner must read the tags themselves. For the override row the
            // expected text is the name with U+202E and U+202C taken out.
            QTest::addRow("%s, markup", label) << screen << "<b>Zia</b> <font size=7 color=red>PAID</font>"
                                               << "<b>Zia</b> <font size=7 color=red>PAID</font>";
            QTest::addRow("%s, override", label) << screen << "\u202Eaiz dam\u202Chda"
                                                 << "aiz damhda";
        }
    }
    void namesShowAsTyped() {
        QFETCH(Screen, screen);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        Host h(1100);
        build(h, screen, name);
        // build() returns early on a failed wait, so the checks below would only add noise.
        if (QTest::currentTestFailed())
            return;
        const QList<ShownText> texts = shownTexts(h.window);
        bool found = false;
        for (const ShownText& text : texts) {
            // One shown text holding the typed form is enough for found; the two checks below hold
            // for every text.
            found = found || text.shown.contains(typed);
            // Anything holding the name shows it whole, not what markup would make of it.
            if (text.raw.contains(QLatin1String("<b>")))
                QVERIFY2(text.shown.contains(typed),
                         qPrintable(text.where + QStringLiteral(": ") + text.shown));
            // No shown text may still hold an override or embedding opener, on any row.
            QVERIFY2(std::none_of(text.shown.cbegin(), text.shown.cend(), isOverride),
                     qPrintable(text.where + QStringLiteral(" keeps a direction control")));
        }
        QVERIFY2(found, qPrintable(describe(texts)));
    }

    // A name without a blank breaks or is cut: the window keeps its width and every text stays in it.
    void longNameKeepsThePageWidth_data() {
        // Dari rows are 500 px wide and English rows 1000 px, so each screen is checked narrow
        // right-to-left and wide left-to-right.
        addScreenRows("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<kit::AppLocale>("locale");
        for (const auto& [label, screen] : kScreens) {
            QTest::addRow("%s, narrow, Dari", label) << screen << 500 << testsupport::kFaAf;
            // Wide enough for the details' top bar.
            QTest::addRow("%s, wide, English", label) << screen << 1000 << testsupport::kEnUs;
        }
    }
    void longNameKeepsThePageWidth() {
        QFETCH(Screen, screen);
        QFETCH(int, width);
        QFETCH(kit::AppLocale, locale);
        useLanguage(locale);
        // A 1600 px height keeps wrapped names from running out of vertical room, so any failure
        // here is about width.
        Host h(width, 1600); // room for every broken line
        // One word of 11 × 28 = 308 letters with no blank, so nothing can wrap between words.
        const QString name = QStringLiteral("Abdulrahman").repeated(28);
        build(h, screen, name);
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
        // The window must still be the width it was given, and its minimum size hint must not ask
        // for more; a wider hint would mean a layout is being pushed by the name.
        QCOMPARE(h.window.width(), width);
        QVERIFY2(h.window.minimumSizeHint().width() <= width,
                 qPrintable(QString::number(h.window.minimumSizeHint().width())));
        const QRect inside = h.window.rect();
        int holding = 0;
        // Only labels visible in the window and holding the word count; holding tallies them for
        // the check after the loop.
        for (QLabel* label : h.window.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&h.window) || !label->text().contains(QLatin1String("Abdulrahman")))
                continue;
            ++holding;
            // The label's rect in window coordinates must lie inside the window horizontally.
            const QRect at(label->mapTo(&h.window, QPoint(0, 0)), label->size());
            QVERIFY2(at.left() >= inside.left() && at.right() <= inside.right(),
                     qPrintable(label->objectName() + QStringLiteral(" at ") + QString::number(at.left()) +
                                QStringLiteral("..") + QString::number(at.right())));
            // Broken or cut, never clipped: what a plain label draws fits in it.
            if (auto* plain = qobject_cast<PlainLabel*>(label)) {
                // shownText is what PlainLabel draws. A wrapped label must have broken the word
                // with '\n'; a one-line label must have cut it with U+2026.
                const QString drawn = plain->shownText();
                QVERIFY2(plain->wordWrap() ? drawn.contains(QLatin1Char('\n'))
                                           : drawn.endsWith(QChar(0x2026)),
                         qPrintable(label->objectName()));
                // All its lines have room, unless the screen clamps them on purpose: then the last
                // one that has room ends in "…".
                const bool clamped = plain->maximumHeight() < QWIDGETSIZE_MAX;
                // A clamped wrapped label that is shorter than its heightForWidth hides lines, so
                // its last drawn line must end in "…".
                if (clamped && plain->wordWrap() && plain->height() < plain->heightForWidth(plain->width()))
                    QVERIFY2(drawn.endsWith(QChar(0x2026)), qPrintable(drawn));
                // An unclamped wrapped label must be at least as tall as heightForWidth says its
                // lines need.
                QVERIFY2(!plain->wordWrap() || clamped ||
                             plain->height() >= plain->heightForWidth(plain->width()),
                         qPrintable(label->objectName()));
            }
        }
        // Only the menu may have no label holding the name, since its item view paints the names.
        const bool painted = screen == Screen::menu;
        QVERIFY(holding > 0 || painted);
        // The screenshot name comes from the data tag. For example, "carriers, narrow, Dari"
        // becomes "long_name_carriers_narrow_Dari".
        shot(&h.window, QStringLiteral("long_name_") + QString::fromLatin1(QTest::currentDataTag())
                                                           .replace(QLatin1String(", "), QLatin1String("_"))
                                                           .replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    // A wrapped label held lower than its lines shows the first ones, the last ending in "…".
    void plainLabelHeldLowShowsItsFirstLines() {
        // An 88-letter word in a 100 px label two line spacings plus 4 px high. There is room for
        // two lines, so shownText must give exactly two: the first a prefix of the text, the
        // second ending in "…" and no wider than 100 px.
        QWidget window;
        const QString text = QStringLiteral("Abdulrahman").repeated(8);
        auto* label = new PlainLabel(text, &window);
        label->setWordWrap(true);
        label->resize(100, label->fontMetrics().lineSpacing() * 2 + 4);
        window.show();
        const QStringList lines = label->shownText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY(text.startsWith(lines.first()));
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        QVERIFY(label->fontMetrics().horizontalAdvance(lines.last()) <= 100);
    }

    // The label draws as any label while its text fits; a long word breaks only where it must.
    void plainLabelBreaksOnlyWhatDoesNotFit_data() {
        // An empty "drawn" means no exact text is expected, and the rules after the comparison
        // apply instead.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("fits") << "Kabuli Palaw" << true << 400 << "Kabuli Palaw";
        QTest::newRow("fits on one line") << "Kabuli Palaw" << false << 400 << "Kabuli Palaw";
        QTest::newRow("markup fits") << "<b>Zia</b>" << false << 400 << "<b>Zia</b>";
        // Sixty W's cannot fit in 100 px on any normal font, so the one-line row must be cut and
        // the wrapped row broken.
        QTest::newRow("cut on one line") << QString(60, QLatin1Char('W')) << false << 100 << "";
        QTest::newRow("broken") << QString(60, QLatin1Char('W')) << true << 100 << "";
    }
    void plainLabelBreaksOnlyWhatDoesNotFit() {
        QFETCH(QString, text);
        QFETCH(bool, wrap);
        QFETCH(int, width);
        QFETCH(QString, drawn);
        QWidget window;
        auto* label = new PlainLabel(text, &window);
        label->setWordWrap(wrap);
        // PlainLabel keeps Qt::PlainText for every row, including the markup one, whose tags must
        // come back as drawn.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // A wrapped label gets exactly the height its lines need; a one-line label gets its size
        // hint's height.
        label->resize(width, wrap ? label->heightForWidth(width) : label->sizeHint().height());
        window.show();
        // The long word must not raise the minimum width above the label's width, or a layout
        // would widen the page for it.
        QVERIFY(label->minimumSizeHint().width() <= width);
        const QString shown = label->shownText();
        if (!drawn.isEmpty()) {
            QCOMPARE(shown, drawn);
            return;
        }
        if (!wrap) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= width);
            return;
        }
        const QStringList lines = shown.split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 1);
        // Joining the lines gives the text back, so breaking only adds '\n' and drops or cuts
        // nothing.
        QCOMPARE(lines.join(QString()), text); // nothing dropped
        for (const QString& line : lines)
            QVERIFY(label->fontMetrics().horizontalAdvance(line) <= width);
        // heightForWidth must cover every broken line at the font's height.
        QVERIFY(label->heightForWidth(width) >= lines.size() * label->fontMetrics().height());
    }

    void lineBreaksShowAsBlanks_data() { addLineBreakRows(); }
    void lineBreaksShowAsBlanks() {
        QFETCH(QString, lineBreak);
        // onOneLine turns each break into one blank; CR LF counts as one break, giving "Kabul
        // Kitchen" with a single blank.
        QCOMPARE(onOneLine(QStringLiteral("Kabul") + lineBreak + QStringLiteral("Kitchen")),
                 QStringLiteral("Kabul Kitchen"));
        // lineBreaksAs puts the given character in place of a break. For CR LF the expected text
        // keeps a blank before the mark, "Kabul |Kitchen", so there the pair does not become a
        // single mark.
        QCOMPARE(lineBreaksAs(QStringLiteral("Kabul") + lineBreak + QStringLiteral("Kitchen"), QChar(u'|'))
                     .simplified(),
                 lineBreak == QLatin1String("\r\n") ? QStringLiteral("Kabul |Kitchen")
                                                    : QStringLiteral("Kabul|Kitchen"));
    }

    // A one-line label with 50 line breaks asks for, takes and draws one line's height.
    void oneLineLabelStaysOneLineHigh_data() { addLineBreakRows(); }
    void oneLineLabelStaysOneLineHigh() {
        QFETCH(QString, lineBreak);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Fifty-one copies joined by the break give 50 breaks; a label reading "Zia Zia" on one
        // line is the height reference.
        auto* broken = new PlainLabel(QStringList(51, QStringLiteral("Zia")).join(lineBreak), &window);
        auto* plain = new PlainLabel(QStringLiteral("Zia Zia"), &window);
        column->addWidget(broken);
        column->addWidget(plain);
        column->addStretch(1);
        window.resize(300, 400);
        window.show();
        QCoreApplication::processEvents();
        // The hint, the minimum hint and the laid-out height must all equal the one-line label's,
        // so the column gives the broken label no extra room.
        QCOMPARE(broken->sizeHint().height(), plain->sizeHint().height());
        QCOMPARE(broken->minimumSizeHint().height(), plain->minimumSizeHint().height());
        QCOMPARE(broken->height(), plain->height());
        // drawnRuns records what was actually painted; drawnLines counts the distinct lines among
        // those runs.
        const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(broken);
        QVERIFY2(testsupport::drawnLines(runs) == 1, qPrintable(testsupport::describeRuns(runs)));
        // The drawn text holds no break of any kind and ends in "…", since everything after the
        // first line's room is cut.
        QVERIFY(!holdsLineBreak(broken->shownText()));
        QVERIFY2(broken->shownText().endsWith(QChar(0x2026)), qPrintable(broken->shownText()));
    }

    // The order details' top bar and the window stay as high with a name of many lines.
    void detailsTopBarStaysOneLineHigh() {
        // A customer name made of 51 lines, which also feeds the top bar's title.
        const QString name = QStringList(51, QStringLiteral("Zia")).join(QLatin1Char('\n'));
        Host h(1100, 800);
        build(h, Screen::orderDetails, name);
        if (QTest::currentTestFailed())
            return;
        auto* title = h.visible<PlainLabel>("topBarTitle");
        QVERIFY(title);
        // The title keeps the full sentence with the raw name as its text; only the drawing is
        // held to one line.
        QCOMPARE(title->text(), AppStrings::orderTitle(name));
        // The window keeps its 800 px, and its minimum size hint does not ask for more.
        QCOMPARE(h.window.height(), 800);
        QVERIFY2(h.window.minimumSizeHint().height() <= 800,
                 qPrintable(QString::number(h.window.minimumSizeHint().height())));
        // Drawn on one line, the title must be less than two line spacings high.
        QVERIFY2(title->height() < 2 * title->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(title->height())));
        QCOMPARE(testsupport::drawnLines(testsupport::drawnRuns(title)), 1);
    }

    // Outside any scroll, the side bar's name takes two lines at most, the second cut with "…".
    void sideBarNameTakesTwoLinesAtMost_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << "Kabul Kitchen" << 1;
        // Fifty LF breaks and fifty paragraph separators must both draw only two lines.
        QTest::newRow("50 line breaks")
            << QStringList(51, QStringLiteral("Kabul")).join(QLatin1Char('\n')) << 2;
        QTest::newRow("paragraphs")
            << QStringList(51, QStringLiteral("Kabul")).join(QChar::ParagraphSeparator) << 2;
        // Twenty copies of "Kabul Kitchen", trimmed, wrap at blanks and must still stop at two
        // lines.
        QTest::newRow("many words") << QStringLiteral("Kabul Kitchen ").repeated(20).trimmed() << 2;
    }
    void sideBarNameTakesTwoLinesAtMost() {
        QFETCH(QString, name);
        QFETCH(int, lines);
        Host h(1280, 700);
        // The side bar takes the vendor name from the counters answer that fetchOrderDailyReport
        // loads.
        h.orderRepo.counters.fallback.value.name = name;
        // An extended side bar controller, so the label with the vendor name is shown.
        kit::SideBarController controller(0);
        controller.setExtended(true);
        h.show(new AppSidebar(&controller, &h.window));
        kit::detach(kit::lookup<OrderCubit>(&h.window).fetchOrderDailyReport());
        // Waits until the label holds the name exactly as the service gave it.
        QTRY_VERIFY(h.visible<PlainLabel>("sideBarVendorName") &&
                    h.visible<PlainLabel>("sideBarVendorName")->text() == name);
        QCoreApplication::processEvents();
        auto* label = h.visible<PlainLabel>("sideBarVendorName");
        QCOMPARE(h.window.height(), 700);
        QVERIFY(h.window.minimumSizeHint().height() <= 700);
        const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(label);
        QVERIFY2(testsupport::drawnLines(runs) == lines, qPrintable(testsupport::describeRuns(runs)));
        // The label's height is at most its top and bottom margins plus two line spacings.
        QVERIFY2(label->height() <= label->contentsMargins().top() + label->contentsMargins().bottom() +
                                        2 * label->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(label->height())));
        // Only a name cut to two lines has to end in "…".
        if (lines == 2)
            QVERIFY2(label->shownText().endsWith(QChar(0x2026)), qPrintable(label->shownText()));
    }

    // An app sentence reads in the app's direction whatever letter it starts with; a text shown
    // alone reads in its own. By where the words are drawn: first is the earlier word of text.
    void appSentenceReadsInTheAppsDirection_data() {
        // "direction" sets the window's layout direction; "first" and "later" are two words of the
        // text in reading order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sentence");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        // The Dari text opens with a Latin name; the English text opens with a name in
        // right-to-left script.
        const QString dari = QStringLiteral("Ahmad Zia \u0641\u0639\u0627\u0644 \u0634\u0648\u062F\u061F");
        const QString dariWord = QStringLiteral("\u0641\u0639\u0627\u0644");
        const QString english = QStringLiteral("\u0627\u062D\u0645\u062F can take orders again.");
        const QString name = QStringLiteral("\u0627\u062D\u0645\u062F");
        for (const bool wrap : {false, true}) {
            const char* how = wrap ? "wrapped" : "one line";
            QTest::addRow("Dari sentence, Latin name, %s", how)
                << dari << true << wrap << Qt::RightToLeft << "Ahmad" << dariWord;
            QTest::addRow("English sentence, Dari name, %s", how)
                << english << true << wrap << Qt::LeftToRight << name << "can";
            // Alone, the same text reads in the direction of its first letter.
            QTest::addRow("alone in Dari, %s", how)
                << dari << false << wrap << Qt::RightToLeft << "Ahmad" << dariWord;
        }
    }
    void appSentenceReadsInTheAppsDirection() {
        QFETCH(QString, text);
        QFETCH(bool, sentence);
        QFETCH(bool, wrap);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, first);
        QFETCH(QString, later);
        QWidget window;
        // The window's layout direction stands for the app's direction, and the label inherits it.
        window.setLayoutDirection(direction);
        auto* label = new PlainLabel(text, &window);
        label->setWordWrap(wrap);
        label->setAppSentence(sentence);
        // A 400 px label and window, so 200 px marks the middle used in the last check.
        label->resize(400, 40);
        window.resize(400, 40);
        window.show();
        QCoreApplication::processEvents();
        // An app sentence follows the window's direction. Text shown alone follows
        // QString::isRightToLeft of the text itself.
        const bool rightToLeft = sentence ? direction == Qt::RightToLeft : text.isRightToLeft();
        // paragraphDirection must give the direction the rule above picks.
        QCOMPARE(label->paragraphDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        const QList<testsupport::DrawnRun> runs = testsupport::drawnRuns(label);
        const std::optional<qreal> firstAt = testsupport::drawnLeftOf(runs, first);
        const std::optional<qreal> laterAt = testsupport::drawnLeftOf(runs, later);
        // Both words must have been drawn before their places can be compared.
        QVERIFY2(firstAt && laterAt, qPrintable(testsupport::describeRuns(runs)));
        // In a right-to-left paragraph the earlier word is drawn to the right of the later one; in
        // a left-to-right one it is drawn to the left.
        QVERIFY2(rightToLeft ? *firstAt > *laterAt : *firstAt < *laterAt,
                 qPrintable(testsupport::describeRuns(runs)));
        // The paragraph starts at the label's reading start.
        if (sentence)
            QVERIFY2(rightToLeft ? *firstAt > 200 : *firstAt < 200,
                     qPrintable(testsupport::describeRuns(runs)));
    }
};

// Builds the QApplication and runs every private slot of TestOutsideText, calling each data
// function before its test.
QTEST_MAIN(TestOutsideText)
#include "test_outside_text.moc"
