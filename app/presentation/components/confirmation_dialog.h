#pragma once

#include "presentation/components/pill_button.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QColor;
class QVariant;
class QHBoxLayout;
class QWidget;

namespace orvane {

struct ConfirmationOptions {
    QString confirmLabel; // empty: the text of "app.ok"
    QString cancelLabel;  // empty: the text of "cancel"
    bool isDestructive = false;
    // The confirm action drawn filled (its colour behind white text) rather than as text, for a
    // question whose yes must not read like its cancel.
    bool filledConfirm = false;
};

// A modal yes/no question (message an app sentence, read in the app's direction whatever outside
// value it holds): true (confirm), false (cancel), or nothing when it was dismissed by a tap
// outside or the back action. Callers act only on true.
QCoro::Task<std::optional<bool>> showConfirmationDialog(QWidget* context, QString title, QString message,
                                                        ConfirmationOptions options = {});

// The card of the app's dialogs: the title over body (taken over); the caller adds its actions to
// the returned row, which starts with a stretch.
QHBoxLayout* buildDialogCard(QWidget* card, const QString& title, QWidget* body);
// Closes the modal layer that holds content with result (an invalid QVariant: nothing).
void closeModalOf(QWidget* content, const QVariant& result);
// A flat action of a dialog, its text in color.
PillButton* dialogTextButton(const QString& text, const QColor& color, QWidget* parent);
// A filled action of a dialog: text in the theme's button ink on color.
PillButton* dialogFilledButton(const QString& text, const QColor& color, QWidget* parent);

// A modal message with one action, the text of "app.ok", that closes it: a flat one, or filled.
QCoro::Task<> showInfoDialog(QWidget* context, QString title, QString message, bool filledOk = false);

} // namespace orvane
