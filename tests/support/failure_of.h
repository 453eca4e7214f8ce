#pragma once

#include "support/await.h"

#include <domain/app_exception.h>

#include <QCoro/QCoroTask>
#include <QString>

namespace testsupport {

// The text an operation failed with; empty when it succeeded.
template <typename T> QString failureOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const orvane::AppException& e) {
        return e.message();
    }
    return {};
}

} // namespace testsupport
