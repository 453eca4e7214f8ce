/*
 * Tests drive MediaPicker::pickMedia through a real window that is shown on screen. A bottom sheet
 * offers camera, file and cancel, and each path is checked against scripted platform channels.
 * FakePlatform makes its own messenger the current one for as long as it lives. It serves the file
 * channel from the start and the permission and camera channels only when asked, and it records
 * every call as a string. Window finds the sheet on the topmost modal overlay and clicks its
 * buttons by object name, while pick runs the coroutine and marks a Picked once it ends. Each test
 * builds the fake before the window, then compares the recorded calls, the files returned and the
 * snack bar on show.
 */
#include "support/widget_support.h"

#include <presentation/utils/media_picker.h>

#include <kit/core/engine/messenger.h>
#include <kit/core/support/file_selector.h>
#include <kit/core/support/image_picker.h>
#include <kit/core/support/permissions.h>
#include <kit/gui/widgets/modal_overlay.h>
#include <kit/gui/widgets/snack_bar.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QtTest>

using namespace orvane;

namespace {

// done is needed because files holds nullopt both before the picker finishes and after a cancel.
// Once done is set, nullopt means nothing was picked, and an empty list means picking ran but no
// file could be read.
struct Picked {
    bool done = false;
    std::optional<QList<PickedFile>> files;
};

// Each test keeps the returned task in a local, and QTRY_VERIFY spins the event loop until done
// turns true.
QCoro::Task<> pick(QWidget* context, Picked* out) {
    out->files = co_await MediaPicker::pickMedia(context);
    out->done = true;
}

// Fake plug-ins on a messenger of the test's own: every call is counted, answers are scripted.
struct FakePlatform {
    // The messenger is made current in the constructor and cleared in the destructor, so the fake
    // must outlive every call the picker sends during a test.
    kit::Messenger messenger;
    // Entries look like "file:openFile", "permission:request:camera" or
    // "camera:pickImage:85:1920".
    QStringList calls;
    // It is returned unchanged for every file-channel method. The default invalid value acts as a
    // cancelled dialog.
    QVariant fileAnswer;
    // On a "request" this status is sent back for the joined permission names.
    QString permissionAnswer = QStringLiteral("granted");
    QVariant cameraAnswer;
    FakePlatform() {
        kit::Messenger::setCurrent(&messenger);
        // The file channel is served from construction on. fileDialogOutcomes clears it with a
        // null handler to act as a missing plug-in.
        messenger.setMethodHandler(kit::FileSelector::kChannel, [this](const QString& m, const QVariant&) {
            return answer(QStringLiteral("file:") + m, fileAnswer);
        });
    }
    ~FakePlatform() { kit::Messenger::setCurrent(nullptr); }
    void servePermissions() {
        messenger.setMethodHandler(kit::Permissions::kChannel, [this](const QString& m, const QVariant& a) {
            // The names asked for are joined with commas, so ["camera"] gives "camera". A call
            // with no permissions list gives an empty string, hence "permission:openAppSettings:".
            const QString asked = a.toMap().value("permissions").toStringList().join(u',');
            const QString call = QStringLiteral("permission:") + m + u':' + asked;
            // A "request" is answered with a map from the asked names to permissionAnswer, and
            // every other method is answered true.
            return answer(call, m == QLatin1String("request")
                                    ? QVariant(QVariantMap{{asked, permissionAnswer}})
                                    : QVariant(true));
        });
    }
    void serveCamera() {
        messenger.setMethodHandler(kit::ImagePicker::kCameraChannel,
                                   [this](const QString& m, const QVariant& a) {
                                       const QVariantMap args = a.toMap();
                                       // Quality and maximum width are recorded as text, so a
                                       // request for quality 85 at width 1920 is logged as
                                       // "camera:pickImage:85:1920".
                                       return answer(QStringLiteral("camera:%1:%2:%3")
                                                         .arg(m, args.value("imageQuality").toString(),
                                                              args.value("maxWidth").toString()),
                                                     cameraAnswer);
                                   });
    }
    // Each call is recorded before it is answered, so calls keeps the order in which the picker
    // reached the platform.
    QCoro::Task<QVariant> answer(QString call, QVariant value) {
        calls.append(call);
        co_return value;
    }
};

struct Window {
    QWidget window;
    // The height is fixed at 720, and sheetWidth passes other widths to check the layout
    // breakpoint.
    explicit Window(int width = 1280) {
        window.resize(width, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget* sheet() {
        // The sheet is the content of the topmost modal overlay over the window, or null when no
        // overlay is open.
        auto* layer = kit::ModalOverlay::topmostOver(&window);
        return layer ? layer->content() : nullptr;
    }
    void choose(const char* option) {
        // This polls until the picker has put up its sheet, then clicks the button whose object
        // name is given.
        QTRY_VERIFY(sheet() && sheet()->isVisible());
        testsupport::clickThroughWindow(sheet()->findChild<QAbstractButton*>(option));
    }
    QString snackText() {
        // This gives the message of the bar currently shown by the window's scaffold messenger, or
        // an empty string when none is shown.
        kit::SnackBar* bar = kit::ScaffoldMessenger::of(&window)->current();
        return bar ? bar->message() : QString();
    }
};

// It returns the full path, which serves both as a file-dialog answer and as a camera answer.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

} // namespace

class TestMediaPicker : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // The keys are mapped to fixed English, so texts such as the permission message can be
    // compared word for word.
    void initTestCase() {
        testsupport::useTranslations(dir,
                                     {{"media_picker.add_photos", "Add a photo"},
                                      {"media_picker.choose_source", "Choose where the picture comes from"},
                                      {"media_picker.camera", "Camera"},
                                      {"media_picker.camera_subtitle", "Take a new photo"},
                                      {"media_picker.file", "File"},
                                      {"media_picker.file_subtitle", "Choose a picture on this computer"},
                                      {"media_picker.cancel", "Cancel"},
                                      {"media_picker.permission_denied", "The camera is not allowed"}});
    }

