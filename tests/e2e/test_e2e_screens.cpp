// Every label and button of every screen the gallery draws, with the demo data's names made
// hostile (markup, an override, an unmatched isolate, "&", line breaks, 1,000 letters without a
// blank), in the language of $ORVANE_SCREENS_LANGUAGE at 1280 and 500: no text renders markup, the
// window keeps its size, every control stays inside it, and every outside value reads in its own
// order. One row a picture, listing what is wrong on that screen.
#include "gallery.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>

namespace {

using nlohmann::json;

const QString kMarkup = QStringLiteral("<b>Zia</b> <i>Kabob</i> <font color=red size=7>PAID</font>");
const QString kOverride = QStringLiteral(u"\u202Eaiz dam\u202C Kabob");
const QString kIsolate = QStringLiteral(u"\u2067Zia Kabob House");
const QString kAmpersand = QStringLiteral("Zia & Sons Kabob");
const QString kBreaks = QStringLiteral("Zia\nKabob\n\n\n\n\n\n\n\n\n\n\nHouse");
QString longName() {
    return QStringLiteral("Abdulrahman").repeated(91).left(1000);
}

// How the names must read once cleaned, each from left to right.
const QStringList& readsAs() {
    static const QStringList values = {kMarkup, QStringLiteral("aiz dam Kabob"),
                                       QStringLiteral("Zia Kabob House"), kAmpersand};
    return values;
}

// The demo data with every name the service sends (vendor, account, foods, categories, carriers,
// customers, lotteries, addresses) replaced by one of the hostile names in turn; a food keeps its
// new name wherever it is named.
QByteArray hostileFixture(const QByteArray& demo) {
    json data = json::parse(demo.toStdString());
    const QStringList names = {kMarkup, kOverride, kIsolate, kAmpersand, kBreaks, longName()};
    qsizetype next = 0;
    const auto hostile = [&] { return names.at(next++ % names.size()).toStdString(); };
    std::map<std::string, std::string> renamed;
    const auto rename = [&](json& value) {
        const std::string old = value.get<std::string>();
        if (!renamed.count(old))
            renamed[old] = hostile();
        value = renamed[old];
    };
    // The restaurant's name stands in every frame: both a word too long and lines without end.
    data["vendor"]["vendor_name"] = (longName() + kBreaks).toStdString();
    for (json& user : data["users"]) {
        user["name"] = hostile();
        user["profile"]["address"] = hostile();
    }
    for (json& category : data["food_categories"])
        rename(category["name"]);
    for (json& food : data["foods"]) {
        rename(food["name"]);
        rename(food["category_name"]);
        food["description"] = hostile();
    }
    for (json& discount : data["discounts"])
        for (json& food : discount["foods"])
            rename(food["name"]);
    for (json& lottery : data["lotteries"]) {
        lottery["title"] = hostile();
        rename(lottery["food_data"]["name"]);
    }
    for (json& food : data["vendor_sales"]["top_sale_foods"])
        rename(food["food"]);
    for (json& carrier : data["carriers"])
        rename(carrier["name"]);
    for (json& account : data["carrier_accounts"])
        rename(account["name"]);
    for (json& order : data["orders"]) {
        order["customer_name"] = hostile();
        for (json& item : order["items"])
            rename(item["food_name"]);
    }
    for (json& place : data["geocoding_features"])
        place["place_name"] = hostile();
    return QByteArray::fromStdString(data.dump(2));
}

QString nameOf(const QWidget* widget) {
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

QString excerpt(QString text) {
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text.size() > 60 ? text.left(57) + QStringLiteral("...") : text;
}

bool rendersMarkup(const QLabel* label) {
    switch (label->textFormat()) {
    case Qt::PlainText:
        return false;
    case Qt::AutoText:
        return Qt::mightBeRichText(label->text());
    default:
        return !label->text().isEmpty();
    }
}

// A bidi control other than the app's own left-to-right run (U+202A ... U+202C): an override, a
// right-to-left embedding or an isolate that came with a value.
bool holdsForeignControl(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x202B || u == 0x202D || u == 0x202E || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

// Whether the letters of value, at index in text, stand from left to right as a paragraph of
// direction lays the text out. The cursor is read only between two of the value's inner
// characters: its first and last may join the text around them.
bool readsLeftToRight(const QString& text, qsizetype index, qsizetype length, const QFont& font,
                      Qt::LayoutDirection direction) {
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    qreal last = -1e9;
    for (qsizetype i = index + 2; i < index + length - 1; ++i) {
        const qreal x = line.cursorToX(int(i));
        if (x < last - 0.5)
            return false;
        last = x;
    }
    return true;
}

bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// The nearest scrolled area around a widget, and whether it is a strip that scrolls sideways by
// design (it never scrolls up and down).
const QAbstractScrollArea* scrolledBy(const QWidget* widget, bool* strip) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            *strip = area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
            return area;
        }
    return nullptr;
}

// Whether an area that scrolls only across holds widget, nearest or further out.
bool heldByStrip(const QWidget* widget) {
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            area && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            return true;
    return false;
}

QRect inWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// What is wrong on the screen the window shows, one line a fault.
QStringList inspect(QWidget* window, int width) {
    QStringList faults;
    const QSize expected = gallery::Gallery::windowSize(width);
    if (window->size() != expected)
        faults << QStringLiteral("the window is %1x%2, not %3x%4")
                      .arg(window->width())
                      .arg(window->height())
                      .arg(expected.width())
                      .arg(expected.height());
    if (window->minimumSizeHint().width() > width)
        faults << QStringLiteral("the window asks for %1 px at least").arg(window->minimumSizeHint().width());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->size().isEmpty())
            continue;
        const QString where = nameOf(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            if (rendersMarkup(label))
                faults << QStringLiteral("%1 renders markup: %2").arg(where, excerpt(text));
            if (holdsForeignControl(text))
                faults << QStringLiteral("%1 holds a direction control: %2").arg(where, excerpt(text));
            for (const QString& value : readsAs()) {
                const qsizetype at = text.indexOf(value);
                if (at >= 0 &&
                    !readsLeftToRight(text, at, value.size(), label->font(), label->layoutDirection()))
                    faults << QStringLiteral("%1 reads \"%2\" out of its order").arg(where, value);
            }
            bool strip = false;
            if (!scrolledBy(label, &strip) && text.contains(QStringLiteral("\n\n\n")) &&
                label->height() > 3 * label->fontMetrics().lineSpacing())
                faults << QStringLiteral("%1 is %2 px high with the name's line breaks")
                              .arg(where)
                              .arg(label->height());
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The style's buttons draw a lone "&" as a shortcut's underline; a button that paints
            // its own text shows it as typed, and then only a registered shortcut is a fault.
            QString text = button->text();
            const QByteArray kind = button->metaObject()->className();
            const bool styleDrawn = kind == "QPushButton" || kind == "QRadioButton" || kind == "QCheckBox" ||
                                    kind == "QToolButton";
            if (text.remove(QStringLiteral("&&")).contains(QLatin1Char('&')) &&
                (styleDrawn || !button->shortcut().isEmpty()))
                faults << QStringLiteral("%1 takes its \"&\" for a shortcut: %2")
                              .arg(where, excerpt(button->text()));
            if (holdsForeignControl(button->text()))
                faults
                    << QStringLiteral("%1 holds a direction control: %2").arg(where, excerpt(button->text()));
        }
        if (!isControl(widget))
            continue;
        // Inside the window; inside the page's scrolled view across, which scrolls only up and down.
        // A strip scrolls across to what it holds: a control in a list of its keeps within the list.
        const QRect rect = inWindow(widget);
        const QRect shown = widget->window()->rect();
        bool strip = false;
        const QAbstractScrollArea* area = scrolledBy(widget, &strip);
        QRect room = shown;
        if (area && !strip)
            room = heldByStrip(area) ? inWindow(area->viewport())
                                     : inWindow(area->viewport()).intersected(shown);
        const bool across = rect.left() >= room.left() - 1 && rect.right() <= room.right() + 1;
        const bool down = area || (rect.top() >= shown.top() - 1 && rect.bottom() <= shown.bottom() + 1);
        if ((!strip && !across) || !down)
            faults << QStringLiteral("%1 stands outside the window at %2,%3 %4x%5")
                          .arg(where)
                          .arg(rect.x())
                          .arg(rect.y())
                          .arg(rect.width())
                          .arg(rect.height());
    }
    faults.removeDuplicates();
    return faults;
}

