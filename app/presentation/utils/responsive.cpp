/*
 * Reads the width of the context's top-level window. The null checks keep a missing context, whose
 * width is 0, from counting as mobile.
 */
#include "presentation/utils/responsive.h"

#include <QWidget>

namespace orvane {

int Responsive::windowWidth(const QWidget* context) {
    return context ? context->window()->width() : 0;
}

bool Responsive::isMobile(const QWidget* context) {
    return context && windowWidth(context) <= 599;
}

bool Responsive::isMediumScreen(const QWidget* context) {
    return context && windowWidth(context) >= 950;
}

} // namespace orvane
