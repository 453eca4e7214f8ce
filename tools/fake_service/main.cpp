// fake_service: the stand-in delivery service on loopback, for tests and the local run.
#include "realtime.h"
#include "service.h"
#include "soak.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in delivery service on loopback"));
    parser.addHelpOption();
    // The default 0 lets the system pick a free port; the port actually bound is printed at the
    // end.
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("REST port (0: any free one)"),
                            QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Request log, one JSON line per request"),
                           QStringLiteral("file"));
    QCommandLineOption fixture(QStringLiteral("fixture"), QStringLiteral("JSON fixture to seed the store"),
                               QStringLiteral("file"));
    QCommandLineOption otp(
        QStringLiteral("otp"),
        QStringLiteral("The one-time code every sign-in accepts (default: the fixture's otp_code)"),
        QStringLiteral("code"));
    QCommandLineOption demoOrders(
        QStringLiteral("demo-orders"),
        QStringLiteral("Push a new order to the subscribed vendor every this many seconds"),
        QStringLiteral("seconds"), QStringLiteral("0"));
    QCommandLineOption pageSize(QStringLiteral("page-size"),
                                QStringLiteral("Orders per page of the order list"), QStringLiteral("count"),
                                QStringLiteral("10"));
    QCommandLineOption now(
        QStringLiteral("now"),
        QStringLiteral("The moment the fixture's demo data is laid around, an ISO date and "
                       "time (default: the start)"),
        QStringLiteral("time"));
    QCommandLineOption lateDecisions(
        QStringLiteral("late-decisions"),
        QStringLiteral("Apply the channel's accept and reject this many milliseconds after reading "
                       "them, or \"after-list\": just after the next order-list answer (default: at once)"),
        QStringLiteral("ms|after-list"));
    parser.addOptions({port, log, fixture, otp, demoOrders, pageSize, now, lateDecisions});
    parser.process(app);

    fake::Service service;
    if (parser.isSet(otp))
        service.setOtpCode(parser.value(otp));
    // A page size that is not a number, or is 0 or below, keeps the service's own default.
    if (const int size = parser.value(pageSize).toInt(); size > 0)
        service.setPageSize(size);
    if (parser.isSet(now)) {
        const QDateTime at = QDateTime::fromString(parser.value(now), Qt::ISODateWithMs);
        if (!at.isValid()) {
            std::fprintf(stderr, "fake_service: --now takes an ISO date and time\n");
            // Exit code 2 marks a bad argument, and 1 a failure to start a server.
            return 2;
        }
        service.setDemoNow(at);
    }
    QString error;
    // toUShort gives 0 for text that is not a number or is above 65535, so such a port falls back
    // to any free one.
    if (!service.start(parser.value(port).toUShort(), parser.value(log), parser.value(fixture), &error)) {
        std::fprintf(stderr, "fake_service: %s\n", qPrintable(error));
        return 1;
    }
    fake::Realtime realtime(service);
    if (!realtime.start(&error)) {
        std::fprintf(stderr, "fake_service: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(lateDecisions)) {
        const QString given = parser.value(lateDecisions);
        bool isNumber = false;
        const int ms = given.toInt(&isNumber);
        // "after-list" becomes {after_list: true}, "250" becomes {ms: 250}, and "soon" becomes
        // {ms: -1}, a value outside the 0 to 60000 range named in the error below.
        const QJsonObject lateness = given == QLatin1String("after-list")
                                         ? QJsonObject{{QStringLiteral("after_list"), true}}
                                         : QJsonObject{{QStringLiteral("ms"), isNumber ? ms : -1}};
        if (!realtime.setStartLateness(lateness, &error)) {
            std::fprintf(stderr,
                         "fake_service: --late-decisions takes milliseconds (0 to 60000) or after-list\n");
            return 2;
        }
    }
    fake::Soak soak(service, realtime);
    // For a demo of the live list: the same control call a test makes, on a timer.
    QTimer demo;
    // A value of 0 or one that is not a number sets no timer; 5 fires every 5000 ms. The
    // connection uses realtime as its context, so it ends if realtime is destroyed. The captured
    // service lives until main returns.
    if (const int seconds = parser.value(demoOrders).toInt(); seconds > 0) {
        QObject::connect(&demo, &QTimer::timeout, &realtime, [&service] {
            service.callControl(QStringLiteral("realtime_demo_order"), QJsonObject());
        });
        demo.start(seconds * 1000);
    }
    // Both ports are printed and flushed before the event loop starts, so a process reading stdout
    // can learn them even when port 0 let the system choose.
    std::printf("REST port: %u\n", unsigned(service.restPort()));
    std::printf("WebSocket port: %u\n", unsigned(realtime.port()));
    std::fflush(stdout);
    return app.exec();
}
