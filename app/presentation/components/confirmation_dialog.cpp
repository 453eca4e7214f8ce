#include "presentation/components/confirmation_dialog.h"

#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/modal_overlay.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A dialog card with title and message; the caller adds its action buttons to the returned row.
QHBoxLayout* messageCard(QWidget* card, const QString& title, const QString& message) {
    auto* body = new QLabel(message);
    body->setObjectName(QStringLiteral("dialogMessage"));
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("font-size: 16px; color: rgba(0, 0, 0, 0.9);"));
    return orvane::buildDialogCard(card, title, body);
}

// Closes the dialog that holds button with value when it is pressed.
void closeOnPress(QPushButton* button, QWidget* card, bool value) {
    QObject::connect(button, &QPushButton::clicked, card, [card, value] {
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

QPushButton* dialogTextButton(const QString& text, const QColor& color, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; font-size: 16px; font-weight: 600;"
                       " padding: 16px 24px; border: none; background: transparent; min-height: 24px; }"
                       "QPushButton:hover { background: rgba(0, 0, 0, 0.06); }"
                       "QPushButton:disabled { color: rgba(0, 0, 0, 0.38); }")
            .arg(color.name()));
    return button;
}

QPushButton* dialogFilledButton(const QString& text, const QColor& color, QWidget* parent) {
    const ButtonTheme& theme = getLightTheme().elevatedButton;
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; font-size: 16px;"
                                         " font-weight: 600; padding: 10px 24px; border: none;"
                                         " border-radius: 20px; min-height: 24px; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:disabled { background: %4; }")
                              .arg(theme.foreground.name(), color.name(), cssColor(color, 0.85),
                                   theme.disabledBackground.name()));
    return button;
}

QHBoxLayout* buildDialogCard(QWidget* card, const QString& title, QWidget* body) {
    card->setObjectName(QStringLiteral("dialogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Chosen by a property, not the name: callers rename their cards, which must stay white.
    card->setProperty("dialogCard", true);
    card->setStyleSheet(QStringLiteral("[dialogCard=\"true\"] { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 8);
    column->setSpacing(16);
    auto* heading = new QLabel(title, card);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: black;"));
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
    const QColor confirmColor = options.isDestructive ? theme.colorScheme.error : theme.colorScheme.primary;
    QPushButton* confirm = options.filledConfirm ? dialogFilledButton(confirmLabel, confirmColor, card)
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

QCoro::Task<> showInfoDialog(QWidget* context, QString title, QString message) {
    auto* card = new QWidget;
    const AppTheme& theme = getLightTheme();
    QHBoxLayout* actions = messageCard(card, title, message);
    auto* ok = dialogTextButton(AppStrings::ok(), theme.colorScheme.primary, card);
    ok->setObjectName(QStringLiteral("okButton"));
    actions->addWidget(ok);
    closeOnPress(ok, card, true);
    co_await kit::showModal(context, card, dialogOptions());
}

} // namespace orvane
