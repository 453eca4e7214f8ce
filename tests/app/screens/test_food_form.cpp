/*
 * Drives the food menu form screen end to end inside a test window whose repository, navigator and
 * cubit the tests script and then inspect. Each test builds a Form, fills fields, clicks buttons
 * and dialogs, and checks the repository's recorded calls, the navigator's pops, toasts and which
 * named widgets are visible. Form seeds the categories and a stored food before any screen opens;
 * it opens the create screen at once unless given an id, in which case the test adjusts the
 * repository and then calls openEdit. FakeFileDialog makes the image picker's file option yield
 * one PNG named bolani.png while the object lives. The pure helpers readTypedPrice, withPrice and
 * priceText are checked directly, and screenshots are saved per locale and width.
 */
#include "support/await.h"
#include "support/drawn_contrast.h"
#include "support/food_screens.h"
#include "support/screenshot_rows.h"
#include "support/widget_support.h"

#include <presentation/components/app_drop_down.h>
#include <presentation/components/app_image.h>
#include <presentation/components/app_switch.h>
#include <presentation/components/app_text_field.h>
#include <presentation/resources/app_string.h>
#include <presentation/screens/food_menu/form/food_price_editor.h>
#include <presentation/screens/food_menu/form/screen_food_menu_form.h>
#include <presentation/themes/app_fonts.h>
#include <presentation/themes/app_theme.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/file_selector.h>
#include <kit/gui/widgets/glyph.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;
using testsupport::FoodWindow;

