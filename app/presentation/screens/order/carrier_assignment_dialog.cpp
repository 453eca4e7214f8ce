/*
 * A modal dialog body that lists the free carriers and assigns the order to the one tapped. It
 * listens to the employee holder and the order holder; every change goes through build(), which
 * derives a Shown snapshot and rebuilds the content only when that snapshot differs from the last
 * one built. Tapping a row starts assignOrderToCarrier, and onOrderState() waits for that request
 * to leave the in-progress status. finish() then closes the surrounding ModalOverlay with the
 * outcome and shows a snack bar on the screen beneath it. While an assignment runs, the rows and
 * the cancel button are disabled.
 */
#include "presentation/screens/order/carrier_assignment_dialog.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/empty_state.h"
#include "presentation/components/error_state.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The list scrolls beyond this height.
constexpr int kListMaxHeight = 360;

// One free carrier: picture and name, the whole row tappable.
class CarrierRow : public QAbstractButton {
public:
    CarrierRow(const FreeEmployee& carrier, QWidget* parent)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("carrierRow"));
        setProperty("carrierId", carrier.id);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Hover enter and leave repaint the row, which paintEvent needs for its hover fill.
        setAttribute(Qt::WA_Hover);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(16);
        auto* picture = new AppCircleImage(carrier.profile, outsideText(carrier.name), 40, this);
        // The picture and the name pass mouse events through, so a press anywhere on the row
        // reaches the button.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(picture);
        name_ = new PlainLabel(outsideText(carrier.name), this);
        name_->setObjectName(QStringLiteral("carrierName"));
        name_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A Latin name starts beside the picture, at the reading start of the row.
        name_->setAlignment(leadingAlignment(this));
        line->addWidget(name_, 1);
        restyle();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Nothing is drawn at rest or when disabled; the picture and the name draw themselves.
        if (!isEnabled() || !(underMouse() || isDown()))
            return;
        const NamedStyles& styles = getLightTheme().styles;
        QPainter(this).fillRect(rect(), isDown() ? styles.rowPressed : styles.rowHover);
    }
    void changeEvent(QEvent* event) override {
        // Enabling or disabling the row changes the name's ink, so the style is applied again.
        if (event->type() == QEvent::EnabledChange)
            restyle();
        QAbstractButton::changeEvent(event);
    }

private:
    void restyle() {
        const AppTheme& theme = getLightTheme();
        TextStyle look = theme.styles.rowName;
        if (!isEnabled())
            look.color = theme.styles.disabledInk;
        applyTextStyle(name_, theme, look);
    }
    QLabel* name_ = nullptr;
};

// The carrier list: as tall as its rows, scrolling beyond kListMaxHeight.
class ListScroll : public QScrollArea {
public:
    explicit ListScroll(QWidget* parent)
        : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setRows(QWidget* rows) {
        setWidget(rows);
        rows->installEventFilter(this); // the rows' height settles once their fonts are polished
    }
    QSize sizeHint() const override {
        const int rows = widget() ? widget()->sizeHint().height() : 0;
        // The height follows the rows plus the frame (zero with NoFrame), capped at
        // kListMaxHeight: rows 500 tall give 360 and a scroll bar, rows 200 tall give 200 and
        // none.
        return {QScrollArea::sizeHint().width(), std::min(rows + 2 * frameWidth(), kListMaxHeight)};
    }
    // The minimum height equals the hint, so the dialog cannot squeeze the list below its rows or
    // the cap.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout request from the rows means their height may have changed; updateGeometry makes
        // the dialog ask sizeHint again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

} // namespace

bool CarrierAssignmentDialog::Shown::operator==(const Shown& other) const {
    // Carriers are compared field by field with sameInEveryField, so a carrier whose name or
    // picture changed under the same id still causes a rebuild.
    return request == other.request && errorMessage == other.errorMessage && assigning == other.assigning &&
           std::equal(carriers.cbegin(), carriers.cend(), other.carriers.cbegin(), other.carriers.cend(),
                      [](const FreeEmployee& a, const FreeEmployee& b) { return a.sameInEveryField(b); });
}

CarrierAssignmentDialog::CarrierAssignmentDialog(Order order, OrderCubit& orders, EmployeeCubit& carriers,
                                                 QWidget* parent)
    : QWidget(parent)
    , order_(std::move(order))
    , orders_(orders)
    , carriers_(carriers) {
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("assignContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout* actions = buildDialogCard(this, AppStrings::orderAssignEmployee(), content_);
    cancel_ = dialogTextButton(AppStrings::orderCancel(), getLightTheme().colorScheme.primary, this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // Cancel closes the overlay with an empty value, and only when the dialog sits directly in a
    // ModalOverlay.
    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(parentWidget()))
            layer->close(QVariant());
    });
    actions->addWidget(cancel_);

    // Any employee state change runs build(); the Shown comparison decides whether anything is
    // redrawn.
    carriers_.listen(this, [this](const EmployeeState&, const EmployeeState&) { build(); });
    orders_.listen(
        this, [this](const OrderState& previous, const OrderState& next) { onOrderState(previous, next); });
    build();
}

