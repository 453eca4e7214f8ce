#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace orvane {

// The main frame's navigation on narrow windows: the five destinations with every label shown, the
// one of the current location active.
class AppMainBottomNavBar : public QWidget {
    Q_OBJECT
public:
    explicit AppMainBottomNavBar(QWidget* parent = nullptr);

    const QList<QToolButton*>& items() const { return items_; }
    int activeIndex() const { return active_; }
    // Goes to the destination of index (any index outside them goes to "/"), unless already there.
    void onTap(int index);
    void followLocation();

private:
    void showActive(int index);

    QList<QToolButton*> items_;
    int active_ = -1;
};

} // namespace orvane
