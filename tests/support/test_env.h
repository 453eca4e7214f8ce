#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Paths the build hands to the tests.
QString bundleDir();
QString toolsDir();
QString testDataDir();
QString testAppLibrary();

// Points the shared preferences at a file inside dir, unloaded.
void usePreferencesIn(const QTemporaryDir& dir);

} // namespace testsupport
