#pragma once

#include <QWidget>

namespace orvane {

// The start of the widget's reading direction, whatever the text's own: a label holding only digits
// would otherwise sit to the left in a right-to-left layout.
inline Qt::Alignment leadingAlignment(const QWidget* widget) {
    return (widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignAbsolute | Qt::AlignVCenter;
}

} // namespace orvane
