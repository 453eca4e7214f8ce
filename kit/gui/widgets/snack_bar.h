#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QLabel;

namespace kit {

// A floating message bar: a row of an icon and a message that wraps, on a rounded, raised
// background; without an icon, only the message. No action button; its messenger closes it when
// its time runs out.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    // The toolkit's plain bar as it stands: light text on a dark ground.
    struct Style {
        QColor background{0x32, 0x32, 0x32};
        QColor foreground{Qt::white};
        QPixmap icon;
        QFont font;
        int radius = 8;
        QColor shadow{0, 0, 0, 80};
    };
    // widthFor gives the bar's width for the window's width at the time the bar is shown.
    SnackBar(const QString& message, const Style& style, std::chrono::milliseconds duration,
             std::function<int(int windowWidth)> widthFor);
    // The toolkit's plain bar: only the text, light on dark.
    static SnackBar* plain(const QString& message,
                           std::chrono::milliseconds duration = std::chrono::seconds(4));

    QString message() const;
    const Style& style() const { return style_; }
    std::chrono::milliseconds duration() const { return duration_; }
    int widthFor(int windowWidth) const { return widthFor_(windowWidth); }
    QLabel* messageLabel() const { return messageLabel_; }
    QLabel* iconLabel() const { return iconLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    std::chrono::milliseconds duration_;
    std::function<int(int)> widthFor_;
    QLabel* iconLabel_;
    QLabel* messageLabel_;
};

// Shows the floating bars of one window one at a time: a bar handed over while another shows
// waits in line and appears when the earlier one closes.
class ScaffoldMessenger : public QObject {
    Q_OBJECT
public:
    // The messenger of the context's window, created on first use; null without a context.
    static ScaffoldMessenger* of(QWidget* context);

    // Takes the bar; it shows now or after the bars before it.
    void showSnackBar(SnackBar* bar);
    void hideCurrentSnackBar();
    SnackBar* current() const { return current_; }
    qsizetype pendingCount() const { return queue_.size(); }

signals:
    void snackBarShown(kit::SnackBar* bar);
    void snackBarClosed(kit::SnackBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScaffoldMessenger(QWidget* window);
    void showNext();
    void place();

    QWidget* window_;
    QPointer<SnackBar> current_;
    QList<QPointer<SnackBar>> queue_;
    QTimer timer_;
};

} // namespace kit