    void cancellingStartsNoPicking_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "cancel";
        QTest::newRow("tap outside") << "outside";
        QTest::newRow("back action") << "back";
    }
    // Each way of closing the sheet ends with nullopt and no recorded call. The permission channel
    // is served but never touched, so nothing is asked before a source is chosen.
    void cancellingStartsNoPicking() {
        QFETCH(QString, how);
        FakePlatform platform;
        platform.servePermissions();
        Window w;
        Picked picked;
        auto task = pick(&w.window, &picked);
        QTRY_VERIFY(w.sheet() && w.sheet()->isVisible());
        if (how == "cancel")
            w.choose("pickerCancel");
        else if (how == "outside")
            testsupport::clickThroughWindow(&w.window, QPoint(5, 5));
        else
            testsupport::keyThroughWindow(&w.window, Qt::Key_Escape);
        QTRY_VERIFY(picked.done);
        QCOMPARE(picked.files, std::nullopt);
        QCOMPARE(platform.calls, QStringList());
    }

    void aChosenFileComesBackWithItsBytes() {
        FakePlatform platform;
        const QByteArray bytes("\x89PNG fake picture bytes");
        // The answer is a list with one path, and the file name holds a space that must come back
        // unchanged.
        platform.fileAnswer = QStringList{writeFile(dir, "menu photo.png", bytes)};
        Window w;
        Picked picked;
        auto task = pick(&w.window, &picked);
        w.choose("pickerOptionFile");
        QTRY_VERIFY(picked.done);
        // The file source makes only the openFile call and asks for no permission.
        QCOMPARE(platform.calls, QStringList{"file:openFile"});
        QVERIFY(picked.files);
        QCOMPARE(picked.files->size(), 1);
        const PickedFile& file = picked.files->first();
        QCOMPARE(file.name, QStringLiteral("menu photo.png"));
        QCOMPARE(file.path, dir.filePath("menu photo.png"));
        QCOMPARE(file.bytes, std::optional<QByteArray>(bytes));
        QCOMPARE(file.size, bytes.size());
    }

