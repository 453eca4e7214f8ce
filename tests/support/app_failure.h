#pragma once

#include "support/await.h"

#include <domain/app_exception.h>

#include <QString>

namespace testsupport {

// The text a repository or holder operation failed with; empty when it did not fail.
template <typename T> QString failureOf(QCoro::Task<T> task) {
    try {
        testsupport::await(std::move(task));
    } catch (const orvane::AppException& e) {
        return e.message();
    }
    return {};
}

} // namespace testsupport
