// A bare Qt Widgets program that shows one window of the host's size with a label in it and prints
// when its first frame is drawn (on the loop turn after the paint, with its CLOCK_MONOTONIC time).
// Start-up and memory are measured against it without a goal: it does none of what the app must
// do before its first page (the essential floor does).
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (drawn_)
            return;
        drawn_ = true;
        QTimer::singleShot(0, qApp, [] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first frame at %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            if (qEnvironmentVariableIsSet("BENCH_QUIT_ON_FRAME"))
                QCoreApplication::quit();
        });
    }

private:
    bool drawn_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    auto* column = new QVBoxLayout(&w);
    column->addWidget(new QLabel(QStringLiteral("Orvane Business"), &w), 0, Qt::AlignCenter);
    w.setWindowTitle(QStringLiteral("bare"));
    w.setGeometry(10, 10, 1280, 720);
    w.show();
    return app.exec();
}
