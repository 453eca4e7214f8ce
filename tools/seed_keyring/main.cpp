// seed_keyring: asks the stand-in service for a fresh token pair of its demo account and writes
// it into the app's secure store, so that a local run starts signed in. The tokens never pass
// through the command line or the shell, where other users of the machine could read them.
//   seed_keyring http://127.0.0.1:<port>
#include <kit/core/storage/secure_store.h>

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

QCoro::Task<QJsonObject> issueTokens(QNetworkAccessManager& network, QString serviceUrl) {
    QNetworkRequest request(QUrl(serviceUrl + QStringLiteral("/__control/issue-tokens")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    std::unique_ptr<QNetworkReply> reply(co_await network.post(request, QByteArrayLiteral("{}")));
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error("the stand-in service did not answer: " +
                                 reply->errorString().toStdString());
    const QJsonObject pair = QJsonDocument::fromJson(reply->readAll()).object();
    if (pair.value(QStringLiteral("access")).toString().isEmpty())
        throw std::runtime_error("the stand-in service issued no tokens");
    co_return pair;
}

QCoro::Task<> seed(QString serviceUrl) {
    int status = 1;
    try {
        QNetworkAccessManager network;
        const QJsonObject pair = co_await issueTokens(network, serviceUrl);
        kit::KeychainSecureStore store(
            qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE", QStringLiteral("orvane_business")));
        co_await store.write(QStringLiteral("auth_token"), pair.value(QStringLiteral("access")).toString());
        co_await store.write(QStringLiteral("refresh_token"),
                             pair.value(QStringLiteral("refresh")).toString());
        co_await store.write(QStringLiteral("auth_id"),
                             QString::number(pair.value(QStringLiteral("id")).toInteger()));
        std::printf("seed_keyring: signed in as account %lld\n",
                    static_cast<long long>(pair.value(QStringLiteral("id")).toInteger()));
        status = 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seed_keyring: %s\n", e.what());
    }
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: seed_keyring http://127.0.0.1:<port>\n");
        return 2;
    }
    QTimer::singleShot(0, &app, [url = args.at(1)] { seed(url); });
    return app.exec();
}
