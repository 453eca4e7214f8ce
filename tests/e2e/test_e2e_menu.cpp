// The food menu of the bundle's app against the stand-in: a food with a picture chosen through the
// system's file dialog and two prices, then a discount given that food.
#include "journey.h"
#include "order_rows.h"
#include "support/widget_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The food endpoint. After the log is marked, the first request logged to this path is taken to be
// the form's submission, and its method must be POST.
const QString kFoods = QStringLiteral("/api/vendor/manage-foods/");
// The discount endpoint. It is also the prefix of the per-discount add-food path, which is built
// from the created card's discountId.
const QString kDiscounts = QStringLiteral("/api/vendor/manage-discount/");
// This one name is typed into the form and is then the key for finding the menu card, the
// selector's radio button and the chip text, so all of those matches move together.
const QString kFoodName = QStringLiteral("Qabili Uzbeki");

// The form's parts by name.
QHash<QString, QJsonObject> partsOf(const QJsonObject& line) {
    // Each part is keyed by its name. QHash::insert replaces, so with duplicate names the last
    // part wins. A line without a "form" array gives an empty hash, and lookups then yield empty
    // objects that fail the comparisons.
    QHash<QString, QJsonObject> parts;
    for (const QJsonValue& part : line.value(QStringLiteral("form")).toArray())
        parts.insert(part.toObject().value(QStringLiteral("name")).toString(), part.toObject());
    return parts;
}

// The open-file dialog of the file-selector plug-in, once it shows.
QFileDialog* shownFileDialog() {
    // Scans the top-level widgets and stops at the first visible one with this object name. If
    // that widget is not a QFileDialog, qobject_cast returns null, so the caller keeps polling.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("fileSelectorDialog") && top->isVisible())
            return qobject_cast<QFileDialog*>(top);
    return nullptr;
}

} // namespace

// QtTest runs the private slots in declaration order on one shared journey. The discount test
// relies on the food the first test added and on the screen it left open.
class TestE2eMenu : public QObject {
    Q_OBJECT
    e2e::Journey journey;
    // The directory lives as long as the test object, so the picture written in initTestCase stays
    // on disk for both tests.
    QTemporaryDir pictures;
    QString picturePath;

    // The service that logs the app's requests and answers them.
    testsupport::FakeServiceProcess& service() { return journey.service(); }

    // The menu's cards: rows of one item view, found by the food's name.
    QAbstractItemView* foodCards() const {
        // Null while no widget of that name is visible. Each caller checks for that before use.
        return qobject_cast<QAbstractItemView*>(journey.visible(QStringLiteral("foodCards")));
    }
    // Compares the display text of column 0 exactly and returns the first matching row. The index
    // is invalid when there is no view, no model or no match, and the QTRY waits treat that as
    // "not yet".
    QModelIndex foodCard(const QString& name) const {
        QAbstractItemView* view = foodCards();
        if (!view || !view->model())
            return {};
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (view->model()->index(row, 0).data(Qt::DisplayRole).toString() == name)
                return view->model()->index(row, 0);
        return {};
    }
    // Zero when the view or its model is absent, so taking the count never dereferences null.
    int foodCardCount() const {
        QAbstractItemView* view = foodCards();
        return view && view->model() ? view->model()->rowCount() : 0;
    }
    // A role of the cards' model by its name.
    int role(const QByteArray& name) const {
        // roleNames().key returns -1 for an unknown name, which the caller rejects before using
        // the role.
        QAbstractItemView* view = foodCards();
        return view && view->model() ? view->model()->roleNames().key(name, -1) : -1;
    }
    // Matches by substring after westernDigits, and the first listed card that matches wins.
    // Because the check is containment, asking for 5 would also match a card whose amount text
    // contains 25.
    QWidget* discountCard(qint64 amount) const {
        for (QWidget* card : journey.allListed(QStringLiteral("discountCard"))) {
            auto* label = card->findChild<QLabel*>(QStringLiteral("discountAmount"));
            if (label && e2e::westernDigits(label->text()).contains(QString::number(amount)))
                return card;
        }
        return nullptr;
    }

private slots:
    // Runs once before both tests. It writes the picture and waits for the order list, so the app
    // is signed in and settled first.
    void initTestCase() {
        // A real small picture on disk, for the dialog to pick.
        QImage image(96, 64, QImage::Format_RGB32);
        // Every channel stays within 0..255. Red reaches at most 200+55=255, green at most
        // 120+63=183 because y<64, and blue at most 40+79=119. The pixels vary with x, so the
        // later grab of the card can tell a drawn picture from a plain fill.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(200 + x % 56, 120 + y, 40 + (x ^ y) % 80));
        // The base name qabili.png is checked later in three places: on the form, as the upload's
        // filename and in the media path the app fetches.
        picturePath = pictures.filePath(QStringLiteral("qabili.png"));
        QVERIFY(image.save(picturePath, "PNG"));
        QString error;
        // Default start options. When the start fails, error carries the reason into the failure
        // message.
        QVERIFY2(journey.start({}, &error), qPrintable(error));
        QVERIFY(e2e::waitOrders(journey));
    }

