#include "kit/gui/widgets/enter_submits.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace kit {

namespace {

bool isEnter(const QKeyEvent* key) {
    const Qt::KeyboardModifiers plain = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain == Qt::NoModifier;
}

bool canPress(const QAbstractButton* button) {
    return button && button->isEnabled() && button->isVisible();
}

} // namespace

EnterSubmits::EnterSubmits(QWidget* form, Primary primary)
    : QObject(form)
    , form_(form)
    , primary_(std::move(primary)) {
    form->installEventFilter(this);
}

EnterSubmits* EnterSubmits::install(QWidget* form, QAbstractButton* primary) {
    QPointer<QAbstractButton> button(primary);
    return install(form, Primary([button] { return button.data(); }));
}

EnterSubmits* EnterSubmits::install(QWidget* form, Primary primary) {
    return new EnterSubmits(form, std::move(primary));
}

bool EnterSubmits::eventFilter(QObject* watched, QEvent* event) {
    // A key that the focused field left unhandled travels up its parents; the form sees it here.
    if (watched != form_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key) || key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    // A push or tool button of the form with the focus (a picker, a secondary action) is pressed itself.
    QWidget* focused = QApplication::focusWidget();
    auto* focusedButton =
        focused && form_->isAncestorOf(focused) ? qobject_cast<QAbstractButton*>(focused) : nullptr;
    if (focusedButton && !focusedButton->isCheckable() &&
        (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused))) {
        if (canPress(focusedButton))
            focusedButton->click();
        return true;
    }
    QAbstractButton* primary = primary_ ? primary_() : nullptr;
    if (canPress(primary))
        primary->click();
    return true;
}

} // namespace kit
