#pragma once

#include "support/await.h"
#include "support/fake_service_process.h"

#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/secure_storage_service.h>

#include <kit/core/storage/secure_store.h>

#include <chrono>
#include <memory>

namespace testsupport {

// A REST session to the stand-in service, signed in with a token pair the service issued and kept
// in a store in memory, as a sign-in leaves it.
inline std::unique_ptr<orvane::RestSession> signedInSession(FakeServiceProcess& service) {
    using orvane::SecureStorageService;
    auto& store = SecureStorageService::instance();
    store.setStore(std::make_unique<kit::MemorySecureStore>());
    const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
    await(store.write(SecureStorageService::kAuthToken, pair[QStringLiteral("access")].toString()));
    await(store.write(SecureStorageService::kRefreshToken, pair[QStringLiteral("refresh")].toString()));
    auto session = std::make_unique<orvane::RestSession>(
        kit::http::ClientOptions{service.baseUrl(), std::chrono::seconds(5)}, store);
    session->installInterceptors();
    return session;
}

// The next request to path is answered with status and, when given, body.
inline void answerNext(FakeServiceProcess& service, int status, const QString& path,
                       const QJsonObject& body = {}) {
    QJsonObject rule{{QStringLiteral("status"), status}, {QStringLiteral("path"), path}};
    if (!body.isEmpty())
        rule.insert(QStringLiteral("body"), body);
    service.control(QStringLiteral("fail"), rule);
}

} // namespace testsupport