    void foodWithAPictureAndTwoPrices() {
        QVERIFY(journey.open(e2e::Journey::Section::menu));
        QVERIFY(journey.waitVisible(QStringLiteral("screenFoodMenu")));
        // A card named Mantu appearing is the sign that the menu's list has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(foodCard(QStringLiteral("Mantu")).isValid(), 15000);
        // Taken before adding, so the list can be checked to have grown by exactly one.
        const int before = foodCardCount();
        journey.screenshot(QStringLiteral("e2e_menu_list"));

        QVERIFY(journey.click(QStringLiteral("addFoodButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenFoodMenuForm")));
        QVERIFY(journey.waitVisible(QStringLiteral("categoryField")));
        QVERIFY(journey.type(QStringLiteral("foodNameField"), kFoodName));
        QVERIFY(journey.choose(QStringLiteral("categoryField"), QStringLiteral("Rice dishes")));
        QVERIFY(journey.type(QStringLiteral("foodDescriptionField"), QStringLiteral("Rice with carrots")));
        QVERIFY(journey.type(QStringLiteral("foodDurationField"), QStringLiteral("25")));
        // The prices are entered as 350 and then 180.5. The submitted form is expected to carry
        // them as [180.5, 350.0], sorted ascending and each with a decimal.
        for (const QString& price : {QStringLiteral("350"), QStringLiteral("180.5")}) {
            QVERIFY(journey.click(QStringLiteral("addPriceButton")));
            QVERIFY(journey.waitVisible(QStringLiteral("priceField")));
            QVERIFY(journey.type(QStringLiteral("priceField"), price));
            QVERIFY(journey.click(QStringLiteral("priceSave")));
            // Waits for the price field to close, so the next loop's waitVisible finds a fresh
            // field rather than the one that is closing.
            QVERIFY(journey.waitGone(QStringLiteral("priceField")));
        }
        journey.screenshot(QStringLiteral("e2e_menu_prices"));
        // Scrolling succeeds only once a chip with this name exists.
        QTRY_VERIFY(journey.scrollTo(QStringLiteral("priceChip1")));

        // The picture: the picker's sheet, then the system's open-file dialog, given the file's path.
        QVERIFY(journey.click(QStringLiteral("addImageButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("pickerOptionFile")));
        journey.screenshot(QStringLiteral("e2e_menu_picker"));
        QVERIFY(journey.click(QStringLiteral("pickerOptionFile")));
        // Assigned inside the QTRY condition, so after the wait it holds the dialog that was
        // found.
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = shownFileDialog()) != nullptr, 15000);
        // The path is typed into the dialog's file name field and confirmed with Return, as a user
        // would do it.
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY2(fileName, "the open-file dialog has no file name field");
        fileName->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(fileName, picturePath);
        QTest::keyClick(fileName, Qt::Key_Return);
        // The dialog closing shows that the typed path was accepted.
        QTRY_VERIFY_WITH_TIMEOUT(!shownFileDialog(), 10000);
        QVERIFY(journey.waitVisible(QStringLiteral("pickedImagePreview")));
        QCOMPARE(e2e::textOf(journey.visible(QStringLiteral("pickedImageName"))),
                 QStringLiteral("qabili.png"));
        journey.screenshot(QStringLiteral("e2e_menu_food_form"));

        // Marks the log before submitting, so the requests looked up afterwards are this
        // submission's.
        service().markLog();
        QVERIFY(journey.click(QStringLiteral("submitButton")));
        // On timeout, the failure message lists the requests that were seen.
        QTRY_VERIFY2_WITH_TIMEOUT(!service().requestsTo(kFoods).isEmpty(), qPrintable(journey.requestList()),
                                  20000);
        const QJsonObject post = service().requestsTo(kFoods).first();
        QCOMPARE(post.value("method").toString(), QStringLiteral("POST"));
        const QHash<QString, QJsonObject> parts = partsOf(post);
        QCOMPARE(parts.value("name").value("value").toString(), kFoodName);
        QCOMPARE(parts.value("prices").value("value").toString(), QStringLiteral("[180.5, 350.0]"));
        // The chosen category "Rice dishes" is sent as the value "1".
        QCOMPARE(parts.value("category").value("value").toString(), QStringLiteral("1"));
        QCOMPARE(parts.value("duration").value("value").toString(), QStringLiteral("25"));
        const QJsonObject picture = parts.value("image");
        QCOMPARE(picture.value("filename").toString(), QStringLiteral("qabili.png"));
        // The uploaded file must be non-empty and at most 100 KiB (102400 bytes). A non-empty
        // sha256 shows that its content was received.
        QVERIFY(picture.value("size").toInt() > 0);
        QVERIFY(picture.value("size").toInt() <= 100 * 1024);
        QVERIFY(!picture.value("sha256").toString().isEmpty());

        // Back on the menu, which lists the new food.
        QVERIFY(journey.waitVisible(QStringLiteral("screenFoodMenu")));
        QTRY_VERIFY_WITH_TIMEOUT(foodCard(kFoodName).isValid(), 15000);
        QCOMPARE(foodCardCount(), before + 1);
        // Its card shows the picture the stand-in now serves for it, fetched once the card shows.
        foodCards()->scrollTo(foodCard(kFoodName));
        testsupport::settleViews();
        const QRect shown = foodCards()->visualRect(foodCard(kFoodName));
        QVERIFY(shown.intersects(foodCards()->viewport()->rect()));
        // The app must request the media path under the picked file's base name.
        QTRY_VERIFY_WITH_TIMEOUT(
            !journey.requests(QStringLiteral("GET"), QStringLiteral("/media/foods/qabili.png")).isEmpty(),
            15000);
        const int pictureRole = role("picture");
        QVERIFY(pictureRole >= 0);
        // True only when two things hold: the model's picture role holds a non-null image, and the
        // card's top is actually drawn with more than one colour.
        const auto pictureShown = [&] {
            const QModelIndex card = foodCard(kFoodName);
            if (!card.isValid() || card.data(pictureRole).value<QImage>().isNull())
                return false;
            // A loaded picture is drawn in the card's top: not one plain stand-in colour.
            const QRect rect = foodCards()->visualRect(card);
            // Grabs a strip 40 px tall, inset 8 px from the card's left, right and top, and scans
            // its row 20. For a card at (0,0,300,200) the grab is (8,8,284,40), and row 20 lies at
            // viewport y 28.
            const QImage drawn = foodCards()
                                     ->viewport()
                                     ->grab(QRect(rect.x() + 8, rect.y() + 8, rect.width() - 16, 40))
                                     .toImage();
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, 20) != drawn.pixel(0, 20))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pictureShown(), 15000);
        journey.screenshot(QStringLiteral("e2e_menu_food_added"));
    }

    // Starts on the menu screen the previous test left open, because that screen carries the
    // discounts button.
    void discountWithThatFood() {
        QVERIFY(journey.click(QStringLiteral("discountsButton")));
        QVERIFY(journey.waitVisible(QStringLiteral("screenDiscount")));
        // The two discounts the service already holds (15 and 10) being listed is the sign that
        // the screen has loaded.
        QTRY_VERIFY_WITH_TIMEOUT(discountCard(15) && discountCard(10), 15000);

        // Marks the log, so the first request to the discount path afterwards is this creation.
        service().markLog();
        QVERIFY(journey.click(QStringLiteral("discountAddNew")));
        QVERIFY(journey.waitVisible(QStringLiteral("discountAmountField")));
        QVERIFY(journey.type(QStringLiteral("discountAmountField"), QStringLiteral("25")));
        QWidget* deadlineField = journey.visible(QStringLiteral("discountDeadlineField"));
        QVERIFY(deadlineField);
        journey.screenshot(QStringLiteral("e2e_menu_discount_amount"));
        // Clicking the line edit inside the deadline field is what opens the date picker.
        e2e::Journey::click(deadlineField->findChild<QLineEdit*>());
        QVERIFY(journey.waitVisible(QStringLiteral("datePickerCalendar")));
        // The calendar's preselected day is kept as the expected date of the deadline.
        const QDate day =
            journey.visible<QCalendarWidget>(QStringLiteral("datePickerCalendar"))->selectedDate();
        // The date picker and the time picker both name their button pickerOk. Waiting for the
        // calendar to be gone ensures the second click lands on the time picker's button.
        QVERIFY(journey.click(QStringLiteral("pickerOk")));
        QVERIFY(journey.waitGone(QStringLiteral("datePickerCalendar")));
        QVERIFY(journey.waitVisible(QStringLiteral("timePickerEdit")));
        QVERIFY(journey.click(QStringLiteral("pickerOk")));
        QVERIFY(journey.waitGone(QStringLiteral("timePickerEdit")));
        // Looks the field up afresh on each call and returns an empty string while it is absent,
        // so the wait can poll it safely.
        const auto deadlineText = [this] {
            QWidget* field = journey.visible(QStringLiteral("discountDeadlineField"));
            auto* line = field ? field->findChild<QLineEdit*>() : nullptr;
            return line ? line->text() : QString();
        };
        QTRY_VERIFY(!deadlineText().isEmpty());
        journey.screenshot(QStringLiteral("e2e_menu_discount_form"));
        QVERIFY(journey.click(QStringLiteral("discountFormSave")));
        QTRY_VERIFY2_WITH_TIMEOUT(!service().requestsTo(kDiscounts).isEmpty(),
                                  qPrintable(journey.requestList()), 15000);
        const QJsonObject created = service().requestsTo(kDiscounts).first();
        QCOMPARE(created.value("method").toString(), QStringLiteral("POST"));
        const QJsonObject body = e2e::bodyOf(created);
        QCOMPARE(body.value("amount").toInteger(), 25);
        QCOMPARE(body.value("is_active").toBool(), true);
        // The food is not part of creation; it is added afterwards through the discount's own
        // add-food path.
        QCOMPARE(body.value("foods").toArray(), QJsonArray());
        // The deadline is parsed with ISODateWithMs and only its date is compared, since the time
        // comes from the picker's default.
        const QDateTime deadline =
            QDateTime::fromString(body.value("deadline").toString(), Qt::ISODateWithMs);
        QVERIFY2(deadline.isValid(), qPrintable(body.value("deadline").toString()));
        QCOMPARE(deadline.date(), day);

        QTRY_VERIFY_WITH_TIMEOUT(discountCard(25), 15000);
        // The card's discountId property must be positive, because it is built into the add-food
        // path.
        const qint64 discountId = discountCard(25)->property("discountId").toLongLong();
        QVERIFY(discountId > 0);
        auto* addFood = discountCard(25)->findChild<QWidget*>(QStringLiteral("discountAddFood"));
        QVERIFY(addFood);
        // The add-food button may be disabled at first, so the click waits until it is enabled.
        QTRY_VERIFY(addFood->isEnabled());
        e2e::Journey::click(addFood);
        QVERIFY(journey.waitVisible(QStringLiteral("selectorRadio")));
        QWidget* radio = nullptr;
        // If several radios carry the food's name, the last one found is kept.
        for (QWidget* w : journey.window()->findChildren<QRadioButton*>(QStringLiteral("selectorRadio")))
            if (e2e::textOf(w) == kFoodName)
                radio = w;
        QVERIFY2(radio, "the new food is not offered");
        QVERIFY(e2e::Journey::scrollIntoView(radio));
        e2e::Journey::click(radio);
        journey.screenshot(QStringLiteral("e2e_menu_discount_food"));
        QVERIFY(journey.click(QStringLiteral("selectorConfirm")));

        // For a discountId of 7, this gives /api/vendor/manage-discount/7/add-food/.
        const QString addPath = kDiscounts + QString::number(discountId) + QStringLiteral("/add-food/");
        QTRY_VERIFY2_WITH_TIMEOUT(!service().requestsTo(addPath).isEmpty(), qPrintable(journey.requestList()),
                                  15000);
        const QJsonObject added = service().requestsTo(addPath).first();
        QCOMPARE(added.value("method").toString(), QStringLiteral("POST"));
        // The food_id the app sent, which the chip must then carry.
        const qint64 foodId = e2e::bodyOf(added).value("food_id").toInteger();
        QVERIFY(foodId > 0);
        // The card shows the food the stand-in now holds under that id: the new one.
        QTRY_VERIFY_WITH_TIMEOUT(
            discountCard(25) && discountCard(25)->findChild<QWidget*>("discountFoodChip"), 15000);
        QWidget* chip = discountCard(25)->findChild<QWidget*>("discountFoodChip");
        // The chip must carry the id that was sent and show the new food's name.
        QCOMPARE(chip->property("foodId").toLongLong(), foodId);
        QVERIFY(e2e::shownTextsOf(chip).contains(kFoodName));
        journey.screenshot(QStringLiteral("e2e_menu_discount_added"));
    }
};

QTEST_MAIN(TestE2eMenu)
#include "test_e2e_menu.moc"
