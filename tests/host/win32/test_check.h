#pragma once

// The Windows unit tests' one assertion: prints each named check and counts the failures, which
// checkSummary turns into the exit code.
#include <cstdio>

inline int& checkFailures() {
    static int failures = 0;
    return failures;
}

inline void check(bool ok, const char* name) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", name);
    if (!ok)
        ++checkFailures();
}

inline int checkSummary() {
    std::printf("%d failed\n", checkFailures());
    return checkFailures() == 0 ? 0 : 1;
}
