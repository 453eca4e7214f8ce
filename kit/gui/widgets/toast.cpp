/*
 * Shows a short message in a rounded frame that lets mouse events through, laid over the top or
 * bottom of a window, and replaces any toast already visible there. Toast::show builds a
 * ToastFrame holding an icon and a wrapped plain-text label in a row, hands its place() to
 * followParentSize, shows it and schedules hiding and deletion after the style's duration.
 * Toast::current finds the visible frame by its object name "toast" among the window's direct
 * children, and show uses it to find the toast to replace.
 */
#include "kit/gui/widgets/toast.h"

#include "kit/gui/widgets/cover.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace kit {

namespace {

// Also used as the distance from the bottom edge when the toast sits at the bottom.
constexpr int kTopMargin = 48;
constexpr int kSideMargin = 16;
// Example: a 400-pixel window gives a width of min(560, 400 - 32) = 368, placed at x = (400 - 368)
// / 2 = 16.
constexpr int kMaxWidth = 560;

constexpr int kRadius = 8;

// A toast keeps itself centred at the top (or the bottom) of its window, on its own rounded ground.
class ToastFrame : public QFrame {
public:
    ToastFrame(QWidget* window, const ToastStyle& style)
        : QFrame(window)
        , background_(style.background)
        , border_(style.border)
        , atBottom_(style.atBottom) {
        setObjectName(QStringLiteral("toast"));
        // Clicks and taps reach the widgets beneath the toast.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The hairline lies inside the frame, the content within it.
        const int line = border_.alpha() == 0 ? 0 : 1;
        setContentsMargins(line, line, line, line);
    }
    void place() {
        QWidget* w = parentWidget();
        const int width = qMin(kMaxWidth, w->width() - 2 * kSideMargin);
        // The layout's height for the wrapped text is used; a value of zero or less falls back to
        // the size hint's height.
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        const int y = atBottom_ ? w->height() - kTopMargin - height : kTopMargin;
        setGeometry((w->width() - width) / 2, y, width, height);
        // Keeps the toast above siblings that were raised or added after it.
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath ground;
        ground.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(ground, background_);
        if (border_.alpha() != 0) {
            painter.setPen(QPen(border_, 1));
            // The half-pixel inset puts the one-pixel pen on whole pixels inside the rectangle,
            // and the smaller radius follows the filled ground's curve.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5,
                                    kRadius - 0.5);
        }
    }

private:
    QColor background_;
    QColor border_;
    bool atBottom_;
};

} // namespace

void Toast::show(QWidget* context, const QString& message, const ToastStyle& style) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return;
    if (QWidget* old = current(window)) {
        // Clearing the name and hiding stop current() from returning the old frame before its
        // deferred deletion runs.
        old->setObjectName(QString());
        old->hide();
        old->deleteLater();
    }
    auto* frame = new ToastFrame(window, style);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);
    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("toastIcon"));
    // The alpha is forced to 255, so the colour given to glyphPixmap is opaque even when the
    // background is translucent.
    QColor behind = style.background; // the mark of a filled glyph in the toast's own colour
    behind.setAlpha(255);
    icon->setPixmap(glyphPixmap(style.icon, 20, style.foreground, 0, behind));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(message, frame);
    text->setObjectName(QStringLiteral("toastText"));
    text->setTextFormat(Qt::PlainText); // a message is text, never markup
    text->setWordWrap(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, style.foreground);
    text->setPalette(palette);
    row->addWidget(text, 1);
    followParentSize(frame, [frame] { frame->place(); });
    frame->show();
    // The frame is the timer's context, so a toast that was replaced and deleted earlier never
    // runs this lambda.
    QTimer::singleShot(style.durationMs, frame, [frame] {
        frame->hide();
        frame->deleteLater();
    });
}

QWidget* Toast::current(QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // Toasts are parented directly to the window, so only its direct children are searched.
    for (auto* child : window->findChildren<QFrame*>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly)) {
        // A replaced toast stays a child until its deferred deletion, but it is hidden, so it is
        // skipped.
        if (!child->isHidden())
            return child;
    }
    return nullptr;
}

} // namespace kit
