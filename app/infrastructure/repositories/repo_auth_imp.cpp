/*
 * Implements the sign-in and profile requests over an HTTP client. Each method sends one request,
 * reads an object body into a model, logs any failure and throws an AppException with a message
 * from AppStrings. A catch for HttpError comes first so its message and described body can be
 * logged, and anything else, such as a JsonReadError from objectBody, falls to catch(...).
 * completeAuth for an existing user and verifyOTP store the returned tokens through writeSession,
 * under the account epoch they read before sending.
 */
#include "infrastructure/repositories/repo_auth_imp.h"

#include "domain/app_exception.h"
#include "domain/json_read.h"
#include "infrastructure/services/logger_service.h"
#include "infrastructure/services/secure_storage_service.h"
#include "presentation/resources/app_string.h"

#include <kit/core/support/error_text.h>
#include <kit/core/support/picked_file.h>

namespace orvane {

namespace {

using kit::http::HttpError;
using kit::http::MultipartForm;
using nlohmann::json;

// The answer's body as printed in a log line, described, never written out whole; "null" when
// there was none.
QString bodyText(const HttpError& e) {
    // An HttpError with no response gives the word null, so the log line still has a body part.
    if (!e.response())
        return QStringLiteral("null");
    return QString::fromStdString(jsonread::describe(e.response()->data));
}

// The returned reference points into response, so callers pass it to fromJson in the same
// statement while response is still alive.
const json& objectBody(const kit::http::Response& response, const char* what) {
    if (!response.data.is_object())
        throw JsonReadError(std::string(what) + ": expected an object, got " + response.data.type_name());
    return response.data;
}

} // namespace

RepoAuthImp::RepoAuthImp(kit::http::HttpClient& client, const LoggerService& logger,
                         SecureStorageService& store)
    : client_(client)
    , logger_(logger)
    , store_(store) {}

// entries is taken by value so the coroutine frame owns it across every suspension. The entries
// are written in the order given, and the first failure ends the loop.
QCoro::Task<> RepoAuthImp::writeSession(quint64 epoch, QList<std::pair<QString, QString>> entries) {
    QStringList written;
    // The failure is held here because co_await may not appear inside a catch handler, so the
    // cleanup below has to run after the loop.
    std::exception_ptr failure;
    for (const auto& [key, value] : entries) {
        try {
            // Dropped when a sign-out began since the sign-in was asked for: nothing of it stays.
            if (!co_await store_.writeForAccount(epoch, key, value))
                throw std::runtime_error("the sign-in's account ended before its tokens were stored");
            // Only keys whose write succeeded are recorded, so the cleanup removes exactly those.
            written.append(key);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
    }
    // Every entry was written, so the session is complete.
    if (!failure)
        co_return;
    // Undoes the partial session. A failed removal is logged and skipped, so the error rethrown
    // below is always the write's own.
    for (const QString& key : written) {
        try {
            co_await store_.remove(key);
        } catch (...) {
            logger_.error(QStringLiteral("Could not remove ") + key +
                              QStringLiteral(" after a failed sign-in"),
                          kit::errorText(std::current_exception()));
        }
    }
    std::rethrow_exception(failure);
}

// Asks for a code for phoneNumber. Any failure is logged and becomes errorAuthLoginFailed.
QCoro::Task<AuthResponse> RepoAuthImp::authenticate(QString phoneNumber) {
    try {
        MultipartForm form;
        form.addField(QStringLiteral("phone_number"), phoneNumber);
        form.addField(QStringLiteral("role"), QStringLiteral("1"));
        const auto response = co_await client_.patch(kLoginPath, std::move(form));
        co_return AuthResponse::fromJson(objectBody(response, "phone step"));
    } catch (const HttpError& e) {
        logger_.error(QStringLiteral("Login Error : ") + e.message());
    } catch (...) {
        logger_.error(QStringLiteral("Login failed"), kit::errorText(std::current_exception()));
    }
    // Reached only through a catch, because the try block always returns.
    throw AppException(AppStrings::errorAuthLoginFailed());
}

QCoro::Task<> RepoAuthImp::completeAuth(ParamsRegister params) {
    try {
        // Read before the request goes out, so the later write is tied to the account as it was
        // when this call began.
        const quint64 epoch = store_.accountEpoch();
        json body = params.toJson();
        // The log gets a copy because body is moved into the request.
        json shown = body;
        shown.erase("otp"); // the typed code stays out of the log
        logger_.info(QStringLiteral("user info : ") + QString::fromStdString(shown.dump()));
        const auto response = co_await client_.post(kLoginPath, std::move(body));
        // A new user's registration returns no tokens, so the answer is not read and nothing is
        // stored.
        if (params.type == AuthType::newUser) {
            logger_.info(QStringLiteral("Registration sent; the code check follows"));
            co_return;
        }
        const TokenResponse tokens = TokenResponse::fromJson(objectBody(response, "token pair"));
        QList<std::pair<QString, QString>> entries{
            {SecureStorageService::kAuthToken, tokens.accessToken},
            {SecureStorageService::kRefreshToken, tokens.refreshToken},
            {SecureStorageService::kAuthId, QString::number(tokens.id)}};
        co_await writeSession(epoch, std::move(entries));
        co_return;
    } catch (const HttpError& e) {
        if (logger_.enabled())
            logger_.error(e.message(), QStringLiteral("Response data: ") + bodyText(e));
        // A response whose "detail" is the text invalid_otp gives the invalid-code message. Any
        // other HttpError gives the profile failure, and non-HTTP failures, including a failed
        // token write, give the generic message.
        const json* detail = e.response() ? jsonread::field(e.response()->data, "detail") : nullptr;
        if (detail && detail->is_string() && detail->get_ref<const std::string&>() == "invalid_otp")
            throw AppException(AppStrings::errorAuthInvalidOtp());
        throw AppException(AppStrings::errorAuthCompleteProfileFailed());
    } catch (...) {
        logger_.error(QStringLiteral("Unknown error occurred: ") + kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorGenericPleaseTryAgain());
}

QCoro::Task<> RepoAuthImp::verifyOTP(ParamsVerifyOtp params) {
    try {
        // As in completeAuth, the epoch is taken before sending.
        const quint64 epoch = store_.accountEpoch();
        json body = params.toJson();
        const auto response = co_await client_.post(kVerifyPath, std::move(body));
        // A 2xx status other than 200 or 201 is turned into an error here, and catch(...) reports
        // it as a failed verification.
        if (response.status != 200 && response.status != 201) {
            logger_.error(QStringLiteral("Unexpected status code: %1").arg(response.status));
            throw std::runtime_error("unexpected status " + std::to_string(response.status));
        }
        const TokenResponse tokens = TokenResponse::fromJson(objectBody(response, "token pair"));
        // Not the order of completeAuth: the id comes before the refresh token here.
        QList<std::pair<QString, QString>> entries{
            {SecureStorageService::kAuthToken, tokens.accessToken},
            {SecureStorageService::kAuthId, QString::number(tokens.id)},
            {SecureStorageService::kRefreshToken, tokens.refreshToken}};
        co_await writeSession(epoch, std::move(entries));
        co_return;
    } catch (const HttpError& e) {
        if (logger_.enabled())
            logger_.error(e.message(), QStringLiteral("Response data: ") + bodyText(e));
    } catch (...) {
        logger_.error(QStringLiteral("Unexpected error in verifyOTP: ") +
                      kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorAuthVerifyOtpFailed());
}

QCoro::Task<> RepoAuthImp::resendOtp(QString phoneNumber, AuthType type) {
    try {
        // AuthType::existUser maps to existing_user, and every other value maps to new_user.
        json body{{"phone_number", phoneNumber.toStdString()},
                  {"type", type == AuthType::existUser ? "existing_user" : "new_user"}};
        // The answer's body is not read, so only a thrown error counts as failure.
        co_await client_.post(kResendPath, std::move(body));
        co_return;
    } catch (...) {
        logger_.error(QStringLiteral("Resend OTP failed"), kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorAuthResendOtpFailed());
}

QCoro::Task<User> RepoAuthImp::fetchCurrentUserData() {
    try {
        const auto response = co_await client_.get(kUserDetailPath);
        // A body that is not an object, or a User::fromJson failure, ends in
        // errorAuthFetchUserFailed.
        co_return User::fromJson(objectBody(response, "user"));
    } catch (...) {
        logger_.error(QStringLiteral("Fetch user failed"), kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorAuthFetchUserFailed());
}

QCoro::Task<> RepoAuthImp::updateProfile(UpdatePofileFormData data) {
    try {
        MultipartForm form;
        // Fields without a value are left out of the form, so only the given ones are sent.
        if (data.name)
            form.addField(QStringLiteral("name"), *data.name);
        if (data.language)
            form.addField(QStringLiteral("profile.pf_lang"), *data.language);
        if (data.picturePath) {
            // Read when the request goes out; a Windows path gives its last component too.
            form.addFileFromPath(QStringLiteral("profile.picture"), *data.picturePath,
                                 kit::fileNameOfPath(*data.picturePath));
        }
        // The file at picturePath is read only when the request is sent, so a path that cannot be
        // read fails here and becomes errorAuthUpdateProfileFailed.
        co_await client_.patch(kUserDetailPath, std::move(form));
        co_return;
    } catch (const HttpError& e) {
        if (logger_.enabled())
            logger_.error(QStringLiteral("Update Profile Error: ") + bodyText(e));
    } catch (...) {
        logger_.error(QStringLiteral("Update profile failed"), kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorAuthUpdateProfileFailed());
}

QCoro::Task<> RepoAuthImp::deleteAccount() {
    try {
        // Deletion is a GET request, and its answer is not read.
        co_await client_.get(kDeletePath);
        logger_.info(QStringLiteral("Account deleted"));
        co_return;
    } catch (const HttpError& e) {
        logger_.error(QStringLiteral("Delete Account Error: ") + e.message());
    } catch (...) {
        logger_.error(QStringLiteral("Delete account failed"), kit::errorText(std::current_exception()));
    }
    throw AppException(AppStrings::errorAuthDeleteAccountFailed());
}

} // namespace orvane
