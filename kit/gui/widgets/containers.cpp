/*
 * Helpers for widgets that host others: one empties a holder of its child widgets and layout
 * items, the other moves an event filter to whichever window the widget currently sits in.
 */
#include "kit/gui/widgets/containers.h"

#include <QLayout>

namespace kit {

void clearChildren(QWidget* holder) {
    for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    if (QLayout* layout = holder->layout()) {
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
    }
}

void followWindowOf(QWidget* self, QPointer<QWidget>& watchedWindow) {
    QWidget* window = self->window();
    if (window == watchedWindow)
        return;
    if (watchedWindow)
        watchedWindow->removeEventFilter(self);
    watchedWindow = window;
    window->installEventFilter(self);
}

} // namespace kit
