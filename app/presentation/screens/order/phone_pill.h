#pragma once

#include "presentation/components/order/order_pill.h"

#include <QTimer>

namespace orvane {

// The customer's number in a pill: a tap calls it through the platform's "tel:" handler, a long
// press copies it and says so.
class PhonePill : public OrderPill {
    Q_OBJECT
public:
    explicit PhonePill(const QString& phoneNumber, QWidget* parent = nullptr);

    const QString& number() const { return number_; }

    // How long a press must last to count as a long press.
    static constexpr int kLongPressMs = 500;
    // "tel:" and the number, which cannot add parts of its own to the address.
    static QUrl callAddress(const QString& phoneNumber);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void call();
    void copy();

    QString number_;
    QTimer longPress_;
    bool pressed_ = false;
};

} // namespace orvane