    void fileDialogOutcomes_data() {
        QTest::addColumn<bool>("served");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("consoleLine");
        // A cancelled dialog gives nullopt with no console line. An unreadable path and an
        // unserved channel each log a "File picker error: " warning, and the missing handler adds
        // "missing_plugin".
        QTest::newRow("cancelled dialog") << true << QVariant() << QString();
        QTest::newRow("unreadable file")
            << true << QVariant(QStringList{"/nonexistent/x.png"}) << "File picker error: ";
        QTest::newRow("no plug-in") << false << QVariant() << "File picker error: missing_plugin";
    }
    void fileDialogOutcomes() {
        QFETCH(bool, served);
        QFETCH(QVariant, answer);
        QFETCH(QString, consoleLine);
        FakePlatform platform;
        platform.fileAnswer = answer;
        if (!served)
            platform.messenger.setMethodHandler(kit::FileSelector::kChannel, nullptr);
        // ignoreMessage requires the warning to appear. The pattern is anchored only at the start,
        // so only the prefix has to match.
        if (!consoleLine.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^" + QRegularExpression::escape(consoleLine)));
        Window w;
        Picked picked;
        auto task = pick(&w.window, &picked);
        w.choose("pickerOptionFile");
        QTRY_VERIFY(picked.done);
        QCOMPARE(picked.files, std::nullopt);
    }

    // Columns: whether the permission channel is served, the status it answers, whether the camera
    // channel is served, the expected warning, the expected recorded calls, and whether the
    // permission message replaces the earlier bar.
    void cameraRoad_data() {
        QTest::addColumn<bool>("permissions");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QString>("consoleLine");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("snack");
        const QString request = "permission:request:camera";
        // With no channel served at all, nothing is recorded and the camera picker logs
        // missing_plugin.
        QTest::newRow("desktop: nothing answers")
            << false << "" << false << "Camera picker error: missing_plugin" << QStringList() << false;
        QTest::newRow("granted, no camera capture")
            << true << "granted" << false << "Camera picker error: missing_plugin" << QStringList{request}
            << false;
        // Denied and restricted stop the camera path before capture, with no warning and no
        // message.
        QTest::newRow("denied returns silently")
            << true << "denied" << true << "" << QStringList{request} << false;
        QTest::newRow("restricted returns silently")
            << true << "restricted" << true << "" << QStringList{request} << false;
        // Only permanentlyDenied opens the app settings, exactly once, and shows the permission
        // message.
        QTest::newRow("permanently denied opens the settings once")
            << true << "permanentlyDenied" << true << ""
            << QStringList{request, "permission:openAppSettings:"} << true;
        // cameraAnswer stays invalid, so capture returns nothing and the result is nullopt without
        // a warning. The call shows quality 85 and maximum width 1920.
        QTest::newRow("granted, camera cancelled")
            << true << "granted" << true << "" << QStringList{request, "camera:pickImage:85:1920"} << false;
    }
    void cameraRoad() {
        QFETCH(bool, permissions);
        QFETCH(QString, status);
        QFETCH(bool, camera);
        QFETCH(QString, consoleLine);
        QFETCH(QStringList, calls);
        QFETCH(bool, snack);
        FakePlatform platform;
        if (permissions)
            platform.servePermissions();
        if (camera)
            platform.serveCamera();
        platform.permissionAnswer = status;
        if (!consoleLine.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^" + QRegularExpression::escape(consoleLine)));
        else
            QTest::failOnWarning(QRegularExpression("."));
        Window w;
        // The permission message replaces a bar that is showing instead of waiting behind it.
        kit::ScaffoldMessenger::of(&w.window)->showSnackBar(
            kit::SnackBar::plain(QStringLiteral("earlier"), std::chrono::minutes(1)));
        Picked picked;
        auto task = pick(&w.window, &picked);
        w.choose("pickerOptionCamera");
        QTRY_VERIFY(picked.done);
        QCOMPARE(picked.files, std::nullopt);
        QCOMPARE(platform.calls, calls);
        QCOMPARE(w.snackText(),
                 snack ? QStringLiteral("The camera is not allowed") : QStringLiteral("earlier"));
    }

    void cameraPhotoComesBackNamedByItsLastComponent() {
        FakePlatform platform;
        platform.servePermissions();
        platform.serveCamera();
        platform.cameraAnswer = writeFile(dir, "IMG_0001.jpg", "jpeg bytes");
        Window w;
        Picked picked;
        auto task = pick(&w.window, &picked);
        w.choose("pickerOptionCamera");
        QTRY_VERIFY(picked.done);
        QVERIFY(picked.files);
        QCOMPARE(picked.files->size(), 1);
        QCOMPARE(picked.files->first().name, QStringLiteral("IMG_0001.jpg"));
        // 10 is the byte length of "jpeg bytes".
        QCOMPARE(picked.files->first().size, 10);

        // A photo that cannot be read is left out, with its console line.
        platform.cameraAnswer = QStringLiteral("/gone/IMG_0002.jpg");
        // The warning names only the last path component, IMG_0002.jpg.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error reading file IMG_0002.jpg: "));
        Picked unreadable;
        auto again = pick(&w.window, &unreadable);
        w.choose("pickerOptionCamera");
        QTRY_VERIFY(unreadable.done);
        // An unreadable photo yields an empty list rather than nullopt, so the pick still counts
        // as having run.
        QCOMPARE(unreadable.files, std::optional<QList<PickedFile>>(QList<PickedFile>()));
    }

    void fileNameIsTheLastComponent_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("posix") << "/home/v/Pictures/a.jpg"
                               << "a.jpg";
        QTest::newRow("windows") << "C:\\Users\\v\\Pictures\\a.jpg"
                                 << "a.jpg";
        QTest::newRow("mixed") << "C:/cache\\camera/b.png"
                               << "b.png";
        QTest::newRow("bare name") << "c.png"
                                   << "c.png";
    }
    void fileNameIsTheLastComponent() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        // Both "/" and "\" count as separators, so mixed paths work and a bare name comes back
        // whole.
        QCOMPARE(kit::fileNameOfPath(path), name);
    }

