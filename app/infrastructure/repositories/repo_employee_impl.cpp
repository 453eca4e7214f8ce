/*
 * Carrier endpoints of the vendor REST API. Each method builds a path, and for some a JSON body,
 * sends it through the shared HTTP client, and hands the pending request to readAnswer. readAnswer
 * also gets a reader for the answer body, the class's FailureTranslator and a policy naming the
 * operation; the policy for searchCarrier also lists particular statuses with their own texts.
 * Nothing is kept between calls, so the methods can be called in any order.
 */
#include "infrastructure/repositories/repo_employee_impl.h"

#include "domain/app_exception.h"
#include "infrastructure/repositories/employee_answers.h"
#include "infrastructure/repositories/failure_translator.h"
#include "infrastructure/services/logger_service.h"
#include "presentation/resources/app_string.h"

#include <QUrl>

namespace orvane {

namespace {

using nlohmann::json;

const QString kManage = QStringLiteral("/api/vendor/manage-carriers/");
const QString kAddCarrier = QStringLiteral("/api/vendor/add-carrier/");

// Builds "<kManage><id>/<action>". For example, id 7 with "enable-disable-carrier/" gives
// /api/vendor/manage-carriers/7/enable-disable-carrier/, and the default empty action leaves
// /api/vendor/manage-carriers/7/, which addresses the carrier itself.
QString carrierPath(qint64 id, const char* action = "") {
    return kManage + QString::number(id) + QLatin1Char('/') + QLatin1String(action);
}

} // namespace

QCoro::Task<QList<FreeEmployee>> RepoEmployeeImpl::fetchFreeEmployees() {
    return readAnswer(client_.get(QStringLiteral("/api/vendor/carriers-now/")),
                      &employeeanswers::readFreeEmployees, failures_, {QStringLiteral("fetchFreeEmployees")});
}

QCoro::Task<> RepoEmployeeImpl::verifyCarrierOtp(QString phoneNumber, QString code) {
    // Checking the code and sending the code share the kAddCarrier path and differ only by verb.
    // Here it is a POST with the number and the code; sendOtpToCarrier sends a PATCH with only the
    // number.
    nlohmann::ordered_json body{{"phone_number", phoneNumber.toStdString()}, {"otp", code.toStdString()}};
    return readAnswer(client_.post(kAddCarrier, std::move(body)), ignoreBody, failures_,
                      {QStringLiteral("verifyCarrierOtp")});
}

QCoro::Task<> RepoEmployeeImpl::sendOtpToCarrier(QString phoneNumber) {
    json body{{"phone_number", phoneNumber.toStdString()}};
    return readAnswer(client_.patch(kAddCarrier, std::move(body)), ignoreBody, failures_,
                      {QStringLiteral("sendOtpToCarrier")});
}

QCoro::Task<Employee> RepoEmployeeImpl::searchCarrier(QString phoneNumber) {
    // The service reads the number with its leading "+" as it stands. Every other character that
    // means something in an address is percent-encoded, so that an "&", "#" or blank in it cannot
    // add or cut parameters.
    const QString number = QString::fromLatin1(QUrl::toPercentEncoding(phoneNumber, "+"));
    // For example, "+98 912&x" goes out as "+98%20912%26x": the "+" stays as typed, the blank
    // becomes %20 and the "&" becomes %26.
    return readAnswer(client_.get(kManage + QStringLiteral("search-carrier/?phone_number=") + number),
                      &employeeanswers::readCarrier, failures_,
                      // 404: no carrier with that number; 400: the carrier is already one of ours.
                      {QStringLiteral("searchCarrier"),
                       {{404, &AppStrings::errorCarrierNotFound, AppErrorKind::notFound, false},
                        {400, &AppStrings::errorCarrierAlreadyAdded, AppErrorKind::alreadyAdded, false}}});
}

QCoro::Task<std::pair<QList<Employee>, EmployeeStatus>> RepoEmployeeImpl::fetchAllEmployees() {
    return readAnswer(client_.get(kManage), &employeeanswers::readEmployees, failures_,
                      {QStringLiteral("fetchAllEmployees")});
}

QCoro::Task<> RepoEmployeeImpl::toggleEmployeeOnline(qint64 id) {
    // Sent as a GET with no body. The request carries only the carrier's id and no wanted state;
    // toggleEmployeeStatus below works the same way on its own path.
    return readAnswer(client_.get(carrierPath(id, "enable-disable-livetracking/")), ignoreBody, failures_,
                      {QStringLiteral("toggleEmployeeOnline")});
}

QCoro::Task<> RepoEmployeeImpl::toggleEmployeeStatus(qint64 id) {
    return readAnswer(client_.get(carrierPath(id, "enable-disable-carrier/")), ignoreBody, failures_,
                      {QStringLiteral("toggleEmployeeStatus")});
}

QCoro::Task<> RepoEmployeeImpl::deleteCarrier(qint64 id) {
    // With no action, carrierPath ends at "<id>/", so the DELETE goes to the carrier itself.
    return readAnswer(client_.deleteResource(carrierPath(id)), ignoreBody, failures_,
                      {QStringLiteral("deleteCarrier")});
}

} // namespace orvane
