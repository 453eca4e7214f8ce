#include "infrastructure/services/freed_memory.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

namespace {
// After the answer's readers and the holder's publication are done, off the answer's own path.
constexpr int kDelayMs = 500;
bool pending = false;
} // namespace

void FreedMemory::answerRead(qsizetype answerBytes) {
    if (answerBytes < kLargeAnswer || pending)
        return;
    pending = true;
    QTimer::singleShot(kDelayMs, [] {
        pending = false;
        returnNow();
    });
}

bool FreedMemory::returnNow() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

} // namespace orvane
