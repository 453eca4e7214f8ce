// The app as the host starts it (the engine loads app.so from the bundle), in this process, against
// the stand-in service process; driven by object names and checked from the stand-in's log.
#include "support/await.h"
#include "support/fake_service_process.h"
#include "support/test_env.h"
#include "support/widget_support.h"

#include "host_window.h"

#include <kit/engine/engine.h>
#include <kit/storage/preferences.h>
#include <kit/storage/secure_store.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <algorithm>

namespace {

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

} // namespace

class TestE2eOrders : public QObject {
    Q_OBJECT
    testsupport::FakeServiceProcess service;
    QTemporaryDir dir;
    std::unique_ptr<host::HostWindow> window;
    qint64 accountId = 0;

    // The realtime messages of a type the stand-in received.
    QList<QJsonObject> messages(const QString& type) const {
        QList<QJsonObject> found;
        for (const QJsonObject& line : service.requests()) {
            if (line.value("method").toString() != "WS")
                continue;
            const QJsonObject message =
                QJsonDocument::fromJson(line.value("body").toString().toUtf8()).object();
            if (message.value("type").toString() == type)
                found << message;
        }
        return found;
    }

    // The order cards of the list, top first.
    QList<QWidget*> cards() const {
        QList<QWidget*> found;
        for (QWidget* card : window->findChildren<QWidget*>("orderCard"))
            if (card->isVisible())
                found << card;
        std::sort(found.begin(), found.end(), [this](QWidget* a, QWidget* b) {
            return a->mapTo(window.get(), QPoint()).y() < b->mapTo(window.get(), QPoint()).y();
        });
        return found;
    }
    static QString customerOf(QWidget* card) {
        auto* name = card->findChild<QWidget*>("customerName");
        return name ? name->property("text").toString() : QString();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(service.start(&error), qPrintable(error));
        // The bundle's assets with an environment file that points at the stand-in.
        const QString data = testsupport::bundleDir() + "/data";
        copyTree(data + "/assets", dir.filePath("assets"));
        QFile env(dir.filePath("assets/.env"));
        QVERIFY(env.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString socketUrl = service.realtimeUrl(QString()).chopped(int(qstrlen("?token=")));
        env.write(
            QStringLiteral("API_BASE_URL=%1\nSOCKET_URL=%2\n").arg(service.baseUrl(), socketUrl).toUtf8());
        env.close();
        // A vendor who chose Dari and is signed in with the stand-in's tokens.
        testsupport::usePreferencesIn(dir);
        kit::Preferences::shared().load();
        kit::Preferences::shared().setString("language_code", "fa");
        const QJsonObject pair = service.control("issue-tokens");
        accountId = pair.value("id").toInteger();
        QVERIFY(accountId > 0);
        kit::KeychainSecureStore store(qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE"));
        testsupport::await(store.removeAll());
        testsupport::await(store.write("auth_token", pair.value("access").toString()));
        testsupport::await(store.write("refresh_token", pair.value("refresh").toString()));
        testsupport::await(store.write("auth_id", QString::number(pair.value("id").toInteger())));

        kit::BundleDescription bundle;
        bundle.assetsPath = dir.filePath("assets");
        bundle.icuDataPath = data + "/icudtl.dat";
        bundle.appLibraryPath = data + "/app.so";
        window = std::make_unique<host::HostWindow>(bundle);
        QVERIFY(window->create("orvane_business", QPoint(10, 10), QSize(1280, 720)));
    }

    void cleanupTestCase() { window.reset(); }

    void signedInListShowsTheOrders() {
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 15000);
        QTRY_COMPARE(window->windowTitle(), QString("Orvane | Food Delivery App"));
        QTRY_VERIFY_WITH_TIMEOUT(!cards().isEmpty(), 15000);
        QCOMPARE(customerOf(cards().first()), QString("Ahmad Karimi")); // the waiting order of the stand-in
        QVERIFY(!service.requestsTo("/api/vendor/vendor-orders/").isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(messages("SUBSCRIBE_VENDOR").size(), 1, 15000);
        QCOMPARE(messages("SUBSCRIBE_VENDOR").first().value("data").toObject().value("vendorId").toInteger(),
                 accountId);
        testsupport::saveScreenshot(window.get(), "e2e_orders_signed_in");
    }

    void pushedOrderAppearsAtTheTop() {
        const int before = cards().size();
        const QJsonObject pushed = service.control("realtime_demo_order");
        QCOMPARE(pushed.value("sent").toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(cards().size(), before + 1, 10000);
        QVERIFY(customerOf(cards().first()) != QString("Ahmad Karimi"));
        auto* badge = window->findChild<QLabel*>("badge_waiting");
        QVERIFY(badge);
        QTRY_VERIFY(badge->isVisible());
        testsupport::saveScreenshot(window.get(), "e2e_orders_new_order");
    }

    void acceptingAsksTheEstimateAndTellsTheChannel() {
        service.markLog();
        QWidget* top = cards().first();
        auto* accept = top->findChild<QAbstractButton*>("acceptControl");
        QVERIFY(accept);
        testsupport::clickThroughWindow(accept);
        QTRY_VERIFY_WITH_TIMEOUT(!service.requestsTo("/api/vendor/estimate-order-time/").isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(messages("VENDOR_ACCEPTED").size(), 1, 10000);
    }
};

QTEST_MAIN(TestE2eOrders)
#include "test_e2e_orders.moc"