namespace {

// The three categories each Form offers unless a test replaces them; storedFood's category 1 is
// expected to show as "Rice dishes" in edit mode.
QList<FoodCategory> categories() {
    return {{1, QStringLiteral("Rice dishes")}, {2, QStringLiteral("Breads")}, {3, QStringLiteral("Drinks")}};
}

// The food the repository returns by default for a details request. Its prices are stored unsorted
// (450, then 250), so an edit form is expected to show the chips as 250.00 and 450.00, and
// isFeatured is true so the edited form's featured switch starts checked.
Food storedFood(qint64 id = 7) {
    Food food;
    food.id = id;
    food.name = QStringLiteral("Kabuli Palaw");
    food.description = QStringLiteral("Rice with lamb, carrots and raisins");
    food.prices = {450, 250};
    food.category = 1;
    food.isAvailable = true;
    food.isFeatured = true;
    food.duration = 35;
    food.image = QStringLiteral("http://127.0.0.1:9/media/foods/palaw.png");
    return food;
}

// The file dialog of a fake platform answers one picture.
struct FakeFileDialog {
    // Made current in the constructor and cleared again in the destructor, so the file-selector
    // handler exists only for this object's lifetime.
    kit::Messenger messenger;
    // Holds the written picture; the directory is removed with the object, so the path stays valid
    // only while the FakeFileDialog lives.
    QTemporaryDir dir;
    explicit FakeFileDialog(const QByteArray& bytes) {
        QFile file(dir.filePath(QStringLiteral("bolani.png")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        // Taken by value into the handler because the handler runs later, after this constructor's
        // QFile is gone.
        const QString path = file.fileName();
        kit::Messenger::setCurrent(&messenger);
        // Any call on the file-selector channel, whatever its arguments, gets a one-element list
        // holding the picture's path, so the form shows "bolani.png" as the picked name.
        messenger.setMethodHandler(kit::FileSelector::kChannel, [path](const QString&, const QVariant&) {
            return answer(QStringList{path});
        });
    }
    ~FakeFileDialog() { kit::Messenger::setCurrent(nullptr); }
    // An already-finished coroutine, so the handler can return the QCoro::Task<QVariant> type the
    // messenger expects while answering at once.
    static QCoro::Task<QVariant> answer(QVariant value) { co_return value; }
};

// One test window plus the food form screen under test, with helpers that type, choose, add prices
// and read back what the form shows.
struct Form {
    FoodWindow w;
    // Stays null after the id-taking constructor until openEdit, or until a test opens a screen
    // itself.
    ScreenFoodMenuForm* screen = nullptr;

    // A given id only stops the constructor from opening a screen; the id value is not used here,
    // and the test passes it again to openEdit. This lets a test change repository answers, hold
    // calls behind gates or point the picture elsewhere before the screen makes its first
    // requests.
    explicit Form(std::optional<qint64> id = std::nullopt, int width = 1280, int height = 900)
        : w(width, height) {
        // Seeded before any screen exists so the screen's first category and food requests already
        // find these values.
        w.repo.categories.fallback.value = categories();
        w.repo.food.fallback.value = storedFood();
        if (id)
            return;
        screen = w.open(new ScreenFoodMenuForm(std::nullopt, &w.window));
    }
    // Opens the edit screen for id; the screen then asks getFoodById for that id.
    void openEdit(qint64 id) { screen = w.open(new ScreenFoodMenuForm(id, &w.window)); }
    AppTextField* field(const char* name) const { return w.visible<AppTextField>(name); }
    // QVERIFY2 inside this void helper returns from the helper only, so a missing field fails the
    // test but the caller's following lines still run.
    void type(const char* name, const QString& text) const {
        AppTextField* f = field(name);
        QVERIFY2(f, name);
        f->setText(text);
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices;
    // emitting it by hand makes the choice look like one made in the drop-down.
    void chooseCategory(int index) const {
        auto* box = w.visible<QComboBox>("categoryField");
        QVERIFY(box);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    QAbstractButton* submit() const { return w.visible<QAbstractButton>("submitButton"); }
    // Empty when no submitError label is visible, so QTRY_COMPARE can poll it before the error
    // appears.
    QString submitError() const {
        auto* label = w.visible<QLabel>("submitError");
        return label ? label->text() : QString();
    }
    // Texts of the visible chips whose names are priceChip followed by digits, in findChildren
    // order; the tests expect that order to match the sorted price list, and hidden chips are
    // skipped.
    QStringList chips() const {
        QStringList out;
        for (auto* chip : w.window.findChildren<QWidget*>(QRegularExpression("^priceChip\\d+$")))
            if (chip->isVisibleTo(&w.window))
                out << chip->findChild<QAbstractButton*>("chipBody")->text();
        return out;
    }
    // Adds a price through the dialog.
    void addPrice(const QString& text) const {
        // Waits for the dialog to open and then to close, so the next call starts with no modal; a
        // text the dialog refuses keeps it open and the final QTRY_VERIFY fails.
        w.visible<QPushButton>("addPriceButton")->click();
        QTRY_VERIFY(w.inModal<AppTextField>("priceField"));
        w.inModal<AppTextField>("priceField")->setText(text);
        w.inModal<QPushButton>("priceSave")->click();
        QTRY_VERIFY(!w.modal());
    }
    // Fills everything except prices and picture. Name and description carry surrounding blanks so
    // the request name "addFood Bolani" shows they were trimmed; the duration 20 is above zero.
    void fillValid() const {
        type("foodNameField", QStringLiteral("  Bolani  "));
        chooseCategory(1);
        type("foodDescriptionField", QStringLiteral(" Fried flat bread with potato "));
        type("foodDurationField", QStringLiteral("20"));
    }
};

} // namespace

class TestFoodForm : public testsupport::ScreenTestBase {
    Q_OBJECT

private slots:
    // Fonts load once for the whole run; the language is set here and again before each test
    // because screenshots() switches locale per row.
    void initTestCase() {
        useLanguage(testsupport::kEnUs);
        useAppFonts();
    }
    void init() { useLanguage(testsupport::kEnUs); }

    // Accepted: plain numbers, Persian digits with or without a point, surrounding blanks, an
    // exponent, a sign and zero, so the reader itself allows 0 and -20. Refused: letters, empty
    // text, a comma as decimal separator, nan, inf, hex floats and trailing text.
    void typedPrices_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "150" << true << 150.0;
        QTest::newRow("Persian digits") << QString::fromUtf8("۱۲۰") << true << 120.0;
        QTest::newRow("Persian with a point") << QString::fromUtf8("۱۲.۵") << true << 12.5;
        QTest::newRow("blanks around") << "  99.5 " << true << 99.5;
        QTest::newRow("exponent") << "1.5e2" << true << 150.0;
        QTest::newRow("sign") << "-20" << true << -20.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("comma as separator") << "12,5" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("hex float") << "0x1p4" << false << 0.0;
        QTest::newRow("number then text") << "12abc" << false << 0.0;
    }
    // The value column is compared only for valid rows; refused rows carry 0.0 just to fill the
    // column.
    void typedPrices() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> read = readTypedPrice(text);
        QCOMPARE(read.has_value(), valid);
        if (valid)
            QCOMPARE(*read, value);
    }

    // withPrice with no index adds the value and keeps the list sorted, duplicates included: 50
    // into {20, 50} gives {20, 50, 50}. With an index it replaces that element first: index 2 of
    // {20, 50, 100} set to 10 drops the 100 and sorts to {10, 20, 50}. priceText shows two
    // decimals, with 12.345 expected as "12.35".
    void priceListStaysSorted() {
        QCOMPARE(withPrice({20, 100}, std::nullopt, 50), (QList<double>{20, 50, 100}));
        QCOMPARE(withPrice({20, 50, 100}, 2, 10), (QList<double>{10, 20, 50}));
        QCOMPARE(withPrice({20, 50}, std::nullopt, 50), (QList<double>{20, 50, 50}));
        QCOMPARE(priceText(150), QStringLiteral("150.00"));
        QCOMPARE(priceText(12.345), QStringLiteral("12.35"));
    }

    // The dialog refuses what does not read as a number and stays open; chips follow the list.
    void priceEditorThroughTheCard() {
        // A new form has no prices and shows the empty hint until one is added.
        Form f;
        QVERIFY(f.w.visible<QLabel>("priceEmptyHint"));
        f.w.visible<QPushButton>("addPriceButton")->click();
        QTRY_VERIFY(f.w.inModal<AppTextField>("priceField"));
        QCOMPARE(f.w.modal()->findChild<QLabel*>("dialogTitle")->text(), AppStrings::foodFormAddPrice());
        // The same open dialog takes each refused text in turn; each save raises the invalid-price
        // toast and leaves the modal open.
        for (const QString& bad : {QStringLiteral("abc"), QString(), QStringLiteral("12,5")}) {
            f.w.inModal<AppTextField>("priceField")->setText(bad);
            f.w.inModal<QPushButton>("priceSave")->click();
            QCOMPARE(f.w.toastText(), AppStrings::foodFormPriceInvalid());
            QVERIFY(f.w.modal());
        }
        // 120 written in Persian digits is accepted and becomes the chip "120.00".
        f.w.inModal<AppTextField>("priceField")->setText(QString::fromUtf8("۱۲۰"));
        f.w.inModal<QPushButton>("priceSave")->click();
        QTRY_VERIFY(!f.w.modal());
        QTRY_COMPARE(f.chips(), QStringList{"120.00"});
        // Adding 20 and a second 120 keeps the list sorted with the duplicate kept: 20.00, 120.00,
        // 120.00.
        f.addPrice("20");
        f.addPrice("120");
        QTRY_COMPARE(f.chips(), (QStringList{"20.00", "120.00", "120.00"}));

        // A tap on a chip changes that price; cancelling changes nothing.
        f.w.window.findChild<QWidget*>("priceChip2")->findChild<QAbstractButton*>("chipBody")->click();
        // Chip 2 is the second 120.00; its dialog uses the edit title and starts with the chip's
        // own text.
        QTRY_VERIFY(f.w.inModal<AppTextField>("priceField"));
        QCOMPARE(f.w.modal()->findChild<QLabel*>("dialogTitle")->text(), AppStrings::foodFormEditPrice());
        QCOMPARE(f.w.inModal<AppTextField>("priceField")->text(), QStringLiteral("120.00"));
        f.w.inModal<QAbstractButton>("priceCancel")->click();
        QTRY_VERIFY(!f.w.modal());
        QTRY_COMPARE(f.chips(), (QStringList{"20.00", "120.00", "120.00"}));
        // Editing chip 2 to 10 replaces that 120 and resorts the list to 10.00, 20.00, 120.00.
        f.w.window.findChild<QWidget*>("priceChip2")->findChild<QAbstractButton*>("chipBody")->click();
        QTRY_VERIFY(f.w.inModal<AppTextField>("priceField"));
        f.w.inModal<AppTextField>("priceField")->setText("10");
        f.w.inModal<QPushButton>("priceSave")->click();
        QTRY_VERIFY(!f.w.modal());
        QTRY_COMPARE(f.chips(), (QStringList{"10.00", "20.00", "120.00"}));

        // priceChip0 is looked up afresh each round and the visible count must drop by one each
        // time; at zero the empty hint is back.
        for (int left = 3; left > 0; --left) {
            f.w.window.findChild<QWidget*>("priceChip0")->findChild<QAbstractButton*>("chipRemove")->click();
            QTRY_COMPARE(f.chips().size(), left - 1);
        }
        QTRY_VERIFY(f.w.visible<QLabel>("priceEmptyHint"));
    }

    // Exactly one category request at start, three entries with none chosen (index -1), the themed
    // AppDropDown class, no delete section and the create label on submit.
    void createModeAsksForCategoriesOnce() {
        Form f;
        QTRY_COMPARE(f.w.repo.categories.calls, 1);
        QTRY_COMPARE(f.w.visible<QComboBox>("categoryField")->count(), 3);
        QCOMPARE(f.w.visible<QComboBox>("categoryField")->currentIndex(), -1);
        // The themed drop-down with its chevron.
        QVERIFY(qobject_cast<AppDropDown*>(f.w.visible<QComboBox>("categoryField")));
        QVERIFY(!f.w.visible<QWidget>("foodDeleteSection"));
        QTRY_VERIFY(f.submit());
        QCOMPARE(f.submit()->text(), AppStrings::foodFormCreateButton());
    }

    // change names what spoils an otherwise valid form: "field=value" retypes one field after
    // fillValid, "category" opens a fresh form where no category is chosen, and "picture" changes
    // nothing. No row picks a picture, so the "picture" row is the one whose only fault is the
    // missing image; each row checks just its named place.
    void validationRows_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "name="
                                    << "foodNameField" << AppStrings::foodFormNameRequired();
        QTest::newRow("blank name") << "name=   "
                                    << "foodNameField" << AppStrings::foodFormNameRequired();
        QTest::newRow("blank description")
            << "description=  "
            << "foodDescriptionField" << AppStrings::foodFormDescriptionRequired();
        QTest::newRow("no duration") << "duration="
                                     << "foodDurationField" << AppStrings::foodFormDurationRequired();
        QTest::newRow("duration 0") << "duration=0"
                                    << "foodDurationField" << AppStrings::foodFormDurationInvalid();
        QTest::newRow("no category") << "category"
                                     << "categoryError" << AppStrings::foodFormCategoryRequired();
        QTest::newRow("no picture") << "picture"
                                    << "submitError" << AppStrings::foodFormImageRequired();
    }
    void validationRows() {
        QFETCH(QString, change);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Form f;
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        f.fillValid();
        // The old screen is deleted and the test waits until its drop-down is gone, so the later
        // lookups find the new screen's widgets; the new form gets valid texts but no category.
        if (change == "category") {
            f.screen->deleteLater();
            QTRY_VERIFY(!f.w.visible<QComboBox>("categoryField"));
            f.screen = f.w.open(new ScreenFoodMenuForm(std::nullopt, &f.w.window));
            QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
            f.type("foodNameField", "Bolani");
            f.type("foodDescriptionField", "Bread");
            f.type("foodDurationField", "20");
        } else if (change.contains('=')) {
            const QString name = change.section('=', 0, 0);
            const char* fieldName = name == "name"          ? "foodNameField"
                                    : name == "description" ? "foodDescriptionField"
                                                            : "foodDurationField";
            f.type(fieldName, change.section('=', 1));
        }
        f.submit()->click();
        // The category and image messages appear in labels of their own; the other rows read the
        // text field's errorText.
        if (field == "submitError" || field == "categoryError") {
            QTRY_VERIFY2(f.w.visible<QLabel>(qPrintable(field)), qPrintable(field));
            QCOMPARE(f.w.visible<QLabel>(qPrintable(field))->text(), message);
        } else {
            QCOMPARE(f.field(qPrintable(field))->errorText(), message);
        }
        // Lets pending events run so a submission wrongly queued by the click would already show
        // in the call log before the count is checked.
        QTest::qWait(0);
        QCOMPARE(f.w.repo.calls.filter("addFood").size(), 0);
    }

