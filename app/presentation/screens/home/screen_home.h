#pragma once

#include "presentation/controllers/cubit/order/order_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class DashboardOrderStatusCard;
class DashboardRevenueCard;
class OrderCubit;
class OrderHeaderSection;
class OrderListModel;
class OrderListView;

// The vendor's live order list: the status and date chips, today's counters on windows narrower
// than 950, and the orders of the selected status as cards, paged as the vendor scrolls. Every
// figure comes from the order state holder; the screen only starts its operations. The cards are
// rows of a model drawn by the list view, not widgets.
class ScreenHome : public QWidget {
    Q_OBJECT
public:
    explicit ScreenHome(QWidget* parent = nullptr);

    OrderHeaderSection* header() const { return header_; }
    OrderListView* list() const { return list_; }
    OrderListModel* orders() const { return orders_; }
    // Reloads the first page and waits for it, with the refresh spinner at the top meanwhile.
    QCoro::Task<> refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildList(QWidget* bodyHolder);
    void build(const OrderState& previous, const OrderState& state);
    void buildMiniDashboard(const OrderState& state);
    void buildFooter(const OrderState& state);
    void followWindowWidth();
    void onScrolled(int value);
    void onOrderTap(qint64 orderId);

    OrderCubit& cubit_;
    OrderHeaderSection* header_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    OrderListView* list_ = nullptr;
    OrderListModel* orders_ = nullptr;
    QVBoxLayout* headerColumn_ = nullptr;
    QWidget* refreshRow_ = nullptr;
    QWidget* miniDashboard_ = nullptr;
    DashboardRevenueCard* revenue_ = nullptr;
    QList<DashboardOrderStatusCard*> counters_;
    QWidget* empty_ = nullptr;
    QWidget* footer_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool refreshing_ = false;
    bool activeSinceBuilt_ = false;
    bool registerScheduled_ = false;
};

} // namespace orvane
