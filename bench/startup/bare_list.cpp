// The floor for a signed-in start: a bare Qt Widgets program that fetches the waiting orders from
// the stand-in with one plain GET, shows the first customer's name and quits once that is painted.
//   BENCH_ORDERS_URL=http://127.0.0.1:<port>/api/vendor/vendor-orders/?status=waiting BENCH_TOKEN=...
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

// A label that reports its first paint with text: it prints "first order", then queues the quit
// for the next turn of the event loop, so the paint event returns before the application leaves.
class FirstLine : public QLabel {
protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        // drawn_ keeps the print and the quit to one. Paints of the still-empty label, before the
        // reply has come, do not count.
        if (!text().isEmpty() && !drawn_) {
            drawn_ = true;
            std::printf("first order\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool drawn_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setGeometry(10, 10, 1280, 720);
    auto* layout = new QVBoxLayout(&window);
    auto* line = new FirstLine;
    layout->addWidget(line, 0, Qt::AlignTop);
    window.show();

    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(qEnvironmentVariable("BENCH_ORDERS_URL")));
    request.setRawHeader("Authorization", "Bearer " + qgetenv("BENCH_TOKEN"));
    QNetworkReply* reply = network.get(request);
    // The handler reads the body before checking the error, so a failed request and a page without
    // "results" end up in the same branch.
    QObject::connect(reply, &QNetworkReply::finished, &window, [reply, line] {
        const QJsonObject page = QJsonDocument::fromJson(reply->readAll()).object();
        const QJsonArray results = page.value(QStringLiteral("results")).toArray();
        if (reply->error() != QNetworkReply::NoError || results.isEmpty()) {
            std::fprintf(stderr, "bench_bare_list: no orders: %s\n", qPrintable(reply->errorString()));
            QCoreApplication::exit(1);
            return;
        }
        // A first order without a string "customer_name" sets an empty text; the label then never
        // counts as painted and the program does not quit.
        line->setText(results.first().toObject().value(QStringLiteral("customer_name")).toString());
        reply->deleteLater();
    });
    // Returns 0 after the painted label's quit, or 1 from the failed-fetch branch.
    return app.exec();
}