    // In ready mode the duration is not checked, and no ready time is needed.
    void readyModeSavesWithoutDuration() {
        // Built before the form and kept to the test's end, so the messenger is current when the
        // picker's file option asks for a file.
        FakeFileDialog files(testsupport::pngBytes(Qt::darkGreen, 64));
        Form f;
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        f.fillValid();
        // The duration is emptied and ready mode chosen: its field is hidden and readyTimeField
        // still shows the select-time prompt, yet the save goes through.
        f.type("foodDurationField", "");
        f.w.visible<QRadioButton>("preparationReadyTime")->click();
        QVERIFY(!f.w.visible<AppTextField>("foodDurationField"));
        QCOMPARE(f.w.visible<QAbstractButton>("readyTimeField")->text(), AppStrings::selectTime());
        f.w.visible<QPushButton>("addImageButton")->click();
        QTRY_VERIFY(f.w.inModal<QAbstractButton>("pickerOptionFile"));
        f.w.inModal<QAbstractButton>("pickerOptionFile")->click();
        QTRY_VERIFY(f.w.visible<QWidget>("pickedImagePreview"));
        QCOMPARE(f.w.visible<QLabel>("pickedImageName")->text(), QStringLiteral("bolani.png"));
        // The answer is held back and never released; the test only checks that addFood was asked
        // for.
        f.w.repo.steps.answerLater(true);
        f.submit()->click();
        QTRY_COMPARE(f.w.repo.calls.filter("addFood"), QStringList{"addFood Bolani"});
    }

