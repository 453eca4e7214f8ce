#pragma once

#include <QFrame>

#include <functional>

namespace orvane {

// A frame that acts on a left click released inside it, for boxes and rows that tap as a whole.
class TapFrame : public QFrame {
    Q_OBJECT
public:
    TapFrame(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

} // namespace orvane
