/*
 * Builds floating message bars and shows them one at a time at the bottom centre of a window. A
 * SnackBar paints its own rounded ground under a drop shadow, with an optional icon and a wrapping
 * message. ScaffoldMessenger is a child object of the window: it queues the bars it is handed,
 * reparents each to the window, then sizes and places the front one. It closes and deletes that
 * bar when its single-shot timer fires or hideCurrentSnackBar is called, then shows the next. An
 * event filter on the window re-places the shown bar on every resize.
 */
#include "kit/gui/widgets/snack_bar.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kit {

namespace {
constexpr int kFloatingMargin = 16; // between the bar and the window's bottom edge
constexpr int kIconSize = 24;
} // namespace

SnackBar::SnackBar(const QString& message, const Style& style, std::chrono::milliseconds duration,
                   std::function<int(int)> widthFor)
    : style_(style)
    , duration_(duration)
    , widthFor_(std::move(widthFor))
    , iconLabel_(new QLabel(this))
    , messageLabel_(new QLabel(message, this)) {
    setObjectName(QStringLiteral("kitSnackBar"));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(style.shadow);
    setGraphicsEffect(shadow);

    iconLabel_->setFixedSize(kIconSize, kIconSize);
    iconLabel_->setPixmap(style.icon);
    iconLabel_->setScaledContents(true);
    // Without a pixmap the icon label is hidden, so the layout gives its room and spacing to the
    // message.
    iconLabel_->setVisible(!style.icon.isNull());
    for (QLabel* label : {iconLabel_, messageLabel_}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, style.foreground);
        label->setPalette(palette);
    }
    messageLabel_->setFont(style.font);
    messageLabel_->setWordWrap(true);
    // Plain text, so markup characters in the message show as typed.
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel_, 0, Qt::AlignVCenter);
    row->addWidget(messageLabel_, 1);
    hide();
}

SnackBar* SnackBar::plain(const QString& message, std::chrono::milliseconds duration) {
    Style style;
    style.radius = 4;
    return new SnackBar(message, style, duration,
                        [](int windowWidth) { return qMin(600, windowWidth - 24); });
}

void SnackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), style_.radius, style_.radius);
    painter.fillPath(ground, style_.background);
}

QString SnackBar::message() const {
    return messageLabel_->text();
}

ScaffoldMessenger::ScaffoldMessenger(QWidget* window)
    : QObject(window)
    , window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScaffoldMessenger::hideCurrentSnackBar);
    window->installEventFilter(this);
}

ScaffoldMessenger* ScaffoldMessenger::of(QWidget* context) {
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    // Only direct children count, so each window has one messenger and later calls for any widget
    // in it reuse that messenger.
    if (auto* existing = window->findChild<ScaffoldMessenger*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ScaffoldMessenger(window);
}

void ScaffoldMessenger::showSnackBar(SnackBar* bar) {
    // Parenting to the window makes the window own and clip the bar; it stays hidden until
    // showNext picks it.
    bar->setParent(window_);
    bar->hide();
    queue_.append(bar);
    if (!current_)
        showNext();
}

void ScaffoldMessenger::hideCurrentSnackBar() {
    timer_.stop();
    if (SnackBar* bar = current_) {
        current_ = nullptr;
        bar->hide();
        emit snackBarClosed(bar);
        // Deleted later, so handlers of snackBarClosed can still use the pointer.
        bar->deleteLater();
    }
    showNext();
}

void ScaffoldMessenger::showNext() {
    // Queued bars are held by QPointer, so one deleted while waiting reads as null and is skipped.
    while (!current_ && !queue_.isEmpty())
        current_ = queue_.takeFirst();
    if (!current_)
        return;
    place();
    current_->show();
    current_->raise();
    timer_.start(current_->duration());
    emit snackBarShown(current_);
}

void ScaffoldMessenger::place() {
    if (!current_)
        return;
    const int width = current_->widthFor(window_->width());
    current_->setFixedWidth(width);
    QLayout* layout = current_->layout();
    // The message wraps, so the layout's height for the fixed width gives the height of all its
    // lines.
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : current_->sizeHint().height();
    current_->setFixedHeight(height);
    current_->move((window_->width() - width) / 2, window_->height() - height - kFloatingMargin);
}

bool ScaffoldMessenger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace kit
