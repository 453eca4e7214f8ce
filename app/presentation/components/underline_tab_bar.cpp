/*
 * A tab bar that draws every tab itself from the light theme's underline style, each label over a
 * line. tabSizeHint and paintEvent use the same padding, fonts and line widths, so each measured
 * tab holds what is painted. The current tab takes the current label font, ink and line.
 */
#include "presentation/components/underline_tab_bar.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orvane {

UnderlineTabBar::UnderlineTabBar(QWidget* parent)
    : QTabBar(parent) {
    // The bar's own font is the plain label font; tabSizeHint takes its line height as each
    // label's minimum.
    setFont(labelFont(false));
}

const NamedStyles::UnderlineTabs& UnderlineTabBar::look() const {
    return getLightTheme().styles.underlineTabs;
}

QFont UnderlineTabBar::labelFont(bool current) const {
    const NamedStyles::UnderlineTabs& tabs = look();
    return getLightTheme().font(current ? tabs.currentLabel : tabs.label);
}

QSize UnderlineTabBar::tabSizeHint(int index) const {
    const NamedStyles::UnderlineTabs& tabs = look();
    const bool current = index == currentIndex();
    // The label in its own font, at least a line of the bar's font tall, over its line.
    const QSize label = QFontMetrics(labelFont(current)).size(Qt::TextShowMnemonic, tabText(index));
    const int line = current ? tabs.currentLineWidth : tabs.lineWidth;
    // For example, a 40×16 label with padding of 8 on every side, a 2-pixel line and a bar font 18
    // tall gives 56 wide and max(18, 16) + 16 + 2 = 36 tall.
    return {label.width() + tabs.padding.left() + tabs.padding.right(),
            std::max(fontMetrics().height(), label.height()) + tabs.padding.top() + tabs.padding.bottom() +
                line};
}

void UnderlineTabBar::paintEvent(QPaintEvent*) {
    const NamedStyles::UnderlineTabs& tabs = look();
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        const bool current = i == currentIndex();
        const QRect tab = tabRect(i);
        const int line = current ? tabs.currentLineWidth : tabs.lineWidth;
        // QRect's bottom() is inclusive, hence the +1: with bottom 35 and a line of 2, the line
        // covers rows 34 and 35.
        painter.fillRect(QRect(tab.left(), tab.bottom() - line + 1, tab.width(), line),
                         current ? tabs.currentLine : tabs.line);
        const TextStyle& label = current ? tabs.currentLabel : tabs.label;
        painter.setFont(labelFont(current));
        painter.setPen(label.color);
        // The padding and the line's height are taken off, so the label is centred in the room
        // above the line.
        painter.drawText(tab.marginsRemoved(tabs.padding).adjusted(0, 0, 0, -line),
                         Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
    }
}

} // namespace orvane
