#include "kit/gui/engine/view.h"

#include "kit/gui/engine/engine.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace kit {

View::View(Engine* engine, QWidget* parent)
    : QWidget(parent)
    , engine_(engine) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void View::setRoot(QWidget* root) {
    if (root_ == root)
        return;
    if (root_)
        root_->deleteLater();
    root_ = root;
    if (root) {
        root->setParent(this);
        layout()->addWidget(root);
        root->show();
    }
    scheduleFrame();
}

void View::scheduleFrame() {
    if (framePending_)
        return;
    framePending_ = true;
    QTimer::singleShot(0, this, &View::drawPendingFrame);
}

void View::drawPendingFrame() {
    if (!framePending_)
        return;
    if (!root_) {
        // Nothing to draw yet: the frame comes with the app's first root.
        framePending_ = false;
        return;
    }
    if (isVisible()) {
        if (canPaintNow()) {
            update(); // paintEvent completes the frame
            return;
        }
        // Shown but minimised, unmapped or empty: no paint comes, so none is waited for.
        framePending_ = false;
        if (engine_)
            engine_->runFrameCallbacks();
        return;
    }
    // Hidden (before the host shows the window): lay out and paint offscreen once, which is the
    // same work the first visible frame does.
    framePending_ = false;
    if (layout())
        layout()->activate();
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    render(&image);
    if (engine_)
        engine_->notifyFrameDrawn();
}

bool View::canPaintNow() const {
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    return updatesEnabled() && !size().isEmpty() && !top->isMinimized() && handle && handle->isExposed();
}

void View::paintEvent(QPaintEvent*) {
    if (framePending_ && root_) {
        framePending_ = false;
        QTimer::singleShot(0, this, [this] {
            if (engine_)
                engine_->notifyFrameDrawn();
        });
    }
}

ViewController::ViewController(int width, int height, std::unique_ptr<Engine> engine)
    : engine_(std::move(engine)) {
    if (!engine_)
        return;
    view_ = new View(engine_.get());
    view_->resize(width, height);
    engine_->setView(view_);
    engine_->run();
}

ViewController::~ViewController() {
    delete view_.data();
    engine_.reset();
}

void ViewController::forceRedraw() {
    if (view_)
        view_->scheduleFrame();
}

void runApp(QWidget* root) {
    Engine* engine = Engine::current();
    if (!engine || !engine->view()) {
        // Without an engine (tests), the root shows in a window of its own.
        root->show();
        return;
    }
    engine->view()->setRoot(root);
}

} // namespace kit
