/*
 * Shows one order, named by a string id, as the order state holder publishes it. The constructor
 * builds a top bar and a stacked body holding a loading page and a holder. It then subscribes to
 * state changes, requests the order and the free employees, and draws once from the current state.
 * build() reduces each state to a Shown value through shownFrom and orderNamed, and skips the
 * redraw when that value equals the last one drawn. Otherwise it fills the holder with one of: an
 * error with retry, the order's four cards, or a not-found note. The top bar's visibility follows
 * the window's width through an event filter on the window found in showEvent.
 */
#include "presentation/screens/order/screen_order.h"

#include "domain/json_read.h"
#include "presentation/components/bare_tool_button.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/plain_label.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/order/customer_info_card.h"
#include "presentation/screens/order/order_dialogs.h"
#include "presentation/screens/order/order_header_card.h"
#include "presentation/screens/order/order_items_card.h"
#include "presentation/screens/order/order_summary_card.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/map_utils.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/responsive.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

ScreenOrder::ScreenOrder(QString id, QWidget* parent)
    : QWidget(parent)
    , orders_(kit::lookup<OrderCubit>(this))
    , carriers_(kit::lookup<EmployeeCubit>(this))
    , id_(std::move(id)) {
    setObjectName(QStringLiteral("screenOrder"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildTopBar());

    auto* bodyHolder = new QWidget(this);
    body_ = new QStackedLayout(bodyHolder);
    loading_ = new LoadingState(bodyHolder);
    loading_->setObjectName(QStringLiteral("orderLoading"));
    body_->addWidget(loading_);
    holder_ = new QWidget(bodyHolder);
    auto* holderLayout = new QVBoxLayout(holder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(holder_);
    column->addWidget(bodyHolder, 1);

    // Every publication goes to build. The previous state is not needed because build compares
    // against what it drew last.
    orders_.listen(this, [this](const OrderState&, const OrderState& next) { build(next); });
    // At this point the screen may have no window yet; showEvent runs this again once the screen
    // is shown.
    followWindowWidth();
    kit::detach(orders_.fetchOrder(id_));
    // Also when the holder published nothing: a request for another order may be loading still.
    build(orders_.state());
    kit::detach(carriers_.fetchFreeEmployees());
}

QWidget* ScreenOrder::buildTopBar() {
    const AppTheme& theme = getLightTheme();
    topBar_ = new QWidget(this);
    topBar_->setObjectName(QStringLiteral("orderTopBar"));
    applySurface(topBar_, theme.appBar.background);
    // The title spans the whole bar, centred as the theme's top-bar titles are; the close button
    // sits over its leading end.
    auto* bar = new QGridLayout(topBar_);
    bar->setContentsMargins(8, 8, 8, 8);
    auto* closeButton = new BareToolButton(topBar_);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setIcon(kit::glyphIcon(kit::Glyph::Close, theme.appBar.foreground));
    closeButton->setIconSize(QSize(22, 22));
    connect(closeButton, &QToolButton::clicked, this, &ScreenOrder::close);
    // One line: a long name ends in "…" and never widens the bar.
    title_ = new PlainLabel(topBar_);
    title_->setObjectName(QStringLiteral("topBarTitle"));
    title_->setAppSentence(true);
    applyTextStyle(title_, theme, theme.appBar.title);
    title_->setAlignment(Qt::AlignCenter);
    title_->setContentsMargins(40, 0, 40, 0); // a long title stays clear of the button
    bar->addWidget(title_, 0, 0);
    // The button shares the title's cell, aligned to the leading edge. It is raised so it sits
    // above the full-width title and still receives clicks.
    bar->addWidget(closeButton, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);
    closeButton->raise();
    return topBar_;
}

void ScreenOrder::setId(QString id) {
    // Reapplying the same id neither refetches nor redraws.
    if (id == id_)
        return;
    id_ = std::move(id);
    kit::detach(orders_.fetchOrder(id_));
    // Drawing at once means the previous order does not stay on screen while the new id is
    // pending.
    build(orders_.state());
}

const Order* ScreenOrder::orderNamed(const OrderState& state, const QString& id) {
    // An id that does not parse as an integer never matches. One that parses must equal the
    // selected order's id; for example, "42" matches only an order whose id is 42.
    const std::optional<qint64> wanted = jsonread::parseInt(id.toStdString());
    if (!wanted || !state.selectedOrder || state.selectedOrder->id != *wanted)
        return nullptr;
    return &*state.selectedOrder;
}

ScreenOrder::Shown ScreenOrder::shownFrom(const OrderState& state) const {
    Shown shown;
    // An id that names no order loads nothing: whatever the holder is doing is not about it.
    if (!jsonread::parseInt(id_.toStdString()))
        return shown;
    // The request status is copied even when the selected order is a different one. A loading
    // request therefore shows the spinner whichever order it is for.
    shown.request = state.orderReqStatus;
    // The message counts only on error. A leftover message in any other state therefore does not
    // make two Shown values differ.
    if (state.orderReqStatus == OrderStatusRequest::error)
        shown.errorMessage = state.errorMessage;
    if (const Order* order = orderNamed(state, id_))
        shown.order = *order;
    return shown;
}

void ScreenOrder::build(const OrderState& state) {
    Shown shown = shownFrom(state);
    // built_ is empty before the first call, so the first state is always drawn. After that, equal
    // Shown values mean nothing on screen would change.
    if (built_ && *built_ == shown)
        return;
    const bool loading = shown.request == OrderStatusRequest::loading;
    // The title is empty while loading and whenever no order matched the id.
    title_->setText(loading || !shown.order ? QString()
                                            : AppStrings::orderTitle(outsideText(shown.order->customerName)));
    if (loading) {
        // Loading only switches the stack. The holder's old content stays underneath until loading
        // ends and it is replaced.
        body_->setCurrentWidget(loading_);
    } else {
        // The holder is emptied before one new child is added, so it holds exactly one of: the
        // error, the order or the not-found note.
        kit::clearChildren(holder_);
        if (shown.request == OrderStatusRequest::error) {
            // The retry reads id_ when it is tapped, not when the error was built.
            auto* error = new ErrorState(
                {shown.errorMessage, [this] { kit::detach(orders_.fetchOrder(id_)); }}, holder_);
            error->setObjectName(QStringLiteral("orderError"));
            holder_->layout()->addWidget(error);
        } else if (shown.order) {
            buildOrder(*shown.order);
        } else {
            auto* notFound = new QLabel(AppStrings::orderNotFound(), holder_);
            notFound->setObjectName(QStringLiteral("orderNotFound"));
            notFound->setAlignment(Qt::AlignCenter);
            const AppTheme& theme = getLightTheme();
            applyTextStyle(notFound, theme, theme.styles.emptyNote);
            holder_->layout()->addWidget(notFound);
        }
        body_->setCurrentWidget(holder_);
    }
    // Stored only after drawing, so the next equal state is skipped.
    built_ = std::move(shown);
}

void ScreenOrder::buildOrder(const Order& order) {
    auto* scroll = new QScrollArea(holder_);
    scroll->setObjectName(QStringLiteral("orderDetails"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("orderDetailsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    // The destination is copied into the map callback, so the callback does not refer to an order
    // that a later rebuild replaces.
    const QList<double> destination = order.destination;
    // A guarded pointer goes null when the screen is destroyed; the pack-and-assign callback
    // checks it before opening the dialogs.
    const QPointer<ScreenOrder> self(this);
    column->addWidget(orderdetails::buildOrderHeader(
        order, [self, destination] { kit::detach(MapUtils::openLocationInMap(destination, self)); },
        [self, order] {
            if (self)
                kit::detach(OrderDialogs::packOrderAndAssignEmployee(self, order));
        },
        content));
    column->addWidget(orderdetails::buildOrderItems(order, content));
    column->addWidget(orderdetails::buildOrderSummary(order, content));
    column->addWidget(orderdetails::buildCustomerInfo(order, content));
    column->addStretch(1);
    scroll->setWidget(content);
    holder_->layout()->addWidget(scroll);
}

void ScreenOrder::close() {
    kit::Navigator& navigator = kit::Navigator::of(this);
    // With no page beneath this one, closing goes to the root route instead of popping.
    if (navigator.canPop())
        navigator.pop();
    else
        navigator.go(QStringLiteral("/"));
}

void ScreenOrder::followWindowWidth() {
    // The top bar shows only while Responsive::isMediumScreen reports a medium screen for this
    // widget.
    topBar_->setVisible(Responsive::isMediumScreen(this));
}

bool ScreenOrder::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the followed window change the bar; all events still pass on to the base
    // class.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        followWindowWidth();
    return QWidget::eventFilter(watched, event);
}

void ScreenOrder::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on every show. watchedWindow_ is a guarded pointer, so it becomes null if that window
    // is destroyed.
    kit::followWindowOf(this, watchedWindow_);
    followWindowWidth();
}

} // namespace orvane
