#include "presentation/components/confirmation_dialog.h"

#include "presentation/components/pill_button.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_backdrop.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/modal_overlay.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A dialog card with title and message; the caller adds its action buttons to the returned row. The
// message is the app's sentence, whatever name it holds.
QHBoxLayout* messageCard(QWidget* card, const QString& title, const QString& message) {
    auto* body = new PlainLabel(message);
    body->setObjectName(QStringLiteral("dialogMessage"));
    body->setWordWrap(true);
    body->setAppSentence(true);
    const AppTheme& theme = getLightTheme();
    applyTextStyle(body, theme, theme.dialog.content);
    return orvane::buildDialogCard(card, title, body);
}

// Closes the dialog that holds button with value when it is pressed.
void closeOnPress(QAbstractButton* button, QWidget* card, bool value) {
    QObject::connect(button, &QAbstractButton::clicked, card, [card, value] {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(card->parentWidget()))
            layer->close(value);
    });
}

kit::ModalOptions dialogOptions() {
    kit::ModalOptions modal;
    modal.contentWidth = [](int width) { return qBound(280, width - 80, 400); };
    return modal;
}

} // namespace

void closeModalOf(QWidget* content, const QVariant& result) {
    if (auto* layer = qobject_cast<kit::ModalOverlay*>(content->parentWidget()))
        layer->close(result);
}

PillButton* dialogTextButton(const QString& text, const QColor& color, QWidget* parent) {
    ButtonStyle look = getLightTheme().styles.dialogAction;
    look.text.color = color;
    auto* button = new PillButton(look, text, parent);
    // As tall in every script: a taller line takes room from the padding rather than growing the
    // dialog, so a dialog's actions stand level whatever the language.
    button->setFixedHeight(look.minHeight + look.padding.top() + look.padding.bottom());
    return button;
}

PillButton* dialogFilledButton(const QString& text, const QColor& color, QWidget* parent) {
    ButtonStyle look = getLightTheme().styles.dialogFilledAction;
    look.fill = color;
    look.hoverFill = color;
    look.hoverFill.setAlphaF(color.alphaF() * 0.85f);
    return new PillButton(look, text, parent);
}

QHBoxLayout* buildDialogCard(QWidget* card, const QString& title, QWidget* body) {
    const AppTheme& theme = getLightTheme();
    card->setObjectName(QStringLiteral("dialogCard"));
    // Painted behind the card, not named by it: callers rename their cards, which must stay white.
    SurfaceBackdrop::install(card, theme.styles.dialogCard);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 8);
    column->setSpacing(16);
    auto* heading = new PlainLabel(title, card);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    applyTextStyle(heading, theme, theme.dialog.title);
    column->addWidget(heading);
    body->setParent(card);
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    column->addLayout(actions);
    return actions;
}

QCoro::Task<std::optional<bool>> showConfirmationDialog(QWidget* context, QString title, QString message,
                                                        ConfirmationOptions options) {
    auto* card = new QWidget;
    const AppTheme& theme = getLightTheme();
    QHBoxLayout* actions = messageCard(card, title, message);
    auto* cancel =
        dialogTextButton(options.cancelLabel.isEmpty() ? AppStrings::cancel() : options.cancelLabel,
                         theme.colorScheme.primary, card);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    const QString confirmLabel = options.confirmLabel.isEmpty() ? AppStrings::ok() : options.confirmLabel;
    // A filled action keeps the error colour as its ground; a worded one writes in its legible ink.
    const QColor danger = options.filledConfirm ? theme.colorScheme.error : theme.styles.errorInk;
    const QColor confirmColor = options.isDestructive ? danger : theme.colorScheme.primary;
    PillButton* confirm = options.filledConfirm ? dialogFilledButton(confirmLabel, confirmColor, card)
                                                : dialogTextButton(confirmLabel, confirmColor, card);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    closeOnPress(cancel, card, false);
    closeOnPress(confirm, card, true);
    const QVariant result = co_await kit::showModal(context, card, dialogOptions());
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

QCoro::Task<> showInfoDialog(QWidget* context, QString title, QString message, bool filledOk) {
    auto* card = new QWidget;
    const AppTheme& theme = getLightTheme();
    QHBoxLayout* actions = messageCard(card, title, message);
    PillButton* ok = filledOk ? dialogFilledButton(AppStrings::ok(), theme.colorScheme.primary, card)
                              : dialogTextButton(AppStrings::ok(), theme.colorScheme.primary, card);
    ok->setObjectName(QStringLiteral("okButton"));
    actions->addWidget(ok);
    closeOnPress(ok, card, true);
    co_await kit::showModal(context, card, dialogOptions());
}

} // namespace orvane
