#include "support/await.h"
#include "support/food_screens.h"
#include "support/signed_in_service.h"
#include "support/widget_support.h"

#include <infrastructure/repositories/repo_food_impl.h>
#include <infrastructure/services/logger_service.h>
#include <presentation/components/app_text_field.h>
#include <presentation/components/discount/discount_card.h>
#include <presentation/components/removable_chip.h>
#include <presentation/screens/discount/screen_discount.h>
#include <presentation/screens/food_menu/form/screen_food_menu_form.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/file_selector.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

using namespace orvane;
using testsupport::FoodWindow;

namespace {

// Item paths are built by appending an id and a slash to these, for example id 42 gives
// "/api/vendor/manage-foods/42/".
const QString kFoods = QStringLiteral("/api/vendor/manage-foods/");
const QString kDiscounts = QStringLiteral("/api/vendor/manage-discount/");

// A photo larger than the upload limit, so that it must be compressed on the way.
QByteArray photo() {
    // Each pixel's colour is computed from its coordinates, so neighbouring pixels differ and the
    // PNG stays large. Pixel (1,0), for example, gets (7, 1, 3). The form test later requires the
    // uploaded part to be at most 100 KiB.
    QImage image(1400, 1000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (x ^ y) % 256, (3 * x + 2 * y) % 256));
    // The image is encoded into memory, and the raw PNG bytes are what the fake dialog writes to
    // disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The file dialog of a fake platform answers one picture.
struct FakeFileDialog {
    // The messenger is made current for this object's lifetime. The destructor clears it, so later
    // code does not reach a handler whose captured path points into a removed directory.
    kit::Messenger messenger;
    QTemporaryDir dir;
    FakeFileDialog() {
        // The file name matters: the uploaded form part is checked for the filename "ashak.png".
        QFile file(dir.filePath(QStringLiteral("ashak.png")));
        file.open(QIODevice::WriteOnly);
        file.write(photo());
        file.close();
        const QString path = file.fileName();
        kit::Messenger::setCurrent(&messenger);
        // The handler ignores the method and its arguments, so every call on the file selector
        // channel answers this one path.
        messenger.setMethodHandler(kit::FileSelector::kChannel, [path](const QString&, const QVariant&) {
            return answer(QStringList{path});
        });
    }
    ~FakeFileDialog() { kit::Messenger::setCurrent(nullptr); }
    // The handler must return a coroutine task, so the value is wrapped in a task that completes
    // at once.
    static QCoro::Task<QVariant> answer(QVariant value) { co_return value; }
};

// Turns logged requests into "METHOD path" strings, for example "POST /api/vendor/manage-foods/".
// These strings serve both the comparisons and the failure messages.
QStringList methodsAndPaths(const QList<QJsonObject>& lines) {
    QStringList out;
    for (const QJsonObject& line : lines)
        out << line["method"].toString() + u' ' + line["path"].toString();
    return out;
}

} // namespace

class TestMenuJourney : public testsupport::ScreenTestBase {
    Q_OBJECT
    testsupport::SignedInService stand;
    // Rebuilt in init on the fresh client, so no test sees foods or discounts another test made.
    std::unique_ptr<RepoFoodImpl> repo;

private slots:
    void initTestCase() {
        startWithFonts(stand);
        useLanguage(testsupport::kEnUs);
    }
    void init() {
        // The service is reset before the repository is made, so the repository starts against
        // clean data.
        stand.reset();
        repo = std::make_unique<RepoFoodImpl>(stand.client(), orvane::LoggerService::instance());
    }

