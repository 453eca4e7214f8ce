#include "infrastructure/repositories/repo_employee_impl.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/repositories/failure_translator.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

namespace orvane {

namespace {

using kit::http::Request;
using nlohmann::json;

const QString kManage = QStringLiteral("/api/vendor/manage-carriers/");
const QString kAddCarrier = QStringLiteral("/api/vendor/add-carrier/");

QString carrierPath(qint64 id, const char* action = "") {
    return kManage + QString::number(id) + QLatin1Char('/') + QLatin1String(action);
}

// The "carriers" list of an answer object, each element an object.
const json& carrierList(const json& body) {
    if (!body.is_object())
        throw JsonReadError(std::string("carriers: expected an object, got ") + body.type_name());
    const json* list = jsonread::field(body, "carriers");
    if (!list || !list->is_array())
        throw JsonReadError("carriers: \"carriers\" must be a list");
    for (const auto& element : *list) {
        if (!element.is_object())
            throw JsonReadError(std::string("carriers: expected objects, got ") + element.type_name());
    }
    return *list;
}

} // namespace

QCoro::Task<QList<FreeEmployee>> RepoEmployeeImpl::fetchFreeEmployees() {
    try {
        const auto response = co_await client_.get(QStringLiteral("/api/vendor/carriers-now/"));
        QList<FreeEmployee> carriers;
        for (const auto& element : carrierList(response.data))
            carriers.append(FreeEmployee::fromJson(element));
        co_return carriers;
    } catch (...) {
        failures_.rethrow(QStringLiteral("fetchFreeEmployees"));
    }
}

QCoro::Task<> RepoEmployeeImpl::verifyCarrierOtp(QString phoneNumber, QString code) {
    try {
        json body{{"phone_number", phoneNumber.toStdString()}, {"otp", code.toStdString()}};
        co_await client_.post(kAddCarrier, std::move(body));
    } catch (...) {
        failures_.rethrow(QStringLiteral("verifyCarrierOtp"));
    }
}

QCoro::Task<> RepoEmployeeImpl::sendOtpToCarrier(QString phoneNumber) {
    try {
        json body{{"phone_number", phoneNumber.toStdString()}};
        co_await client_.patch(kAddCarrier, std::move(body));
    } catch (...) {
        failures_.rethrow(QStringLiteral("sendOtpToCarrier"));
    }
}

QCoro::Task<Employee> RepoEmployeeImpl::searchCarrier(QString phoneNumber) {
    // The number goes percent-encoded as a query value: its "+" reaches the service as "+", and an
    // "&", "#" or blank in it cannot add or cut parameters.
    Request request = Request::make("GET", kManage + QStringLiteral("search-carrier/"));
    request.query.append({QStringLiteral("phone_number"), phoneNumber});
    try {
        const auto response = co_await client_.send(std::move(request));
        if (!response.data.is_object())
            throw JsonReadError(std::string("carrier: expected an object, got ") + response.data.type_name());
        co_return Employee::fromJson(response.data);
    } catch (...) {
        // 404: no carrier with that number; 400: the carrier is already one of ours.
        failures_.rethrow(QStringLiteral("searchCarrier"),
                          {{404, &AppStrings::errorCarrierNotFound, AppErrorKind::notFound, false},
                           {400, &AppStrings::errorCarrierAlreadyAdded, AppErrorKind::alreadyAdded, false}});
    }
}

QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> RepoEmployeeImpl::fetchAllEmployees() {
    try {
        const auto response = co_await client_.get(kManage);
        QList<Employee> carriers;
        for (const auto& element : carrierList(response.data))
            carriers.append(Employee::fromJson(element));
        co_return std::pair{carriers, EmployeeStatus::fromJson(response.data)};
    } catch (...) {
        failures_.rethrow(QStringLiteral("fetchAllEmployees"));
    }
}

QCoro::Task<> RepoEmployeeImpl::toggleEmployeeOnline(qint64 id) {
    try {
        co_await client_.get(carrierPath(id, "enable-disable-livetracking/"));
    } catch (...) {
        failures_.rethrow(QStringLiteral("toggleEmployeeOnline"));
    }
}

QCoro::Task<> RepoEmployeeImpl::toggleEmployeeStatus(qint64 id) {
    try {
        co_await client_.get(carrierPath(id, "enable-disable-carrier/"));
    } catch (...) {
        failures_.rethrow(QStringLiteral("toggleEmployeeStatus"));
    }
}

QCoro::Task<> RepoEmployeeImpl::deleteCarrier(qint64 id) {
    try {
        co_await client_.deleteResource(carrierPath(id));
    } catch (...) {
        failures_.rethrow(QStringLiteral("deleteCarrier"));
    }
}

} // namespace orvane
