#pragma once

#include <QTest>

namespace testsupport {

template <typename Suite> int runSuite(int argc, char** argv) {
    Suite suite;
    return QTest::qExec(&suite, argc, argv);
}

// Runs several QtTest suites in one executable under one application object.
template <typename Application, typename... Suites> int runSuites(int argc, char** argv) {
    Application app(argc, argv);
    int status = 0;
    ((status |= runSuite<Suites>(argc, argv)), ...);
    return status;
}

} // namespace testsupport