    // A food is created with a picture and two prices, changed, and deleted after confirming.
    void foodThroughTheForm() {
        // Created first so that its messenger stays current through all three windows below.
        FakeFileDialog files;
        // Carried across the three blocks. Each block builds and destroys its own window, so the
        // edit and the delete open the form anew from this id.
        qint64 id = 0;
        {
            FoodWindow w(1280, 1000, repo.get());
            w.open(new ScreenFoodMenuForm(std::nullopt, &w.window));
            // Waits until the category list holds its five entries, that is, until the categories
            // have loaded.
            QTRY_VERIFY(w.visible<QComboBox>("categoryField") &&
                        w.visible<QComboBox>("categoryField")->count() == 5);
            // The spaces around the name are deliberate: the submitted "name" part is expected to
            // be trimmed to "Ashak".
            w.visible<AppTextField>("foodNameField")->setText(" Ashak ");
            auto* category = w.visible<QComboBox>("categoryField");
            category->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is raised by hand. The form then sends "2" as the category for index 1.
            emit category->activated(1);
            w.visible<AppTextField>("foodDescriptionField")->setText("Leek dumplings with yoghurt");
            w.visible<AppTextField>("foodDurationField")->setText("30");
            // Prices are entered as 300 and then 150.5. The submitted "prices" value is "[150.5,
            // 300.0]", which is sorted and printed as floats.
            for (const char* price : {"300", "150.5"}) {
                w.visible<QPushButton>("addPriceButton")->click();
                QTRY_VERIFY(w.inModal<AppTextField>("priceField"));
                w.inModal<AppTextField>("priceField")->setText(price);
                w.inModal<QPushButton>("priceSave")->click();
                QTRY_VERIFY(!w.modal());
            }
            w.visible<QPushButton>("addImageButton")->click();
            QTRY_VERIFY(w.inModal<QAbstractButton>("pickerOptionFile"));
            w.inModal<QAbstractButton>("pickerOptionFile")->click();
            QTRY_VERIFY(w.visible<QWidget>("pickedImagePreview"));
            // Marked just before submitting, so requestsTo below sees only what the submission
            // sent.
            stand.service.markLog();
            w.visible<QAbstractButton>("submitButton")->click();
            // On failure, the message shows the form's error label if it has one, and otherwise
            // the requests seen. The long timeout leaves room for compressing and uploading the
            // photo.
            QTRY_VERIFY2_WITH_TIMEOUT(w.navigator->calls == QStringList{"pop true"},
                                      qPrintable(w.visible<QLabel>("submitError")
                                                     ? w.visible<QLabel>("submitError")->text()
                                                     : methodsAndPaths(stand.service.requests()).join(", ")),
                                      30000);

            const auto posts = stand.service.requestsTo(kFoods);
            QCOMPARE(methodsAndPaths(posts), QStringList{"POST " + kFoods});
            const QJsonArray form = posts.first()["form"].toArray();
            QStringList names;
            for (const auto& part : form)
                names << part.toObject()["name"].toString();
            // The order is checked exactly, because the index reads below rely on it: 1 is the
            // name, 2 the prices, 3 the category and 7 the duration.
            QCOMPARE(names, (QStringList{"id", "name", "prices", "category", "description", "is_available",
                                         "is_featured", "duration", "ready_time", "category_name",
                                         "is_ready_type", "image"}));
            QCOMPARE(form[1].toObject()["value"].toString(), "Ashak");
            QCOMPARE(form[2].toObject()["value"].toString(), "[150.5, 300.0]");
            QCOMPARE(form[3].toObject()["value"].toString(), "2");
            QCOMPARE(form[7].toObject()["value"].toString(), "30");
            QCOMPARE(form.last().toObject()["filename"].toString(), "ashak.png");
            // The limit is 100 × 1024 = 102400 bytes, which the generated photo exceeds before
            // compression.
            QVERIFY(form.last().toObject()["size"].toInt() <= 100 * 1024);
            // The new food is expected last in the full list, and its id feeds the edit and delete
            // blocks.
            const QList<Food> foods = testsupport::await(repo->getAllFoods());
            QCOMPARE(foods.last().name, "Ashak");
            id = foods.last().id;
        }
        {
            FoodWindow w(1280, 1000, repo.get());
            w.open(new ScreenFoodMenuForm(id, &w.window));
            QTRY_VERIFY(w.visible<AppTextField>("foodNameField"));
            QCOMPARE(w.visible<AppTextField>("foodNameField")->text(), "Ashak");
            w.visible<AppTextField>("foodNameField")->setText("Ashak with yoghurt");
            QTRY_VERIFY(w.visible<QComboBox>("categoryField"));
            // Marked before waiting for the submit button, so only the update's requests are
            // compared.
            stand.service.markLog();
            QTRY_VERIFY(w.visible<QAbstractButton>("submitButton"));
            w.visible<QAbstractButton>("submitButton")->click();
            QTRY_COMPARE_WITH_TIMEOUT(w.navigator->calls, QStringList{"pop true"}, 30000);
            const QString path = kFoods + QString::number(id) + "/";
            // An edit must reach the item path as a single PATCH, not as a second POST.
            QCOMPARE(methodsAndPaths(stand.service.requestsTo(path)), QStringList{"PATCH " + path});
            QCOMPARE(testsupport::await(repo->getFoodById(id)).name, "Ashak with yoghurt");
        }
        {
            FoodWindow w(1280, 1000, repo.get());
            w.open(new ScreenFoodMenuForm(id, &w.window));
            QTRY_VERIFY(w.visible<QAbstractButton>("deleteFoodButton"));
            stand.service.markLog();
            w.visible<QAbstractButton>("deleteFoodButton")->click();
            // The delete waits for confirmation in a modal, and nothing is sent before the confirm
            // button is clicked.
            QTRY_VERIFY(w.inModal<QAbstractButton>("confirmButton"));
            w.inModal<QAbstractButton>("confirmButton")->click();
            QTRY_COMPARE_WITH_TIMEOUT(w.navigator->calls, QStringList{"pop true"}, 30000);
            const QString path = kFoods + QString::number(id) + "/";
            QCOMPARE(methodsAndPaths(stand.service.requestsTo(path)), QStringList{"DELETE " + path});
            QCOMPARE(testsupport::await(repo->getAllFoods()).size(), 5);
        }
    }

