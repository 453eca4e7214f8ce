/*
 * Reads the folders the build hands to the tests from environment variables, finds the test app
 * library beside the test binary, and points the shared preferences at a file in a temporary
 * folder.
 */
#include "support/test_env.h"

#include <kit/core/storage/preferences.h>

#include <QCoreApplication>
#include <QDir>

namespace testsupport {

QString bundleDir() {
    return qEnvironmentVariable("ORVANE_BUNDLE_DIR");
}
QString toolsDir() {
    return qEnvironmentVariable("ORVANE_TOOLS_DIR");
}
QString testDataDir() {
    return qEnvironmentVariable("ORVANE_TEST_DATA");
}
QString testAppLibrary() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/data/test_app.so");
}

void usePreferencesIn(const QTemporaryDir& dir) {
    kit::Preferences::shared().useFile(QDir(dir.path()).filePath(QStringLiteral("preferences.ini")));
}

} // namespace testsupport
