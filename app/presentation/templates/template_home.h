#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QToolButton;

namespace orvane {

class ScreenHome;
class ScreenOrderDashboard;

// What the route "/" shows inside the orders frame: the frame's own order list takes its place, so
// that the list is made once however the window is resized.
class OrderListSlot : public QWidget {
    Q_OBJECT
public:
    explicit OrderListSlot(QWidget* parent = nullptr);
};

// The frame of "/", "/dashboard" and an order's details. From 950 wide the order list stays on one
// side and the dashboard or the routed page stands beside it; narrower the routed page is alone,
// with a back button in the title bar away from "/".
class TemplateHome : public QWidget {
    Q_OBJECT
public:
    // child: the frame's navigator, holding the routed page.
    explicit TemplateHome(QWidget* child, QWidget* parent = nullptr);

    // The frame's one order list.
    ScreenHome* orderList() const { return list_; }
    // The dashboard the frame shows beside the list at "/", null until first needed.
    ScreenOrderDashboard* ownDashboard() const { return dashboard_; }
    QToolButton* backButton() const { return back_; }
    bool isSplit() const { return split_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTitleBar();
    QHBoxLayout* buildPanes();
    void arrange();
    void onBack();
    QString currentPath() const;

    QWidget* navigator_;
    QWidget* titleBar_ = nullptr;
    QToolButton* back_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* listPane_ = nullptr;
    QWidget* edgeLine_ = nullptr;
    QWidget* sidePane_ = nullptr;
    QStackedLayout* side_ = nullptr;
    ScreenHome* list_ = nullptr;
    ScreenOrderDashboard* dashboard_ = nullptr;
    bool split_ = false;
};

} // namespace orvane
