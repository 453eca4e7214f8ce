/*
 * A frame that runs its callback on a left click released inside it, or on a plain Space, Return
 * or Enter. Every other key goes on to QFrame.
 */
#include "presentation/components/tap_frame.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orvane {

bool activatesTap(const QKeyEvent* event) {
    // The keypad modifier is dropped so that keypad Enter counts as plain. Auto-repeat is refused
    // so that a held key taps only once.
    const Qt::KeyboardModifiers plain = event->modifiers() & ~Qt::KeypadModifier;
    return plain == Qt::NoModifier && !event->isAutoRepeat() &&
           (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

TapFrame::TapFrame(std::function<void()> onTap, QWidget* parent)
    : QFrame(parent)
    , onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TapFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
        onTap_();
}

void TapFrame::keyPressEvent(QKeyEvent* event) {
    if (onTap_ && activatesTap(event)) {
        event->accept();
        onTap_();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace orvane
