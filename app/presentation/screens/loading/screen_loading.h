#pragma once

#include <QWidget>

namespace orvane {

// The root view's page while the sign-in state settles: a centred progress circle, nothing else.
class ScreenLoading : public QWidget {
    Q_OBJECT
public:
    explicit ScreenLoading(QWidget* parent = nullptr);
};

} // namespace orvane
