/*
 * Builds a layer that covers a whole window, takes the input meant for what lies beneath, and
 * keeps one content widget sized and placed inside it. showModal creates the layer and awaits its
 * result. The layer and the waiting coroutine share only a ModalCompletion: the coroutine owns it,
 * and the layer holds it through a QPointer, so either side may go away first. closed_ makes the
 * completion fire once, whether through close or through the destructor. Content geometry is
 * recomputed when the layer resizes and when the content asks for a new layout, and the move can
 * be animated.
 */
#include "kit/gui/widgets/modal_overlay.h"

#include "kit/gui/widgets/cover.h"

#include <QCoro/QCoroSignal>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <memory>

namespace kit {

ModalOverlay::ModalOverlay(QWidget* window, QWidget* content, ModalOptions options,
                           ModalCompletion* completion)
    : QWidget(window)
    , content_(content)
    , options_(std::move(options))
    , completion_(completion) {
    setObjectName(QStringLiteral("modalOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    // Reparenting makes the layer own content, so content is deleted with the layer.
    content->setParent(this);
    // Content that rebuilds itself (a list arriving after a spinner) changes its size hint.
    content->installEventFilter(this);
    coverParent(this);
    // Set outright rather than animated, because the content is not shown yet and needs its first
    // geometry at once.
    placeContent(false);
}

ModalOverlay::~ModalOverlay() {
    // A layer destroyed with its window counts as dismissed, so that its waiter always resumes.
    if (!closed_ && completion_)
        emit completion_->closed(QVariant());
}

void ModalOverlay::close(const QVariant& result) {
    // This guard means a second close, or the destructor after a close, never emits closed again.
    if (closed_)
        return;
    closed_ = true;
    if (completion_)
        emit completion_->closed(result);
    // Hiding at once stops painting and input before the deferred deletion. deleteLater avoids
    // destroying the widget while it may still be inside its own mouse or key handler.
    hide();
    deleteLater();
}

ModalOverlay* ModalOverlay::topmostOver(QWidget* window) {
    if (!window)
        return nullptr;
    // Direct children only, walked from the end so the newest layer is found first. Closed layers
    // that are only waiting for deleteLater are skipped.
    const auto layers = window->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly);
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if (!(*it)->closed_)
            return *it;
    }
    return nullptr;
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), options_.barrier);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    // Every press is accepted so it never reaches the window beneath. Only a press outside the
    // content's rectangle, in this layer's coordinates, dismisses the layer.
    event->accept();
    if (options_.dismissible && content_ && !content_->geometry().contains(event->position().toPoint()))
        close(QVariant());
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // Accepted so the release does not fall through to the window under the barrier.
    event->accept();
}

void ModalOverlay::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
    // Keys the content left unused stop here instead of propagating to the window beneath.
    event->accept();
    if (options_.dismissible && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back))
        close(QVariant());
}

void ModalOverlay::resizeEvent(QResizeEvent*) {
    placeContent(options_.resizeAnimationMs > 0);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The content posts LayoutRequest when its size hint changes, so it is re-placed around its
    // new size.
    if (watched == content_ && event->type() == QEvent::LayoutRequest)
        placeContent(options_.resizeAnimationMs > 0);
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    // Keep the focus chain inside the layer.
    QWidget* current = focusWidget();
    QWidget* candidate =
        current ? (next ? current->nextInFocusChain() : current->previousInFocusChain()) : nullptr;
    // The walk stops when it comes back to the starting widget, and the 1000-step guard caps a
    // chain that never returns to it.
    for (int guard = 0; candidate && guard < 1000; ++guard) {
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == current)
            break;
    }
    // Returning true even when nothing qualified keeps Qt from moving focus out of the layer.
    return true;
}

QRect ModalOverlay::contentGeometry() const {
    if (!content_)
        return {};
    // Example: for an 800-wide layer, a callback of qMin(420, w - 24) gives 420. Without a
    // callback the content's own hint width is used, and either way the result is capped at the
    // layer width.
    const int w = options_.contentWidth ? qMin(width(), options_.contentWidth(width()))
                                        : qMin(width(), content_->sizeHint().width());
    const int h = qMin(height(), content_->hasHeightForWidth() ? content_->heightForWidth(w)
                                                               : content_->sizeHint().height());
    const int x = (width() - w) / 2;
    // Example: in an 800x600 layer, 420x300 content sits at (190, 150) when centred. At the bottom
    // with a margin of 16 it sits at y = 284.
    const int y = options_.placement == ModalOptions::Placement::Center
                      ? (height() - h) / 2
                      : height() - h - options_.bottomMargin;
    // Only the bottom placement can go negative, when the margin exceeds the free space; clamping
    // keeps the top visible.
    return {x, qMax(0, y), w, h};
}

void ModalOverlay::placeContent(bool animate) {
    if (!content_)
        return;
    const QRect target = contentGeometry();
    if (!animate || !content_->isVisible()) {
        content_->setGeometry(target);
        return;
    }
    // Created on first use and owned by the layer. The lambda re-checks content_ because the
    // content may be deleted mid-animation.
    if (!resize_) {
        resize_ = new QVariantAnimation(this);
        connect(resize_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (content_)
                content_->setGeometry(value.toRect());
        });
    }
    // Restarting from the current geometry lets an interrupted animation continue smoothly toward
    // the new target.
    resize_->stop();
    resize_->setDuration(options_.resizeAnimationMs);
    resize_->setEasingCurve(QEasingCurve::InOutCubic);
    resize_->setStartValue(content_->geometry());
    resize_->setEndValue(target);
    resize_->start();
}

QCoro::Task<QVariant> showModal(QWidget* context, QWidget* content, ModalOptions options) {
    QWidget* window = context ? context->window() : nullptr;
    if (!window) {
        // With no window there is nowhere to show the content. It is deleted because ownership was
        // handed over, and the task completes as dismissed.
        delete content;
        co_return QVariant();
    }
    auto completion = std::make_unique<ModalCompletion>();
    auto* layer = new ModalOverlay(window, content, std::move(options), completion.get());
    layer->show();
    layer->raise();
    // Focus on the layer lets keys reach keyPressEvent even if the content takes no focus.
    layer->setFocus(Qt::PopupFocusReason);
    // Resumes on the first closed emission, including the one sent by the destructor.
    co_return co_await qCoro(completion.get(), &ModalCompletion::closed);
}

} // namespace kit
