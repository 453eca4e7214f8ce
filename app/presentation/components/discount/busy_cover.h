#pragma once

#include <QWidget>

namespace orvane {

// A dark translucent cover with a progress circle over its whole parent; it takes every tap.
class BusyCover : public QWidget {
    Q_OBJECT
public:
    // alpha: the darkness of the cover, 0 to 255.
    BusyCover(QWidget* parent, int alpha);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    int alpha_;
};

} // namespace orvane
