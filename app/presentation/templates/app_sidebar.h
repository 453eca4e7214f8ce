#pragma once

#include <kit/gui/widgets/collapsible_side_bar.h>

#include <QAbstractButton>
#include <QList>

class QVBoxLayout;

namespace orvane {

class OrderCubit;
class PlainLabel;
struct OrderState;

// One destination of the side bar: its icon, and its label while the bar is wide enough.
class AppSidebarItem : public QAbstractButton {
    Q_OBJECT
public:
    AppSidebarItem(int index, QWidget* parent = nullptr);
    int index() const { return index_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Whether the label has room to be drawn at the current width.
    bool showsLabel() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int index_;
    bool selected_ = false;
    bool showFocus_ = false; // the ring shows for the keyboard, not for a click
};

// The main frame's side bar on wide windows: the vendor's picture and name over the five
// destinations, collapsing to icons only. The marked item follows the shown page.
class AppSidebar : public kit::CollapsibleSideBar {
    Q_OBJECT
public:
    explicit AppSidebar(kit::SideBarController* controller, QWidget* parent = nullptr);

    // Goes to path unless the current full location equals it.
    static void onTapNavigate(QWidget* context, const QString& path);

    const QList<AppSidebarItem*>& items() const { return items_; }
    QWidget* header() const { return header_; }
    // Selects the destination of the current location when the controller has another one.
    void followLocation();

private:
    QWidget* buildContent();
    void buildHeader(const OrderState& state);
    void showSelection(int index);
    void showExtension();

    OrderCubit& orders_;
    QWidget* header_ = nullptr;
    PlainLabel* name_ = nullptr;
    QList<AppSidebarItem*> items_;
};

} // namespace orvane