    // A discount is created, given a food, that food removed, switched off and deleted.
    void discountThroughTheScreen() {
        FoodWindow w(1280, 900, repo.get());
        w.open(new ScreenDiscount(&w.window));
        // Finds the visible card whose amount label reads, for example, "-25%" for 25. It returns
        // nullptr otherwise, so it can sit inside QTRY conditions while the list loads or
        // rebuilds.
        const auto card = [&w](qint64 amount) -> DiscountCard* {
            for (DiscountCard* c : w.window.findChildren<DiscountCard*>())
                if (c->isVisibleTo(&w.window) &&
                    c->findChild<QLabel*>("discountAmount")->text() == QStringLiteral("-%1%").arg(amount))
                    return c;
            return nullptr;
        };
        // Discounts of 15% and 10% must already be listed, and the food list must be loaded,
        // because adding a food below picks from it.
        QTRY_VERIFY(card(15) && card(10));
        QTRY_COMPARE(w.cubit().state().foods.size(), 5);

        stand.service.markLog();
        w.visible<QPushButton>("discountAddNew")->click();
        QTRY_VERIFY(w.inModal<AppTextField>("discountAmountField"));
        w.inModal<AppTextField>("discountAmountField")->setText("25");
        // Clicking the deadline field opens a date picker and then a time picker. The default date
        // is accepted and the time is set to 21:00, which the request body check below expects as
        // today at T21:00:00.
        QTest::mouseClick(w.inModal<AppTextField>("discountDeadlineField")->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(w.inModal<QCalendarWidget>("datePickerCalendar"));
        w.inModal<QAbstractButton>("pickerOk")->click();
        QTRY_VERIFY(w.inModal<QTimeEdit>("timePickerEdit"));
        w.inModal<QTimeEdit>("timePickerEdit")->setTime(QTime(21, 0));
        w.inModal<QAbstractButton>("pickerOk")->click();
        QTRY_VERIFY(w.inModal<AppTextField>("discountDeadlineField") &&
                    !w.inModal<AppTextField>("discountDeadlineField")->text().isEmpty());
        w.inModal<QPushButton>("discountFormSave")->click();
        QTRY_VERIFY_WITH_TIMEOUT(card(25), 10000);
        const auto created = stand.service.requestsTo(kDiscounts);
        QVERIFY2(!created.isEmpty(), qPrintable(methodsAndPaths(stand.service.requests()).join(", ")));
        QCOMPARE(methodsAndPaths(created).first(), "POST " + kDiscounts);
        const QJsonObject body = testsupport::SignedInService::bodyOf(created.first()).toObject();
        QCOMPARE(body["amount"].toInt(), 25);
        // A discount is created with no foods, and foods are added afterwards through the card.
        QCOMPARE(body["foods"].toArray().size(), 0);
        QVERIFY(
            body["deadline"].toString().startsWith(QDate::currentDate().toString(Qt::ISODate) + "T21:00:00"));
        // The new discount's id is read from the card's "discountId" property and forms the item
        // path for the later calls.
        const qint64 id = card(25)->property("discountId").toLongLong();
        const QString base = kDiscounts + QString::number(id) + "/";

        QTRY_VERIFY(card(25) && card(25)->findChild<QAbstractButton*>("discountAddFood")->isEnabled());
        card(25)->findChild<QAbstractButton*>("discountAddFood")->click();
        QTRY_VERIFY(w.modal());
        // Chooses the third radio button in the food selector.
        w.modal()->findChildren<QRadioButton*>("selectorRadio").at(2)->click(); // the third food
        w.inModal<QPushButton>("selectorConfirm")->click();
        QTRY_VERIFY_WITH_TIMEOUT(card(25) && card(25)->findChild<QWidget*>("discountFoodChip"), 10000);
        QCOMPARE(methodsAndPaths(stand.service.requestsTo(base + "add-food/")),
                 QStringList{"POST " + base + "add-food/"});

        // The list rebuilds its cards after each change: look the card up again on every try.
        QTRY_VERIFY(card(25) && card(25)->findChild<RemovableChip*>("discountFoodChip") &&
                    card(25)->findChild<RemovableChip*>("discountFoodChip")->removeButton()->isEnabled());
        card(25)->findChild<RemovableChip*>("discountFoodChip")->removeButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(card(25) && card(25)->findChild<QLabel*>("discountNoFoods"), 10000);
        // Only the count is checked; one removal must send exactly one request.
        QCOMPARE(stand.service.requestsTo(base + "remove-food/").size(), 1);

        QTRY_VERIFY(card(25) && card(25)->findChild<QCheckBox*>("discountSwitch")->isEnabled());
        card(25)->findChild<QCheckBox*>("discountSwitch")->click();
        // Waits for both the unchecked state and the re-enabled switch, which means the toggle
        // request has finished.
        QTRY_VERIFY_WITH_TIMEOUT(card(25) &&
                                     !card(25)->findChild<QCheckBox*>("discountSwitch")->isChecked() &&
                                     card(25)->findChild<QCheckBox*>("discountSwitch")->isEnabled(),
                                 10000);
        QCOMPARE(stand.service.requestsTo(base + "enable-disable/").size(), 1);

        card(25)->findChild<QAbstractButton*>("discountDelete")->click();
        QTRY_VERIFY(w.inModal<QAbstractButton>("confirmButton"));
        w.inModal<QAbstractButton>("confirmButton")->click();
        // The delete is sent after the confirmation closes, so the test waits for it to appear in
        // the log.
        QTRY_VERIFY_WITH_TIMEOUT(!stand.service.requestsTo(base).isEmpty(), 10000);
        QCOMPARE(methodsAndPaths(stand.service.requestsTo(base)).first(), "DELETE " + base);
        // The test waits for the list to reload with the 10% card present and the 25% card gone.
        // The repository then reports two discounts.
        QTRY_VERIFY_WITH_TIMEOUT(w.cubit().state().status == FoodStatus::loaded && card(10) && !card(25),
                                 10000);
        QCOMPARE(testsupport::await(repo->getAllDiscounts()).size(), 2);
    }
};

QTEST_MAIN(TestMenuJourney)
#include "test_menu_journey.moc"
