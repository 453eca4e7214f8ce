#pragma once

#include "domain/order/order.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace orvane {

class OrderPill;

// One order of the live list: who ordered and when, its status, what was ordered and, while it
// waits for the restaurant, the reject and accept controls (round icons on a narrow window,
// labelled buttons on a wide one). A lottery order has a red frame and a banner. A tap outside
// the controls runs onTap.
class OrderCard : public QWidget {
    Q_OBJECT
    // The order shown, readable by name from code that cannot include this header.
    Q_PROPERTY(qint64 orderId READ orderId CONSTANT)
public:
    struct Params {
        Order order;
        // A spinner in place of the controls, whatever the status.
        bool isProcessing = false;
        std::function<void()> onTap;
        std::function<void()> onAccept;
        std::function<void()> onReject;
    };
    explicit OrderCard(Params params, QWidget* parent = nullptr);

    const Order& order() const { return params_.order; }
    qint64 orderId() const { return params_.order.id; }
    bool isProcessing() const { return params_.isProcessing; }
    void setProcessing(bool processing);
    bool isNarrow() const { return narrow_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Build steps of the constructor.
    void buildBanner(QVBoxLayout* column);
    QVBoxLayout* buildDetails();
    QLabel* buildForwardArrow();
    void followWindowWidth();
    void buildActionArea();

    Params params_;
    bool narrow_ = false;
    bool pressed_ = false;
    QWidget* avatar_ = nullptr;
    QWidget* actionArea_ = nullptr;
};

} // namespace orvane