CarrierAssignmentDialog::Shown CarrierAssignmentDialog::shownFrom(const EmployeeState& carriers,
                                                                  const OrderState& orders) const {
    Shown shown;
    shown.request = carriers.request;
    // The message is kept only in the error state, so an old message left in the holder does not
    // force a rebuild.
    if (carriers.request == EmployeeRequest::error)
        shown.errorMessage = carriers.errorMessage;
    shown.carriers = carriers.freeEmployees;
    shown.assigning = orders.carrierStatus == OrderStatusRequest::updateInProgress;
    return shown;
}

void CarrierAssignmentDialog::build() {
    Shown shown = shownFrom(carriers_.state(), orders_.state());
    // Skipping an unchanged snapshot keeps the rows, and the one under the pointer, from being
    // torn down by unrelated order updates.
    if (built_ && *built_ == shown)
        return;
    // Cancel is disabled during an assignment, so the dialog stays open until finish() closes it.
    cancel_->setEnabled(!shown.assigning);
    kit::clearChildren(content_);
    QWidget* view = nullptr;
    if (shown.request == EmployeeRequest::loading) {
        view = new LoadingState(content_);
        view->setObjectName(QStringLiteral("carriersLoading"));
        view->setMinimumHeight(120);
    } else if (shown.request == EmployeeRequest::error) {
        view = new ErrorState({shown.errorMessage, [this] { kit::detach(carriers_.fetchFreeEmployees()); }},
                              content_);
        view->setObjectName(QStringLiteral("carriersError"));
    } else if (shown.carriers.isEmpty()) {
        view = new EmptyState({.icon = kit::Glyph::PersonSearch,
                               .description = AppStrings::orderNoFreeEmployees(),
                               .onRefresh = [this] { kit::detach(carriers_.fetchFreeEmployees()); }},
                              content_);
        view->setObjectName(QStringLiteral("noFreeCarriers"));
    }
    // The list is built only when the request is neither loading nor error and at least one
    // carrier is free.
    if (view)
        content_->layout()->addWidget(view);
    else
        buildList(shown.carriers, shown.assigning);
    built_ = std::move(shown);
}

void CarrierAssignmentDialog::buildList(const QList<FreeEmployee>& carriers, bool assigning) {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("carrierList"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (assigning) {
        auto* progress = new QProgressBar(box);
        progress->setObjectName(QStringLiteral("assignProgress"));
        // A 0..0 range makes the bar run without a set value, showing work of unknown length.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(4);
        progress->setStyleSheet(progressLineSheet(getLightTheme()));
        column->addWidget(progress);
    }
    auto* scroll = new ListScroll(box);
    auto* rows = new QWidget(scroll);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (qsizetype i = 0; i < carriers.size(); ++i) {
        if (i > 0) {
            auto* line = new QFrame(rows);
            line->setFrameShape(QFrame::HLine);
            rowsLayout->addWidget(line);
        }
        auto* row = new CarrierRow(carriers[i], rows);
        // Rows are disabled during an assignment, so no second carrier can be tapped meanwhile.
        row->setEnabled(!assigning);
        const qint64 id = carriers[i].id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { assign(id); });
        rowsLayout->addWidget(row);
    }
    scroll->setRows(rows);
    column->addWidget(scroll);
    content_->layout()->addWidget(box);
}

void CarrierAssignmentDialog::assign(qint64 carrierId) {
    // A tap is ignored only while an assignment started here is still in progress; the first tap
    // always goes through.
    if (started_ && orders_.state().carrierStatus == OrderStatusRequest::updateInProgress)
        return;
    started_ = true;
    kit::detach(orders_.assignOrderToCarrier(order_.id, carrierId));
}

void CarrierAssignmentDialog::onOrderState(const OrderState& previous, const OrderState& next) {
    build();
    // Only the end of the assignment started here: the holder keeps the last outcome until the next
    // one starts, and an order arriving meanwhile republishes it.
    if (!started_ || finished_ || previous.carrierStatus != OrderStatusRequest::updateInProgress)
        return;
    if (next.carrierStatus == OrderStatusRequest::updateSuccess)
        finish(true, AppStrings::orderPackedAssigned());
    else if (next.carrierStatus == OrderStatusRequest::updateError)
        finish(false, next.errorMessage);
}

void CarrierAssignmentDialog::finish(bool success, const QString& message) {
    // finished_ stops a later republished outcome from closing or messaging twice.
    finished_ = true;
    QWidget* screen = window();
    if (auto* layer = qobject_cast<kit::ModalOverlay*>(parentWidget())) {
        // The overlay is closing, so the snack bar goes on its parent; with no overlay it goes on
        // the window.
        screen = layer->parentWidget();
        layer->close(success);
    }
    if (success)
        SnackBarHelper::showSuccess(screen, message);
    else
        SnackBarHelper::showError(screen, message);
}

} // namespace orvane