    // Create: the request carries the trimmed texts, the sorted prices and the picture; the form
    // closes with true only on its own call's outcome.
    void createClosesOnItsOwnOutcome() {
        FakeFileDialog files(testsupport::pngBytes(Qt::darkYellow, 64));
        Form f;
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        f.fillValid();
        // Added as 300 then 150 so the request shows the prices sorted rather than in entry order.
        f.addPrice("300");
        f.addPrice("150");
        f.w.visible<QPushButton>("addImageButton")->click();
        QTRY_VERIFY(f.w.inModal<QAbstractButton>("pickerOptionFile"));
        f.w.inModal<QAbstractButton>("pickerOptionFile")->click();
        QTRY_VERIFY(f.w.visible<QWidget>("pickedImagePreview"));
        // Holding the answer keeps the add in flight, so the disabled submit button can be checked
        // before any outcome.
        auto gate = f.w.repo.steps.answerLater(true);
        f.submit()->click();
        QTRY_COMPARE(f.w.repo.calls.filter("addFood"), QStringList{"addFood Bolani"});
        QTRY_VERIFY(f.submit() && !f.submit()->isEnabled());

        // Another operation's loaded state does not close the form.
        f.w.repo.foods.answer({});
        testsupport::await(f.w.cubit().loadAllFoods());
        QCOMPARE(f.w.cubit().state().status, FoodStatus::loaded);
        // Runs pending events so any reaction to the loaded state has happened before the test
        // checks that no pop was recorded.
        QTest::qWait(0);
        QVERIFY(!f.w.navigator->calls.contains("pop true"));
        // Releasing the gate delivers true to the form's own add call, and only then is a single
        // "pop true" expected.
        gate->open();
        QTRY_COMPARE(f.w.navigator->calls, QStringList{"pop true"});
    }

    void saveFailureKeepsTheForm() {
        FakeFileDialog files(testsupport::pngBytes(Qt::darkYellow, 64));
        Form f;
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        f.fillValid();
        f.w.visible<QPushButton>("addImageButton")->click();
        QTRY_VERIFY(f.w.inModal<QAbstractButton>("pickerOptionFile"));
        f.w.inModal<QAbstractButton>("pickerOptionFile")->click();
        QTRY_VERIFY(f.w.visible<QWidget>("pickedImagePreview"));
        // The next step fails with this text; the test expects it both under the submit button and
        // as a toast, the button enabled again, the untrimmed name kept and no navigation.
        f.w.repo.steps.fail(QStringLiteral("The food could not be added"));
        f.submit()->click();
        QTRY_COMPARE(f.submitError(), QStringLiteral("The food could not be added"));
        QCOMPARE(f.w.toastText(), QStringLiteral("The food could not be added"));
        QTRY_VERIFY(f.submit() && f.submit()->isEnabled());
        QCOMPARE(f.field("foodNameField")->text(), QStringLiteral("  Bolani  "));
        QVERIFY(f.w.navigator->calls.isEmpty());
    }

