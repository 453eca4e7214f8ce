// The essential floor for start-up: only what this app must do before its first page. It reads one
// secret from the Secret Service with QtKeychain (the stored sign-in decides the page), loads the
// bundled fonts, sets one as the application font and paints one right-to-left Persian label in a
// window of the host's size. Once the label is drawn it prints its milestone with the time, as the
// app does, and quits. With an orders address, the floor for the first card: the same, then one
// plain GET of the list with the token read, its first customer's name as the label.
//   bench_essential_floor FONTS_FOLDER [ORDERS_URL]   ($ORVANE_KEYCHAIN_SERVICE: the keyring entry)
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <qt6keychain/keychain.h>

#include <cstdio>
#include <ctime>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Prints the milestone on the loop turn after its paint: the frame holding it is then flushed.
class PageLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (drawn_ || text().isEmpty())
            return;
        drawn_ = true;
        QTimer::singleShot(0, qApp, [] {
            std::printf("painted essentialLabel at %lld\n", monotonicNs());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool drawn_ = false;
};

QString loadFonts(const QString& folder) {
    QString family;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_essential_floor FONTS_FOLDER [ORDERS_URL]\n");
        return 2;
    }
    QString service = qEnvironmentVariable("ORVANE_KEYCHAIN_SERVICE");
    if (service.isEmpty())
        service = QStringLiteral("orvane_business");
    // Asked first, as the app does: the keyring answers while the rest starts.
    auto* read = new QKeychain::ReadPasswordJob(service, &app);
    read->setAutoDelete(false);
    read->setKey(QStringLiteral("auth_token"));
    read->start();

    const QString family = loadFonts(QString::fromLocal8Bit(argv[1]));
    if (family.isEmpty()) {
        std::fprintf(stderr, "bench_essential_floor: no font in %s\n", argv[1]);
        return 1;
    }
    app.setFont(QFont(family, 10));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const QUrl orders = argc > 2 ? QUrl(QString::fromLocal8Bit(argv[2])) : QUrl();
    // "Sign in to your restaurant" in Dari; the list's floor waits for its first name.
    auto* label =
        new PageLabel(orders.isEmpty() ? QStringLiteral("ورود به رستوران شما") : QString(), &window);
    column->addWidget(label, 0, Qt::AlignCenter);
    window.setWindowTitle(QStringLiteral("essential"));
    window.setGeometry(10, 10, 1280, 720);
    QNetworkAccessManager network;
    // The page depends on the stored sign-in: the window shows once the keyring has answered.
    QObject::connect(read, &QKeychain::Job::finished, &window, [&] {
        if (read->error() != QKeychain::NoError && read->error() != QKeychain::EntryNotFound) {
            std::fprintf(stderr, "bench_essential_floor: keyring: %s\n", qPrintable(read->errorString()));
            QCoreApplication::exit(1);
            return;
        }
        window.show();
        if (orders.isEmpty())
            return;
        QNetworkRequest request(orders);
        request.setRawHeader("Authorization", "Bearer " + read->textData().toUtf8());
        QNetworkReply* reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, label, [reply, label] {
            reply->deleteLater();
            const QJsonObject page = QJsonDocument::fromJson(reply->readAll()).object();
            const QJsonArray results = page.value(QStringLiteral("results")).toArray();
            if (reply->error() != QNetworkReply::NoError || results.isEmpty()) {
                std::fprintf(stderr, "bench_essential_floor: no orders: %s\n",
                             qPrintable(reply->errorString()));
                QCoreApplication::exit(1);
                return;
            }
            label->setText(results.first().toObject().value(QStringLiteral("customer_name")).toString());
        });
    });
    return app.exec();
}
