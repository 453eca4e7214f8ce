#pragma once

#include <QWidget>

namespace orvane {

// The start of the widget's reading direction, whatever the text's own: a label holding only digits
// would otherwise sit to the left in a right-to-left layout.
inline Qt::Alignment leadingAlignment(const QWidget* widget) {
    return (widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
           Qt::AlignAbsolute | Qt::AlignVCenter;
}

// The end of the widget's reading direction, whatever the text's own.
inline Qt::Alignment trailingAlignment(const QWidget* widget) {
    return (widget->layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight) |
           Qt::AlignAbsolute | Qt::AlignVCenter;
}

// A number (phone, code) that keeps its left-to-right order inside a right-to-left sentence. An
// embedding, not an isolate: Qt 6.4 lays a paragraph holding an isolate out left to right.
inline QString leftToRightRun(const QString& text) {
    return QChar(0x202A) + text + QChar(0x202C);
}

} // namespace orvane
