#include "presentation/screens/order/order_dialogs.h"

#include "presentation/controllers/cubit/employee_cubit.h"
#include "presentation/controllers/cubit/order/order_cubit.h"

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/modal_overlay.h>

namespace orvane {

namespace {

// The dialog card's side margins around its content.
constexpr int kCardMargins = 2 * 24;

} // namespace

int OrderDialogs::listWidth(int windowWidth) {
    // The factor is chosen by the window width and the product truncated: 1000 gives 400, 800
    // gives 640.
    return int(windowWidth * (windowWidth >= 950 ? 0.4 : 0.8));
}

QCoro::Task<> OrderDialogs::packOrderAndAssignEmployee(QWidget* context, Order order) {
    // Without a context widget no dialog is made and the task completes at once.
    if (!context)
        co_return;
    auto* dialog = new CarrierAssignmentDialog(std::move(order), kit::lookup<OrderCubit>(context),
                                               kit::lookup<EmployeeCubit>(context));
    kit::ModalOptions options;
    // The modal content adds the card's side margins to the list width, so a 1000-pixel window
    // gives 448.
    options.contentWidth = [](int windowWidth) { return listWidth(windowWidth) + kCardMargins; };
    co_await kit::showModal(context, dialog, std::move(options));
}

} // namespace orvane
