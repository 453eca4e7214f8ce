/*
 * Places a DiscountForm in a dialog card with cancel and save buttons and shows it as a modal
 * through kit::showModal. Save fills a shared result only when the form validates and closes with
 * a valid value; cancel or dismissal close with an invalid QVariant, which becomes nullopt.
 */
#include "presentation/components/discount/discount_form_dialog.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/pill_button.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QHBoxLayout>
#include <QPushButton>

#include <memory>

namespace orvane {

QCoro::Task<std::optional<DiscountFormResult>>
showDiscountFormDialog(QWidget* context, QString title, QString amountLabel, QString amountHint,
                       QString deadlineLabel, QString switchLabel, QString saveLabel, QString cancelLabel) {
    const AppTheme& theme = getLightTheme();
    auto* card = new QWidget;
    auto* form = new DiscountForm(context, amountLabel, amountHint, deadlineLabel, switchLabel);
    QHBoxLayout* actions = buildDialogCard(card, title, form);
    card->setObjectName(QStringLiteral("discountFormDialog"));
    auto* cancel = dialogTextButton(cancelLabel, theme.colorScheme.primary, card);
    cancel->setObjectName(QStringLiteral("discountFormCancel"));
    auto* save = new QPushButton(saveLabel, card);
    save->setObjectName(QStringLiteral("discountFormSave"));
    actions->addWidget(cancel);
    actions->addWidget(save);
    kit::EnterSubmits::install(card, save);
    // An invalid QVariant is the close value that the coroutine maps to nullopt.
    QObject::connect(cancel, &QAbstractButton::clicked, card, [card] { closeModalOf(card, QVariant()); });
    // The form's values are taken when it validates, before the layer deletes it.
    auto result = std::make_shared<std::optional<DiscountFormResult>>();
    QObject::connect(save, &QPushButton::clicked, card, [card, form, result] {
        // An invalid form keeps the dialog open, with its field messages shown.
        if (!form->validate())
            return;
        *result = form->result();
        // true is any valid value; the form data travels through result, not through the close
        // value.
        closeModalOf(card, true);
    });
    kit::ModalOptions options;
    // The card is 32 narrower than the window, at most 440: a width of 400 gives 368, 1000 gives
    // 440, and widths below 32 give 0.
    options.contentWidth = [](int width) { return qBound(0, width - 32, 440); };
    const QVariant closed = co_await kit::showModal(context, card, options);
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *result;
}

} // namespace orvane
