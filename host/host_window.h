#pragma once

#include <kit/core/engine/bundle.h>
#include <kit/gui/engine/desktop_api.h>

#include <QWidget>

#include <string>
#include <vector>

namespace host {

// The program's one top-level window: created hidden, it starts the engine for the bundle, embeds
// the engine's view as its only child and shows itself once the app has drawn its first frame.
// Written against the engine's desktop interface, like the Windows host.
class HostWindow : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(kit::BundleDescription bundle);
    ~HostWindow() override;

    // Title, origin and size in logical pixels. False when the engine or its view could not be
    // made; the window then never shows.
    bool create(const QString& title, QPoint origin, QSize size);
    KitDesktopEngineRef engine() const;

protected:
    bool event(QEvent* event) override;

private:
    bool onCreated();
    void releaseController();

    kit::BundleDescription bundle_;
    KitDesktopViewControllerRef controller_ = nullptr;
};

} // namespace host
