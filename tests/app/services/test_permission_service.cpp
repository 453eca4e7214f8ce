/*
 * Tests PermissionService::requestAllPermissions, which handles location, camera and notification
 * in turn and reports a status for each. They also test describe, which prints that map in a fixed
 * order. Geolocation answers are scripted per method through FakeChannels. The permission channel
 * gets a handler only when camera or notification is scripted, and it answers only "request"
 * calls, per permission name. Each row checks the statuses through describe and the exact order of
 * the calls the fake records.
 */
#include "infrastructure/services/permission_service.h"

#include "support/await.h"
#include "support/fake_channels.h"

#include <kit/core/support/geolocation.h>
#include <kit/core/support/permissions.h>

#include <QtTest>

using kit::PermissionStatus;
using Statuses = orvane::PermissionService::Statuses;

namespace {

const QString kGeo = kit::Geolocation::kChannel;
const QString kPerm = kit::Permissions::kChannel;

// A scripted answer: "!" fails the call, absent leaves it unanswered (it fails too).
void script(testsupport::FakeChannels& fake, const QString& channel, const QString& method,
            const QVariant& value) {
    // An invalid value leaves the method without an answer, "!" makes it fail, and any other value
    // is answered as it is.
    if (!value.isValid())
        return;
    if (value.toString() == QLatin1String("!"))
        fake.fail(channel, method);
    else
        fake.answer(channel, method, value);
}

} // namespace

