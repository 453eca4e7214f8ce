/*
 * Shows text in a dark, rounded, word-wrapped bar centred at the bottom of a window, one bar at a
 * time per window. showPlainSnackBar hides and schedules deletion of any visible bar, then shows
 * the new one and removes it after durationMs. currentPlainSnackBarText reads the visible bar's
 * text.
 */
#include "kit/widgets/plain_snack_bar.h"

#include "kit/widgets/cover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace kit {

namespace {

const QString kName = QStringLiteral("plainSnackBar");

class SnackFrame : public QLabel {
public:
    SnackFrame(const QString& text, QWidget* window)
        : QLabel(text, window) {
        setObjectName(kName);
        setWordWrap(true);
        setAttribute(Qt::WA_StyledBackground);
        // The style sheet selects the bar by its object name, so it styles this widget alone.
        setStyleSheet(QStringLiteral(
            "#plainSnackBar { background: #323232; color: white; border-radius: 4px; padding: 14px 16px; }"));
    }
    void place() {
        QWidget* w = parentWidget();
        // Example: a 500-pixel window gives a width of min(600, 476) = 476 at x = 12, with the
        // bar's bottom 12 pixels above the window's bottom.
        const int width = qMin(600, w->width() - 24);
        const int height = heightForWidth(width);
        setGeometry((w->width() - width) / 2, w->height() - height - 12, width, height);
        raise();
    }
};

QLabel* currentBar(QWidget* window) {
    for (auto* bar : window->findChildren<QLabel*>(kName, Qt::FindDirectChildrenOnly)) {
        if (!bar->isHidden())
            return bar;
    }
    return nullptr;
}

} // namespace

void showPlainSnackBar(QWidget* context, const QString& text, int durationMs) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return;
    // The old bar is hidden at once, so currentBar skips it until its deferred deletion.
    if (QLabel* old = currentBar(window)) {
        old->hide();
        old->deleteLater();
    }
    auto* bar = new SnackFrame(text, window);
    followParentSize(bar, [bar] { bar->place(); });
    bar->show();
    // The bar is the timer's context, so a bar already replaced and deleted never runs this.
    QTimer::singleShot(durationMs, bar, [bar] {
        bar->hide();
        bar->deleteLater();
    });
}

// Empty when context has no window or no bar is visible.
QString currentPlainSnackBarText(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    QLabel* bar = window ? currentBar(window) : nullptr;
    return bar ? bar->text() : QString();
}

} // namespace kit