    // The two flags are switch rows: the switch, or a tap anywhere on its row, flips the flag, and
    // the available row's title follows it.
    void availabilityFlagsAreSwitchRows() {
        // A create form starts available and not featured. A click on the available row's title
        // flips the switch and its title text; the featured title stays the same.
        Form f;
        auto* available = f.w.visible<AppSwitch>("availableSwitch");
        auto* featured = f.w.visible<AppSwitch>("featuredSwitch");
        QVERIFY(available && featured);
        QVERIFY(available->isChecked());
        QVERIFY(!featured->isChecked());
        auto* title = f.w.visible<QLabel>("availableSwitchTitle");
        QCOMPARE(title->text(), AppStrings::foodFormAvailabilityOn());
        QTest::mouseClick(title, Qt::LeftButton);
        QVERIFY(!available->isChecked());
        QCOMPARE(title->text(), AppStrings::foodFormAvailabilityOff());
        QCOMPARE(f.w.visible<QLabel>("featuredSwitchTitle")->text(), AppStrings::foodFormFeaturedLabel());
        QTest::mouseClick(featured, Qt::LeftButton);
        QVERIFY(featured->isChecked());
    }

    // The description's 500 characters are a limit, not a window: a key typed into a full
    // description changes nothing.
    void fullDescriptionKeepsItsText() {
        // 250 'a' then 250 'z' fill the 500-character limit exactly. The cursor sits between the
        // two runs, so an accepted 'b' would land in the middle; the unchanged text and cursor at
        // 250 show the key was dropped rather than the end cut off.
        Form f;
        const QString full = QString(250, u'a') + QString(250, u'z');
        f.type("foodDescriptionField", full);
        QPlainTextEdit* edit = f.field("foodDescriptionField")->textEdit();
        edit->setFocus();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(250);
        edit->setTextCursor(cursor);
        QTest::keyClicks(edit, "b");
        QCOMPARE(f.field("foodDescriptionField")->text(), full);
        QCOMPARE(edit->textCursor().position(), 250);
    }

    // A typed name is the stored picture's stand-in text, and no name widens the form: at 500 wide
    // the window keeps its width and the submit button stays in it. The picture is asked for once,
    // not again at each key.
    void typedNameKeepsTheFormWidth_data() {
        // The last row is an 11-letter word repeated 28 times, 308 characters with no blank at
        // which a line could wrap.
        QTest::addColumn<QString>("name");
        QTest::newRow("ordinary") << QStringLiteral("Chicken Tikka Masala with Garlic Naan and Rice");
        QTest::newRow("ordinary, longer")
            << QStringLiteral("Kabuli Palaw with lamb, carrots, raisins, almonds and pistachios");
        QTest::newRow("300 characters without a blank") << QStringLiteral("Abdulrahman").repeated(28);
    }
    void typedNameKeepsTheFormWidth() {
        QFETCH(QString, name);
        testsupport::LoopbackHttp server; // no such picture: the stand-in shows
        // Opens nothing yet, so the stored picture can be pointed at the local server before
        // openEdit.
        Form f(7, 500, 900);
        Food stored = storedFood();
        stored.image = server.url(QStringLiteral("/media/foods/palaw.png"));
        f.w.repo.food.fallback.value = stored;
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<AppImage>("storedImagePreview"));
        // The picture must reach the failed phase after exactly one request, before any typing
        // starts.
        QTRY_COMPARE(int(f.w.visible<AppImage>("storedImagePreview")->phase()), int(AppImage::Phase::failed));
        QCOMPARE(server.requestCount(), 1);
        QLineEdit* edit = f.field("foodNameField")->lineEdit();
        edit->selectAll();
        // Typing over the selected name replaces it key by key; the fallback label must follow the
        // typed name, and the request count still at 1 shows no key asked for the picture again.
        QTest::keyClicks(edit, name);
        testsupport::settleViews();
        QCOMPARE(f.field("foodNameField")->text(), name);
        QCOMPARE(f.w.visible<QLabel>("imageFallback")->text(), name);
        QCOMPARE(f.w.window.width(), 500);
        // A minimum width at most 500 means the layout can shrink to the window; the submit
        // rectangle check catches a button pushed past its right edge. Only the row longer than
        // 100 characters saves a screenshot.
        QVERIFY2(f.w.window.minimumSizeHint().width() <= 500,
                 qPrintable(QString::number(f.w.window.minimumSizeHint().width())));
        QAbstractButton* submit = f.submit();
        QVERIFY(submit);
        const QRect at(submit->mapTo(&f.w.window, QPoint(0, 0)), submit->size());
        QVERIFY2(at.left() >= 0 && at.right() < 500,
                 qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
        QCOMPARE(server.requestCount(), 1);
        if (name.size() > 100)
            testsupport::saveScreenshot(&f.w.window, QStringLiteral("food_form_long_name_500"));
    }

