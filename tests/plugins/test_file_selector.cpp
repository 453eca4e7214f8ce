/*
 * Checks the file-selector plug-in two ways: the name filter it builds from accepted type groups,
 * called straight through nameFilterFor, and the openFile call, whose dialog is answered by a
 * timer that fires inside the nested loop of testsupport::await. A temporary folder holds the file
 * to pick. Each openFile must have its answer scheduled before the call, since the call does not
 * return until the dialog closes.
 */
#include "support/await.h"

#include <file_selector_plugin.h>
#include <kit/core/engine/messenger.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

using plugins::FileSelectorPlugin;

namespace {

QVariantMap imagesOnly(bool multiple) {
    QVariantMap group{{"label", "Images"}, {"extensions", QStringList{"jpg", "png"}}};
    return {{"acceptedTypeGroups", QVariantList{group}}, {"multiple", multiple}};
}

QFileDialog* shownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Answers the dialog the plug-in opens, once it shows; an empty file cancels it.
void answerDialog(const QString& file) {
    // A zero delay holds the answer until await starts its event loop. QTRY_VERIFY then polls
    // until the plug-in's dialog is visible, and the comparisons check that it asks for one
    // existing file under the single image filter.
    QTimer::singleShot(0, [file] {
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog()));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList{"Images (*.jpg *.png)"});
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        }
    });
}

} // namespace

class TestFileSelector : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void nameFilter_data() {
        QTest::addColumn<QVariantList>("groups");
        QTest::addColumn<QString>("filter");
        QVariantMap images{{"label", "Images"}, {"extensions", QStringList{"jpg", ".png"}}};
        // Only plain extensions survive: "*", the one with a space and the one with a path part
        // are dropped, which leaves "Odd (*.pdf)".
        QVariantMap hostile{{"label", "Odd"}, {"extensions", QStringList{"*", "a b", "../x", "pdf"}}};
        QVariantMap empty{{"label", "None"}, {"extensions", QStringList{}}};
        QTest::newRow("no groups admit every file") << QVariantList() << "";
        QTest::newRow("dots dropped") << QVariantList{images} << "Images (*.jpg *.png)";
        QTest::newRow("only plain extensions") << QVariantList{hostile} << "Odd (*.pdf)";
        QTest::newRow("empty group left out") << QVariantList{empty, images} << "Images (*.jpg *.png)";
    }
    void nameFilter() {
        QFETCH(QVariantList, groups);
        QFETCH(QString, filter);
        QCOMPARE(FileSelectorPlugin::nameFilterFor(groups), filter);
    }

    void openFileAnswersThePathOrNothing() {
        QFile f(dir.filePath("dish.png"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("png");
        f.close();
        FileSelectorPlugin plugin;
        answerDialog(f.fileName());
        const QVariant chosen = testsupport::await(plugin.handle("openFile", imagesOnly(false)));
        QCOMPARE(chosen.toStringList(), QStringList{f.fileName()});
        answerDialog(QString());
        const QVariant cancelled = testsupport::await(plugin.handle("openFile", imagesOnly(false)));
        // Cancelling answers an invalid QVariant, not an empty list, and saveFile is expected to
        // fail with a ChannelError.
        QVERIFY(!cancelled.isValid());
        QVERIFY_THROWS_EXCEPTION(kit::ChannelError,
                                 testsupport::await(plugin.handle("saveFile", QVariant())));
    }
};

QTEST_MAIN(TestFileSelector)
#include "test_file_selector.moc"
