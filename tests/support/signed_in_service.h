#pragma once

#include "support/await.h"
#include "support/fake_service_process.h"

#include <infrastructure/services/rest_session.h>
#include <infrastructure/services/secure_storage_service.h>

#include <kit/core/storage/secure_store.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <memory>

namespace testsupport {

// The stand-in service with a signed-in REST session on it, for the repository suites: start()
// once, then reset() before each test (fresh store, fresh tokens, the log marked).
class SignedInService {
public:
    bool start(QString* error) { return service.start(error); }

    void reset() {
        using namespace std::chrono_literals;
        service.control(QStringLiteral("reset"));
        auto& store = orvane::SecureStorageService::instance();
        store.setStore(std::make_unique<kit::MemorySecureStore>());
        const QJsonObject pair = service.control(QStringLiteral("issue-tokens"));
        await(
            store.write(orvane::SecureStorageService::kAuthToken, pair[QStringLiteral("access")].toString()));
        await(store.write(orvane::SecureStorageService::kRefreshToken,
                          pair[QStringLiteral("refresh")].toString()));
        session =
            std::make_unique<orvane::RestSession>(kit::http::ClientOptions{service.baseUrl(), 5s}, store);
        session->installInterceptors();
        service.markLog();
    }

    // The next request to path is answered with status and a JSON body (or the raw bytes).
    void inject(int status, const QString& path, const QJsonValue& body = QJsonValue::Undefined) {
        QJsonObject rule{{QStringLiteral("status"), status}, {QStringLiteral("path"), path}};
        if (!body.isUndefined())
            rule.insert(QStringLiteral("body"), body);
        service.control(QStringLiteral("fail"), rule);
    }
    void injectRaw(int status, const QString& path, const QString& raw) {
        service.control(QStringLiteral("fail"), QJsonObject{{QStringLiteral("status"), status},
                                                            {QStringLiteral("path"), path},
                                                            {QStringLiteral("raw"), raw}});
    }
    // A JSON text as a value (an object or a list).
    static QJsonValue jsonValue(const QByteArray& text) {
        const QJsonDocument doc = QJsonDocument::fromJson(text);
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // The JSON body of a logged request.
    static QJsonValue bodyOf(const QJsonObject& line) {
        return jsonValue(line[QStringLiteral("body")].toString().toUtf8());
    }

    kit::http::HttpClient& client() { return session->client(); }

    FakeServiceProcess service;
    std::unique_ptr<orvane::RestSession> session;
};

} // namespace testsupport
