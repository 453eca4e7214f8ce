#pragma once

#include <kit/engine/bundle.h>
#include <kit/engine/view.h>

#include <QWidget>

#include <memory>

namespace host {

// The program's one top-level window: created hidden, it starts the engine for the bundle, embeds
// the engine's view as its only child and shows itself once the app has drawn its first frame.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(kit::BundleDescription bundle);
    ~HostWindow() override;

    // Title, origin and size in logical pixels. False when the engine or its view could not be
    // made; the window then never shows.
    bool create(const QString& title, QPoint origin, QSize size);
    kit::ViewController* controller() const { return controller_.get(); }
    QString errorString() const { return error_; }

protected:
    bool event(QEvent* event) override;

private:
    bool onCreated();

    kit::BundleDescription bundle_;
    std::unique_ptr<kit::ViewController> controller_;
    QString error_;
};

} // namespace host