class TestPermissionService : public QObject {
    Q_OBJECT
private slots:
    void requestAllPermissions_data() {
        QTest::addColumn<QVariant>("check");
        QTest::addColumn<QVariant>("request");
        QTest::addColumn<QVariant>("service");
        QTest::addColumn<QVariant>("camera");
        QTest::addColumn<QVariant>("notification");
        QTest::addColumn<QStringList>("geoCalls");
        QTest::addColumn<QList<PermissionStatus>>("expected"); // location, camera, notification

        const QVariant none;
        const QStringList checkAndService{"checkPermission", "isLocationServiceEnabled"};
        // The request is scripted to fail, but whileInUse from the check means it is never made,
        // as geoCalls shows.
        QTest::newRow("already granted asks for nothing")
            << QVariant("whileInUse") << QVariant("!") << QVariant(true) << QVariant("granted")
            << QVariant("granted") << checkAndService
            << QList{PermissionStatus::granted, PermissionStatus::granted, PermissionStatus::granted};
        // The permission is "always", but with the location service off the result is denied.
        QTest::newRow("granted but service off")
            << QVariant("always") << none << QVariant(false) << QVariant("denied") << QVariant("granted")
            << checkAndService
            << QList{PermissionStatus::denied, PermissionStatus::denied, PermissionStatus::granted};
        // unableToDetermine goes on to the service check and ends as granted, while limited and
        // provisional pass through unchanged.
        QTest::newRow("undetermined goes to the service check")
            << QVariant("unableToDetermine") << none << QVariant(true) << QVariant("limited")
            << QVariant("provisional") << checkAndService
            << QList{PermissionStatus::granted, PermissionStatus::limited, PermissionStatus::provisional};
        QTest::newRow("denied, then granted on request")
            << QVariant("denied") << QVariant("whileInUse") << QVariant(true) << QVariant("granted")
            << QVariant("granted")
            << QStringList{"checkPermission", "requestPermission", "isLocationServiceEnabled"}
            << QList{PermissionStatus::granted, PermissionStatus::granted, PermissionStatus::granted};
        // A denial on request ends location there, with no service check.
        QTest::newRow("denied on request skips the service check")
            << QVariant("denied") << QVariant("denied") << QVariant(true) << QVariant("granted")
            << QVariant("granted") << QStringList{"checkPermission", "requestPermission"}
            << QList{PermissionStatus::denied, PermissionStatus::granted, PermissionStatus::granted};
        // deniedForever from the check maps to permanentlyDenied, and no request is made.
        QTest::newRow("denied forever is not asked again")
            << QVariant("deniedForever") << QVariant("whileInUse") << QVariant(true) << QVariant("granted")
            << QVariant("granted") << QStringList{"checkPermission"}
            << QList{PermissionStatus::permanentlyDenied, PermissionStatus::granted,
                     PermissionStatus::granted};
        QTest::newRow("denied forever on request")
            << QVariant("denied") << QVariant("deniedForever") << QVariant(true) << QVariant("granted")
            << QVariant("granted") << QStringList{"checkPermission", "requestPermission"}
            << QList{PermissionStatus::permanentlyDenied, PermissionStatus::granted,
                     PermissionStatus::granted};
        // A failed check gives location denied and no further geolocation calls, yet camera and
        // notification are still asked.
        QTest::newRow("geolocation throws, the others still run")
            << QVariant("!") << none << none << QVariant("restricted") << QVariant("permanentlyDenied")
            << QStringList{"checkPermission"}
            << QList{PermissionStatus::denied, PermissionStatus::restricted,
                     PermissionStatus::permanentlyDenied};
        // A failing service check, or a failing notification request, each give denied.
        QTest::newRow("service check throws")
            << QVariant("whileInUse") << none << QVariant("!") << QVariant("granted") << QVariant("!")
            << checkAndService
            << QList{PermissionStatus::denied, PermissionStatus::granted, PermissionStatus::denied};
        // Answers that are not a known status, including the boolean for notification, each give
        // denied. "sometimes" also stops location after the check.
        QTest::newRow("answers that are no status count as failures")
            << QVariant("sometimes") << none << none << QVariant("bogus") << QVariant(true)
            << QStringList{"checkPermission"}
            << QList{PermissionStatus::denied, PermissionStatus::denied, PermissionStatus::denied};
        // With nothing scripted, no call is recorded and every status falls back to denied.
        QTest::newRow("nothing answers at all")
            << none << none << none << none << none << QStringList{}
            << QList{PermissionStatus::denied, PermissionStatus::denied, PermissionStatus::denied};
    }
    void requestAllPermissions() {
        QFETCH(QVariant, check);
        QFETCH(QVariant, request);
        QFETCH(QVariant, service);
        QFETCH(QVariant, camera);
        QFETCH(QVariant, notification);
        QFETCH(QStringList, geoCalls);
        QFETCH(QList<PermissionStatus>, expected);

        testsupport::FakeChannels fake;
        script(fake, kGeo, "checkPermission", check);
        script(fake, kGeo, "requestPermission", request);
        script(fake, kGeo, "isLocationServiceEnabled", service);
        // The permission handler answers each request for the one permission it names.
        const bool platformServed = camera.isValid() || notification.isValid();
        if (platformServed) {
            fake.messenger.setMethodHandler(
                kPerm, [&](const QString& method, const QVariant& args) -> QCoro::Task<QVariant> {
                    // The answer is looked up by the first name in the permissions list.
                    const QString name = args.toMap().value("permissions").toStringList().value(0);
                    fake.calls << kPerm + ' ' + method + ' ' + name;
                    const QVariant answer = name == "camera" ? camera : notification;
                    // Any method other than "request" fails, as does an answer scripted "!".
                    if (method != "request" || answer.toString() == "!")
                        throw kit::ChannelError("failed", "scripted failure");
                    co_return QVariantMap{{name, answer}};
                });
        }

        const Statuses statuses = testsupport::await(orvane::PermissionService::requestAllPermissions());
        const Statuses want{{kit::Permission::location, expected[0]},
                            {kit::Permission::camera, expected[1]},
                            {kit::Permission::notification, expected[2]}};
        // The statuses are compared in their printed form, so a mismatch shows up as readable
        // text.
        QCOMPARE(orvane::PermissionService::describe(statuses), orvane::PermissionService::describe(want));

        // One after another: every location step first, then camera, then notification.
        QStringList order;
        for (const QString& m : geoCalls)
            order << kGeo + ' ' + m;
        // Camera and notification are requested separately and in this order, and only after every
        // location step.
        if (platformServed)
            order << kPerm + " request camera" << kPerm + " request notification";
        QCOMPARE(fake.calls, order);
    }

    void describesTheMap() {
        const Statuses statuses{{kit::Permission::notification, PermissionStatus::granted},
                                {kit::Permission::location, PermissionStatus::permanentlyDenied},
                                {kit::Permission::camera, PermissionStatus::denied}};
        // The output follows location, camera, notification no matter in which order the entries
        // were inserted.
        QCOMPARE(orvane::PermissionService::describe(statuses),
                 QStringLiteral("{location: permanentlyDenied, camera: denied, notification: granted}"));
    }
};

QTEST_GUILESS_MAIN(TestPermissionService)
#include "test_permission_service.moc"
