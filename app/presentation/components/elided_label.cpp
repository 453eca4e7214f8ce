#include "presentation/components/elided_label.h"

#include "presentation/utils/outside_text.h"

#include <QPainter>

namespace orvane {

ElidedLabel::ElidedLabel(const QString& text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , color_(color) {
    setFont(font);
    setProperty("text", text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

QSize ElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(onOneLine(text_)) + 2, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    // The text keeps its own direction, so a cut Latin name in a right-to-left screen ends in "…"
    // on its right; it still starts at the widget's reading start.
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.setLayoutDirection(text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // One line: a line break shows as a blank.
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignAbsolute | start,
                     fontMetrics().elidedText(onOneLine(text_), Qt::ElideRight, width()));
}

} // namespace orvane