    // A stored description longer than the field's limit is kept whole: the counter shows it over
    // the limit in the error colour, a key that would lengthen it is refused while one that shortens
    // it is taken, and Update sends nothing until the vendor has shortened it, saying why.
    void overLongStoredDescriptionIsKeptWhole() {
        // The 37-character sentence repeated 17 times gives 629 characters, cut to 612, which is
        // 112 over the 500 limit.
        const QString stored = QStringLiteral("Rice with lamb, carrots and raisins. ").repeated(17).left(612);
        QCOMPARE(stored.size(), 612);
        // Opens nothing, so the food with the long description replaces the default before
        // openEdit.
        Form f(7);
        Food food = storedFood();
        food.description = stored;
        f.w.repo.food.fallback.value = food;
        f.openEdit(7);
        QTRY_VERIFY(f.field("foodDescriptionField"));
        AppTextField* field = f.field("foodDescriptionField");
        QCOMPARE(field->text(), stored);
        auto* counter = field->findChild<QLabel*>("fieldCounter");
        QCOMPARE(counter->text(), QStringLiteral("612/500"));
        QCOMPARE(counter->palette().color(QPalette::WindowText), getLightTheme().styles.fieldError.color);

        QPlainTextEdit* edit = field->textEdit();
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // At the end of the text a typed 'x' is refused while Backspace is taken, bringing the
        // counter to 611.
        QTest::keyClicks(edit, "x");
        QCOMPARE(field->text(), stored);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(field->text(), stored.chopped(1));
        QCOMPARE(counter->text(), QStringLiteral("611/500"));

        QTRY_VERIFY(f.submit());
        // Submitting at 611 characters shows the too-long message and sends no updateFood.
        f.submit()->click();
        QCOMPARE(field->errorText(), AppStrings::foodFormDescriptionTooLong(500));
        testsupport::saveScreenshot(&f.w.window, QStringLiteral("food_form_description_over_limit"));
        QTest::qWait(0);
        QCOMPARE(f.w.repo.calls.filter("updateFood").size(), 0);

        // Shortened by the vendor to the limit, it goes as written.
        QTextCursor cursor = edit->textCursor();
        // Removing everything from position 500 leaves exactly 500 characters; 500 = 13 × 37 + 19,
        // so the cut falls inside "carrots" and trimming removes nothing from the saved text.
        cursor.setPosition(500);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QCOMPARE(counter->text(), QStringLiteral("500/500"));
        QCOMPARE(counter->palette().color(QPalette::WindowText), getLightTheme().styles.fieldCounter.color);
        f.w.repo.steps.answer(true);
        f.submit()->click();
        QTRY_COMPARE(f.w.repo.calls.filter("updateFood"), QStringList{"updateFood 7"});
        QCOMPARE(f.w.repo.saved.last().description, std::optional<QString>(stored.left(500).trimmed()));
    }

    // A category name from the service, however long, neither widens the form nor the drop-down's
    // list past the window, and loses its direction controls.
    void longCategoryKeepsTheFormWidth() {
        // The second name starts with the U+202E direction control, which the drop-down is
        // expected to drop, showing plain "Breads".
        const QString longName = QStringLiteral("Abdulrahman").repeated(28);
        // The id only keeps the constructor from opening a screen, so the categories can be
        // replaced before a create screen is opened by hand.
        Form f(7, 500, 900); // nothing open yet
        f.w.repo.categories.fallback.value = {{1, longName}, {2, QStringLiteral("\u202EBreads")}};
        f.screen = f.w.open(new ScreenFoodMenuForm(std::nullopt, &f.w.window));
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        auto* box = f.w.visible<QComboBox>("categoryField");
        QTRY_COMPARE(box->count(), 2);
        f.chooseCategory(0);
        testsupport::settleViews();
        QCOMPARE(f.w.window.width(), 500);
        QVERIFY2(f.w.window.minimumSizeHint().width() <= 500,
                 qPrintable(QString::number(f.w.window.minimumSizeHint().width())));
        const QRect at(box->mapTo(&f.w.window, QPoint(0, 0)), box->size());
        QVERIFY2(at.left() >= 0 && at.right() < 500,
                 qPrintable(QStringLiteral("%1..%2").arg(at.left()).arg(at.right())));
        // The popup's own window is checked too, since a list sized to its longest entry could
        // exceed the form's width.
        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QVERIFY2(box->view()->window()->width() <= 500,
                 qPrintable(QString::number(box->view()->window()->width())));
        box->hidePopup();
        QCOMPARE(box->itemText(0), longName);
        QCOMPARE(box->itemText(1), QStringLiteral("Breads"));
    }

    // Edit: the details fill only from the answer to its own call for its own id.
    void editFillsOnlyFromItsOwnAnswer() {
        Form f(7);
        // The details answer for id 7 is held back, so the form stays in its loading view while
        // other answers arrive.
        auto mine = f.w.repo.food.answerLater(storedFood(7));
        f.openEdit(7);
        QCOMPARE(f.w.visible<QLabel>("foodFormLoadingDetails")->text(), AppStrings::foodFormLoadingDetails());
        QTRY_COMPARE(f.w.repo.calls.filter("getFoodById"), QStringList{"getFoodById 7"});

        // Unrelated answers while it waits: the foods list, and the details of another food.
        f.w.repo.foods.answer({storedFood(3)});
        testsupport::await(f.w.cubit().loadAllFoods());
        Food other = storedFood(8);
        other.name = QStringLiteral("Mantu");
        f.w.repo.food.answer(other);
        testsupport::await(f.w.cubit().fetchFood(8));
        QCOMPARE(f.w.cubit().state().selectedFood->id, 8);
        QVERIFY(f.w.visible<QLabel>("foodFormLoadingDetails"));
        QVERIFY(!f.w.visible<AppTextField>("foodNameField"));

        // Releasing the held answer fills every part: name, chips sorted as 250.00 and 450.00,
        // duration 35, featured on, the category, the stored picture, the update label and the
        // delete section.
        mine->open();
        QTRY_VERIFY(f.w.visible<AppTextField>("foodNameField"));
        QCOMPARE(f.field("foodNameField")->text(), QStringLiteral("Kabuli Palaw"));
        QTRY_COMPARE(f.chips(), (QStringList{"250.00", "450.00"}));
        QCOMPARE(f.field("foodDurationField")->text(), QStringLiteral("35"));
        QVERIFY(f.w.visible<QCheckBox>("featuredSwitch")->isChecked());
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        QCOMPARE(f.w.visible<QComboBox>("categoryField")->currentText(), QStringLiteral("Rice dishes"));
        QTRY_VERIFY(f.w.visible<QWidget>("storedImagePreview"));
        QTRY_VERIFY(f.submit());
        QCOMPARE(f.submit()->text(), AppStrings::update());
        QTRY_VERIFY(f.w.visible<QWidget>("foodDeleteSection"));
    }

