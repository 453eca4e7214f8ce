// The floor for start-up: a bare Qt Widgets program that shows one window of the host's size with
// a label in it and prints when its first frame is drawn.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!drawn_) {
            drawn_ = true;
            std::printf("first frame\n");
            std::fflush(stdout);
            if (qEnvironmentVariableIsSet("BENCH_QUIT_ON_FRAME"))
                QTimer::singleShot(0, qApp, &QApplication::quit);
        }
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
