#pragma once

#include "domain/app_exception.h"
#include "presentation/resources/app_string.h"

#include <QString>

#include <exception>

namespace orvane {

// The text a failed state-holder step stores: the repository's translated text, else the generic
// one (a failure that is no AppException carries no text fit to show).
inline QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.message();
    } catch (...) {
        return AppStrings::errorGenericPleaseTryAgain();
    }
}

} // namespace orvane