    // Above a 600 window the sheet is 460 wide. At 600 and below it is the window width minus 24,
    // so 600 gives 576 and 500 gives 476.
    void sheetWidth_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("sheet");
        QTest::newRow("1280") << 1280 << 460;
        QTest::newRow("601") << 601 << 460;
        QTest::newRow("600") << 600 << 576;
        QTest::newRow("500") << 500 << 476;
    }
    void sheetWidth() {
        QFETCH(int, window);
        QFETCH(int, sheet);
        FakePlatform platform;
        Window w(window);
        Picked picked;
        auto task = pick(&w.window, &picked);
        QTRY_VERIFY(w.sheet() && w.sheet()->isVisible());
        QCOMPARE(w.sheet()->width(), sheet);
        // geometry().bottom() is the last pixel row, so for a 720 window the sheet ends at row 719
        // - kSheetMargin, leaving kSheetMargin pixels below it.
        QCOMPARE(w.sheet()->geometry().bottom(), w.window.height() - 1 - MediaPicker::kSheetMargin);
        if (window == 1280 || window == 500)
            testsupport::saveScreenshot(&w.window, QStringLiteral("media_picker_%1").arg(window));
        // Escape closes the sheet, so the coroutine ends before the fake and the window are
        // destroyed.
        testsupport::keyThroughWindow(&w.window, Qt::Key_Escape);
        QTRY_VERIFY(picked.done);
    }
};

QTEST_MAIN(TestMediaPicker)
#include "test_media_picker.moc"
