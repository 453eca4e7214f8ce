#pragma once

#include <QPointer>
#include <QWidget>

namespace kit {

// Removes every child widget and layout item of holder. The children go later, since one of them
// may be the sender of the signal being handled.
void clearChildren(QWidget* holder);

// Keeps self's event filter on its current top-level window (for resize events), moving it when
// self was re-parented into another window. Call from showEvent.
void followWindowOf(QWidget* self, QPointer<QWidget>& watchedWindow);

} // namespace kit
