#pragma once

#include "support/await.h"

#include <domain/app_exception.h>

#include <QCoro/QCoroTask>
#include <QString>

namespace testsupport {

// The text a repository or holder operation failed with (its kind in *kind); empty when it did
// not fail.
template <typename T> QString failureOf(QCoro::Task<T> task, orvane::AppErrorKind* kind = nullptr) {
    try {
        testsupport::await(std::move(task));
    } catch (const orvane::AppException& e) {
        if (kind)
            *kind = e.kind();
        return e.message();
    }
    return {};
}

} // namespace testsupport
