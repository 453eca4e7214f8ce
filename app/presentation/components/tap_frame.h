#pragma once

#include <QFrame>

#include <functional>

class QKeyEvent;

namespace orvane {

// Space, Return or Enter without a modifier: the keys that press a focused box that taps as a whole.
bool activatesTap(const QKeyEvent* event);

// A frame that acts on a left click released inside it, for boxes and rows that tap as a whole; Tab
// reaches it and Space or Enter presses it.
class TapFrame : public QFrame {
    Q_OBJECT
public:
    TapFrame(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onTap_;
};

} // namespace orvane
