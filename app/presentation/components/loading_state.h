#pragma once

#include <QWidget>

namespace orvane {

// A turning progress circle in the primary colour, centred in the space it is given.
class LoadingState : public QWidget {
    Q_OBJECT
public:
    explicit LoadingState(QWidget* parent = nullptr, int diameter = 36);
};

// A veil over its parent that catches every tap, scroll and key so nothing beneath can be used, with a
// small raised card holding a LoadingState in its centre. It covers the parent from edge to edge.
class LoadingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit LoadingOverlay(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;
};

} // namespace orvane
