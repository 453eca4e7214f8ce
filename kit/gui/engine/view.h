#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace kit {

class Engine;

// The engine's view: the one widget the host embeds. The app puts its root widget into it with
// runApp. A frame is drawn whenever the content changes; the first one is what the host waits for.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(Engine* engine, QWidget* parent = nullptr);

    void setRoot(QWidget* root);
    QWidget* root() const { return root_; }

    // Asks for a frame; drawn on the next event-loop turn, offscreen when the window is hidden.
    void scheduleFrame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawPendingFrame();
    bool canPaintNow() const;

    Engine* engine_;
    QPointer<QWidget> root_;
    bool framePending_ = false;
};

// Creates the engine's view at a given size and starts the engine; either can be missing when
// start-up failed.
class ViewController {
public:
    ViewController(int width, int height, std::unique_ptr<Engine> engine);
    ~ViewController();
    Engine* engine() const { return engine_.get(); }
    View* view() const { return view_; }
    void forceRedraw();

private:
    std::unique_ptr<Engine> engine_;
    QPointer<View> view_;
};

// Called by the app's entry point: shows root in the running engine's view.
void runApp(QWidget* root);

} // namespace kit
