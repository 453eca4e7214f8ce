/*
 * Sends the vendor conversion, details and sales requests through the shared client. The writes
 * build multipart forms from a RequestCreateVendor, and the reads turn JSON answers into Vendor
 * and VendorOverview. Every failure goes through fail(), which logs it and throws an AppException:
 * a failed request gets the operation's own text, anything else gets the generic one. Creating
 * converts with POST on one path, while the two updates PATCH the details path with different
 * parts of the form.
 */
#include "infrastructure/repositories/repo_vendor_impl.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/services/image_utils.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/http/http_error.h>
#include <kit/core/support/error_text.h>

namespace orvane {

namespace {

using kit::http::HttpError;
using nlohmann::json;

const QString kConvert = QStringLiteral("/api/vendor/convert-to-vendor/");
const QString kDetails = QStringLiteral("/api/vendor/vendor-details/");
const QString kSales = QStringLiteral("/api/vendor/vendor-sales/");
const QString kVendorLabel = QStringLiteral("Create Vendor Error: ");
const QString kOverviewLabel = QStringLiteral("Fetch Overview Error: ");

// The answer of a GET, which must be an object to be read.
const json& objectBody(const json& body, const char* what) {
    // A body that is not an object throws JsonReadError. fail() reports it with the generic text,
    // not the operation's text.
    if (!body.is_object())
        throw JsonReadError(std::string(what) + ": expected an object, got " + body.type_name());
    return body;
}

// Only for the log line; an HttpError carrying no response reads as "no answer".
QString bodyText(const HttpError& error) {
    if (!error.response())
        return QStringLiteral("no answer");
    // Described, never written out whole: the body may nest deeper than the stack goes.
    return QString::fromStdString(jsonread::describe(error.response()->data));
}

} // namespace

void RepoVendorImpl::fail(const QString& label, const QString& requestFailedText,
                          std::exception_ptr error) const {
    try {
        // Rethrowing is how the stored exception's type is told apart.
        std::rethrow_exception(error);
    } catch (const HttpError& e) {
        // The body is described only when logging is on; the throw follows either way.
        if (logger_.enabled())
            logger_.error(label + e.message(), bodyText(e));
        throw AppException(requestFailedText);
    } catch (...) {
        logger_.error(label + kit::errorText(error));
        throw AppException(AppStrings::errorGenericPleaseTryAgain());
    }
}

QCoro::Task<> RepoVendorImpl::createVendor(RequestCreateVendor request) {
    try {
        // The form is built, files loaded and compressed, before anything is sent.
        auto form = co_await request.toFormDataWithLocation(platformFormFiles());
        co_await client_.post(kConvert, std::move(form));
    } catch (...) {
        fail(kVendorLabel, AppStrings::errorVendorCreateFailed(), std::current_exception());
    }
}

QCoro::Task<VendorOverview> RepoVendorImpl::fetchVendorOverview() {
    try {
        const auto response = co_await client_.get(kSales);
        // For example, a JSON array from the sales path throws before fromJson sees it.
        co_return VendorOverview::fromJson(objectBody(response.data, "vendor overview"));
    } catch (...) {
        // fail() is [[noreturn]], so control never reaches the end of this value-returning
        // coroutine.
        fail(kOverviewLabel, AppStrings::errorVendorOverviewFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoVendorImpl::updateVendor(RequestCreateVendor request) {
    try {
        // Sends the form without location, while updateVendorLocation sends only the location
        // part; both PATCH the same details path.
        auto form = co_await request.toFormDataWithoutLocation(platformFormFiles());
        co_await client_.patch(kDetails, std::move(form));
    } catch (...) {
        fail(kVendorLabel, AppStrings::errorVendorUpdateFailed(), std::current_exception());
    }
}

QCoro::Task<Vendor> RepoVendorImpl::fetchVendors() {
    try {
        const auto response = co_await client_.get(kDetails);
        co_return Vendor::fromJson(objectBody(response.data, "vendor"));
    } catch (...) {
        // Shares the vendor label with create and update, so their log lines differ only by the
        // message text.
        fail(kVendorLabel, AppStrings::errorVendorFetchFailed(), std::current_exception());
    }
}

QCoro::Task<> RepoVendorImpl::updateVendorLocation(RequestCreateVendor request) {
    try {
        auto form = co_await request.toFormDataLocation();
        co_await client_.patch(kDetails, std::move(form));
    } catch (...) {
        fail(kVendorLabel, AppStrings::errorVendorLocationUpdateFailed(), std::current_exception());
    }
}

} // namespace orvane