    // The category drop-down looks the same for a new food as for an edited one: as tall, and with
    // the entries' icon before its text whether a category is chosen or not.
    void categoryFieldKeepsOneLook() {
        // The create form has no category chosen, yet entry 0 has an icon; the edit form's
        // drop-down must reach the same height. Removing the placeholder icon changes the drawn
        // box, showing an icon was painted with nothing chosen.
        Form create;
        QTRY_VERIFY(create.w.visible<AppDropDown>("categoryField"));
        auto* empty = create.w.visible<AppDropDown>("categoryField");
        QCOMPARE(empty->currentIndex(), -1);
        QVERIFY(!empty->itemIcon(0).isNull());
        Form edit(7);
        edit.openEdit(7);
        QTRY_VERIFY(edit.w.visible<AppDropDown>("categoryField"));
        auto* chosen = edit.w.visible<AppDropDown>("categoryField");
        QCOMPARE(chosen->currentText(), QStringLiteral("Rice dishes"));
        QTRY_COMPARE(chosen->height(), empty->height());
        const QImage before = empty->grab().toImage();
        empty->setPlaceholderIcon(QIcon());
        // The icon's ink goes with it: the box drew one before its placeholder.
        QVERIFY(empty->grab().toImage() != before);
    }

    // While the categories load the drop-down is not there to check; the food keeps its own.
    void editSavesWhileCategoriesLoad() {
        Form f(7);
        // The categories answer is held back so the form shows categoryLoading; the save still
        // goes through and pops, and the gate is released at the end so the pending answer is
        // delivered.
        auto categories = f.w.repo.categories.answerLater(::categories());
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<QWidget>("categoryLoading"));
        f.w.repo.steps.answer(true);
        QTRY_VERIFY(f.submit());
        f.submit()->click();
        QTRY_COMPARE(f.w.repo.calls.filter("updateFood"), QStringList{"updateFood 7"});
        QTRY_COMPARE(f.w.navigator->calls, QStringList{"pop true"});
        categories->open();
    }

