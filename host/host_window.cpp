#include "host_window.h"

#include "register_plugins.h"

#include <kit/engine/engine.h>

#include <QEvent>
#include <QVBoxLayout>

namespace host {

HostWindow::HostWindow(kit::BundleDescription bundle)
    : bundle_(std::move(bundle)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

HostWindow::~HostWindow() {
    // Shut the engine down before the widgets it drew into go.
    controller_.reset();
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size) {
    setWindowTitle(title);
    // Qt works in logical pixels and scales by the screen's DPI itself.
    setGeometry(QRect(origin, size));
    return onCreated();
}

bool HostWindow::onCreated() {
    controller_.reset();
    auto engine = kit::Engine::create(bundle_, &error_);
    controller_ = std::make_unique<kit::ViewController>(width(), height(), std::move(engine));
    if (!controller_->engine() || !controller_->view())
        return false;
    registerNativePlugins(controller_->engine());
    layout()->addWidget(controller_->view());
    controller_->view()->setFocus();
    controller_->engine()->addNextFrameCallback([this] { show(); });
    controller_->forceRedraw();
    return true;
}

bool HostWindow::event(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        if (controller_ && controller_->engine())
            controller_->engine()->reloadSystemFonts();
    }
    return QWidget::event(event);
}

} // namespace host
