// Libraries loaded at their first use: found beside the library that asks, or why not.
#include "support/test_env.h"

#include <kit/core/support/library_folder.h>
#include <kit/core/support/module_entry.h>

#include <QtTest>

class TestModuleEntry : public QObject {
    Q_OBJECT
private slots:
    // error is an expected prefix of the returned text; empty means the load must succeed. Only a
    // prefix is compared because the loader's own message after it varies.
    void loading_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("error");
        const QString bundle = testsupport::bundleDir();
        QTest::newRow("found") << bundle + "/libkit_phone.so"
                               << "kit_phone_rules" << QString();
        QTest::newRow("missing") << "/nonexistent/libkit_phone.so"
                                 << "kit_phone_rules"
                                 << "/nonexistent/libkit_phone.so could not be loaded: ";
        QTest::newRow("a library without the entry")
            << bundle + "/libkit_phone.so"
            << "no_such_entry" << bundle + "/libkit_phone.so has no no_such_entry";
    }
    void loading() {
        QFETCH(QString, path);
        QFETCH(QString, symbol);
        QFETCH(QString, error);
        // The symbol name is passed as a Latin-1 C string that lives only until the end of this
        // full expression.
        const kit::ModuleEntry entry = kit::loadModuleEntry(path, symbol.toLatin1().constData());
        QVERIFY2(entry.error.startsWith(error), qPrintable(entry.error));
        // An empty prefix matches any text, so for the success row this line is the real check: a
        // function exactly when no error is expected.
        QCOMPARE(entry.function != nullptr, error.isEmpty());
    }

    // Beside the library that holds the anchor, wherever the bundle lies.
    void besideTheAskingLibrary() {
        // An address inside the kit library serves as anchor; the entry is looked for in the
        // folder of the library that holds it.
        const void* anchor = reinterpret_cast<const void*>(&kit::libraryFolderOf);
        const kit::ModuleEntry found =
            kit::loadModuleEntryBeside(anchor, "libkit_phone.so", "kit_phone_rules");
        QVERIFY2(found.function, qPrintable(found.error));
        const kit::ModuleEntry byPath =
            kit::loadModuleEntry(testsupport::bundleDir() + "/libkit_phone.so", "kit_phone_rules");
        // Equal function pointers show that both calls reached one loaded library.
        QVERIFY(found.function == byPath.function); // the same library, loaded once
        const kit::ModuleEntry missing = kit::loadModuleEntryBeside(anchor, "libnone.so", "kit_phone_rules");
        QVERIFY(!missing.function);
        // The error names the path built from the anchor's folder, which here is the bundle
        // folder.
        QVERIFY2(missing.error.startsWith(testsupport::bundleDir() + "/libnone.so could not be loaded: "),
                 qPrintable(missing.error));
    }
};

QTEST_GUILESS_MAIN(TestModuleEntry)
#include "test_module_entry.moc"
