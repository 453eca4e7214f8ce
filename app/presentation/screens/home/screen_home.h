#pragma once

#include "presentation/controllers/cubit/order/order_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QBoxLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class CardColumn;
class DashboardOrderStatusCard;
class DashboardRevenueCard;
class OrderCard;
class OrderCubit;
class OrderHeaderSection;

// The vendor's live order list: the status and date chips, today's counters on windows narrower
// than 950, and the orders of the selected status as cards, paged as the vendor scrolls. Every
// figure comes from the order state holder; the screen only starts its operations.
class ScreenHome : public QWidget {
    Q_OBJECT
public:
    explicit ScreenHome(QWidget* parent = nullptr);

    OrderHeaderSection* header() const { return header_; }
    QScrollArea* list() const { return scroll_; }
    const QList<OrderCard*>& cards() const { return cards_; }
    // Reloads the first page and waits for it, with the refresh spinner at the top meanwhile.
    QCoro::Task<> refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildList(QWidget* bodyHolder);
    void build(const OrderState& previous, const OrderState& state);
    void syncCards(const kit::SharedList<Order>& orders);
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
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QWidget* refreshRow_ = nullptr;
    QWidget* miniDashboard_ = nullptr;
    DashboardRevenueCard* revenue_ = nullptr;
    QList<DashboardOrderStatusCard*> counters_;
    QWidget* empty_ = nullptr;
    CardColumn* cardColumn_ = nullptr;
    QWidget* footer_ = nullptr;
    QList<OrderCard*> cards_;
    // The orders the cards show, in their order.
    kit::SharedList<Order> shownOrders_;
    // The decisions the cards' spinners show.
    QSet<qint64> shownDecisions_;
    QPointer<QWidget> watchedWindow_;
    bool refreshing_ = false;
    bool registerScheduled_ = false;
};

} // namespace orvane