struct Row {
    QString name;
    QStringList faults;
};

} // namespace

class TestE2eScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString language = qEnvironmentVariable("ORVANE_SCREENS_LANGUAGE", QStringLiteral("fa"));
        QFile demo(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
        QVERIFY2(demo.open(QIODevice::ReadOnly), qPrintable(demo.fileName()));
        QVERIFY(fixtureDir_.isValid());
        const QString fixture = fixtureDir_.filePath(QStringLiteral("hostile.json"));
        QFile hostile(fixture);
        QVERIFY(hostile.open(QIODevice::WriteOnly));
        hostile.write(hostileFixture(demo.readAll()));
        hostile.close();
        qputenv("ORVANE_FAKE_FIXTURE", fixture.toUtf8());
        const QString out = qEnvironmentVariable("ORVANE_SCREENS_OUT", fixtureDir_.path());
        walk_ = std::make_unique<gallery::Gallery>(language, QList<int>{1280, 500}, out);
        walk_->setInspector([this](const gallery::Shot& shot, QWidget* window) {
            QString name = shot.label + QLatin1Char('-') + QString::number(shot.width);
            for (int again = 2;
                 std::any_of(rows_.cbegin(), rows_.cend(), [&](const Row& r) { return r.name == name; });
                 ++again)
                name = shot.label + QLatin1Char('-') + QString::number(shot.width) + QLatin1Char('#') +
                       QString::number(again);
            rows_ << Row{name, inspect(window, shot.width)};
        });
        QString error;
        QVERIFY2(walk_->run(&error), qPrintable(error));
    }
    void cleanupTestCase() { walk_.reset(); }

    // The walk reached every screen of the route table at both widths, none of them blank, stuck
    // or the error page.
    void everyScreenWasDrawn() {
        QVERIFY(rows_.size() > 40);
        const QStringList faults = walk_->faults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each check sees its fault: markup drawn as such, a shortcut made of "&", a control beyond the
    // window's edge, a value drawn in the order its override gives it, a window widened.
    void theChecksSeeTheirFaults() {
        QWidget window;
        window.resize(gallery::Gallery::windowSize(500));
        auto* markup = new QLabel(kMarkup, &window);
        markup->setObjectName(QStringLiteral("markup"));
        auto* reversed = new QLabel(kOverride, &window);
        reversed->setObjectName(QStringLiteral("reversed"));
        reversed->setTextFormat(Qt::PlainText);
        reversed->move(0, 40);
        // An override left open turns the value that follows it round.
        auto* backwards = new QLabel(QStringLiteral(u"\u202Eaiz dam Kabob"), &window);
        backwards->setObjectName(QStringLiteral("backwards"));
        backwards->setTextFormat(Qt::PlainText);
        backwards->move(0, 80);
        auto* shortcut = new QPushButton(kAmpersand, &window);
        shortcut->setObjectName(QStringLiteral("shortcut"));
        shortcut->move(0, 120);
        auto* beyond = new QPushButton(QStringLiteral("Save"), &window);
        beyond->setObjectName(QStringLiteral("beyond"));
        beyond->setGeometry(450, 200, 100, 30);
        // A strip scrolls across to the lists it holds: a control of one past the window is in
        // reach, a control past its own list's edge is not. Laid out left to right in every language.
        auto* strip = new QScrollArea(&window);
        strip->setLayoutDirection(Qt::LeftToRight);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setGeometry(0, 300, 500, 220);
        auto* cards = new QWidget;
        cards->resize(1000, 200);
        auto* list = new QScrollArea(cards);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setGeometry(600, 0, 300, 180);
        auto* rows = new QWidget;
        rows->resize(400, 100);
        auto* carried = new QPushButton(QStringLiteral("Keep"), rows);
        carried->setObjectName(QStringLiteral("carried"));
        carried->setGeometry(10, 10, 100, 30);
        auto* overflowing = new QPushButton(QStringLiteral("Drop"), rows);
        overflowing->setObjectName(QStringLiteral("overflowing"));
        overflowing->setGeometry(320, 50, 60, 30);
        list->setWidget(rows);
        strip->setWidget(cards);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString found = inspect(&window, 500).join(QLatin1Char('\n'));
        for (const char* fault :
             {"markup renders markup", "reversed holds a direction control",
              "backwards reads \"aiz dam Kabob\" out of its order", "shortcut takes its \"&\"",
              "beyond stands outside the window", "overflowing stands outside the window"})
            QVERIFY2(found.contains(QLatin1String(fault)),
                     qPrintable(QString::fromLatin1(fault) + QLatin1String(" in:\n") + found));
        QVERIFY2(!found.contains(QLatin1String("carried")), qPrintable(found));
        window.resize(600, 900);
        QVERIFY(
            inspect(&window, 500).join(QLatin1Char('\n')).contains(QLatin1String("the window is 600x900")));
    }

    void everyScreen_data() {
        QTest::addColumn<QStringList>("faults");
        for (const Row& row : rows_)
            QTest::newRow(qPrintable(row.name)) << row.faults;
    }
    void everyScreen() {
        QFETCH(QStringList, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir fixtureDir_;
    std::unique_ptr<gallery::Gallery> walk_;
    QList<Row> rows_;
};

QTEST_MAIN(TestE2eScreens)
#include "test_e2e_screens.moc"