    void editAnswerForAnotherIdShowsNotFound() {
        Form f(7);
        // An answer carrying id 9 for a request for id 7 must end in the load error, with a
        // message label and no fields.
        f.w.repo.food.answer(storedFood(9));
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<QWidget>("foodFormLoadError"));
        QVERIFY(f.w.visible<QWidget>("foodFormLoadError")->findChild<QLabel*>() != nullptr);
        QVERIFY(!f.w.visible<AppTextField>("foodNameField"));
    }

    void loadFailureThenRetry() {
        Form f(7);
        // The first details request fails; the message must show both in the error view and as a
        // toast.
        f.w.repo.food.fail(QStringLiteral("The food could not be loaded"));
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<QWidget>("foodFormLoadError"));
        QCOMPARE(f.w.toastText(), QStringLiteral("The food could not be loaded"));
        bool shown = false;
        for (auto* label : f.w.visible<QWidget>("foodFormLoadError")->findChildren<QLabel*>())
            shown = shown || label->text() == QStringLiteral("The food could not be loaded");
        QVERIFY(shown);
        // The last button found in the error view is taken as the retry; the test expects the
        // second getFoodById to succeed and fill the form.
        QAbstractButton* retry = nullptr;
        for (auto* button : f.w.visible<QWidget>("foodFormLoadError")->findChildren<QAbstractButton*>())
            retry = button;
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(f.w.visible<AppTextField>("foodNameField"));
        QCOMPARE(f.w.repo.calls.filter("getFoodById").size(), 2);
    }

    // The delete button carries the delete-forever icon, a picture of its own beside the section's
    // plain delete icon.
    void deleteButtonHasTheDeleteForeverIcon() {
        Form f(7);
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<QAbstractButton>("deleteFoodButton"));
        const QColor error = getLightTheme().colorScheme.error;
        // Icons are compared by their 24×24 rendering in the error colour: equal to DeleteForever
        // and different from Delete.
        const auto picture = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage(); };
        const QImage shown = picture(f.w.visible<QAbstractButton>("deleteFoodButton")->icon());
        QCOMPARE(shown, picture(kit::glyphIcon(kit::Glyph::DeleteForever, error)));
        QVERIFY(shown != picture(kit::glyphIcon(kit::Glyph::Delete, error)));
    }

    // Saving and deleting exclude each other; a delete needs the confirmation.
    void editSaveAndDelete() {
        Form f(7);
        f.openEdit(7);
        QTRY_VERIFY(f.w.visible<AppTextField>("foodNameField"));
        f.type("foodNameField", QStringLiteral("Kabuli Palaw special"));
        // While the update is held back the delete button must be disabled; releasing it pops with
        // true.
        auto gate = f.w.repo.steps.answerLater(true);
        f.submit()->click();
        QTRY_COMPARE(f.w.repo.calls.filter("updateFood"), QStringList{"updateFood 7"});
        QTRY_VERIFY(f.w.visible<QAbstractButton>("deleteFoodButton") &&
                    !f.w.visible<QAbstractButton>("deleteFoodButton")->isEnabled());
        gate->open();
        QTRY_COMPARE(f.w.navigator->calls, QStringList{"pop true"});

        // A second form for deleting: cancelling the confirmation sends nothing, while confirming
        // sends deleteFood 7, shows the deleting text and disables submit until the held answer is
        // released.
        Form d(7);
        d.openEdit(7);
        QTRY_VERIFY(d.w.visible<QAbstractButton>("deleteFoodButton"));
        d.w.visible<QAbstractButton>("deleteFoodButton")->click();
        QTRY_VERIFY(d.w.inModal<QAbstractButton>("cancelButton"));
        d.w.inModal<QAbstractButton>("cancelButton")->click();
        QTRY_VERIFY(!d.w.modal());
        QCOMPARE(d.w.repo.calls.filter("deleteFood").size(), 0);
        d.w.visible<QAbstractButton>("deleteFoodButton")->click();
        QTRY_VERIFY(d.w.inModal<QAbstractButton>("confirmButton"));
        auto deleting = d.w.repo.steps.answerLater(true);
        d.w.inModal<QAbstractButton>("confirmButton")->click();
        QTRY_COMPARE(d.w.repo.calls.filter("deleteFood"), QStringList{"deleteFood 7"});
        QTRY_VERIFY(d.w.visible<QAbstractButton>("deleteFoodButton") &&
                    d.w.visible<QAbstractButton>("deleteFoodButton")->text() ==
                        AppStrings::foodFormDeleting());
        QTRY_VERIFY(d.submit() && !d.submit()->isEnabled());
        deleting->open();
        QTRY_COMPARE(d.w.navigator->calls, QStringList{"pop true"});
    }

    // The delete question's yes is filled in the error colour; its cancel stays a text button.
    void deleteQuestionFillsItsYesInTheErrorColour() {
        Form d(7);
        d.openEdit(7);
        QTRY_VERIFY(d.w.visible<QAbstractButton>("deleteFoodButton"));
        d.w.visible<QAbstractButton>("deleteFoodButton")->click();
        QTRY_VERIFY(d.w.inModal<QAbstractButton>("confirmButton"));
        auto* yes = d.w.inModal<QAbstractButton>("confirmButton");
        auto* no = d.w.inModal<QAbstractButton>("cancelButton");
        QCOMPARE(yes->text(), AppStrings::foodFormDeleteButton());
        QString why;
        // filledBesideText judges the drawn buttons, yes filled in the error colour beside the
        // cancel, and writes its reason into why on failure.
        QVERIFY2(testsupport::filledBesideText(yes, no, getLightTheme().colorScheme.error, &why),
                 qPrintable(why));
        no->click();
        QTRY_VERIFY(!d.w.modal());
        QCOMPARE(d.w.repo.calls.filter("deleteFood").size(), 0);
    }

    void screenshots_data() {
        // Adds the locale, width and name columns read by QFETCH below; each row appends whether
        // the form is in edit mode.
        testsupport::addShotColumns();
        QTest::addColumn<bool>("edit");
        using testsupport::addShotRow;
        addShotRow({"create en 1280", testsupport::kEnUs, 1280, "food_form_create_en"}) << false;
        addShotRow({"create fa 1280", testsupport::kFaAf, 1280, "food_form_create_fa"}) << false;
        addShotRow({"create en 500", testsupport::kEnUs, 500, "food_form_create_en_500"}) << false;
        addShotRow({"edit en 1280", testsupport::kEnUs, 1280, "food_form_edit_en"}) << true;
        addShotRow({"edit fa 1280", testsupport::kFaAf, 1280, "food_form_edit_fa"}) << true;
        addShotRow({"edit fa 500", testsupport::kFaAf, 500, "food_form_edit_fa_500"}) << true;
    }
    void screenshots() {
        QFETCH(kit::AppLocale, locale);
        QFETCH(int, width);
        QFETCH(bool, edit);
        QFETCH(QString, name);
        useLanguage(locale);
        // Height 1500 so the tall form fits; an edit row opens food 7 after construction.
        Form f(edit ? std::optional<qint64>(7) : std::nullopt, width, 1500);
        if (edit)
            f.openEdit(7);
        QTRY_VERIFY(f.w.visible<QComboBox>("categoryField"));
        // A short wait so pending layouts and paints run before the capture.
        QTest::qWait(50);
        testsupport::saveScreenshot(&f.w.window, name);
        // Two rows also capture the price dialog after "abc" is refused, which leaves the dialog
        // open with the invalid-price toast.
        if (name == "food_form_edit_fa" || name == "food_form_create_en") {
            f.w.visible<QPushButton>("addPriceButton")->click();
            QTRY_VERIFY(f.w.inModal<AppTextField>("priceField"));
            f.w.inModal<AppTextField>("priceField")->setText("abc");
            f.w.inModal<QPushButton>("priceSave")->click();
            testsupport::saveScreenshot(&f.w.window, name + "_price_dialog");
        }
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFoodForm)
#include "test_food_form.moc"
