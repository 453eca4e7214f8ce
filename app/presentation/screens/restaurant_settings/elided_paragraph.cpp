#include "presentation/screens/restaurant_settings/elided_paragraph.h"

#include "presentation/components/text_alignment.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>

namespace orvane {

ElidedParagraph::ElidedParagraph(int lineLimit, QWidget* parent)
    : QLabel(parent)
    , maxLines_(qMax(1, lineLimit)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Qt::LayoutDirection ElidedParagraph::textDirection() const {
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

int ElidedParagraph::lineHeight() const {
    return fontMetrics().lineSpacing();
}

QStringList ElidedParagraph::shownLines(int width) const {
    return linesWithin(width, maxLines_);
}

QStringList ElidedParagraph::linesWithin(int width, int limit) const {
    const QString whole = text();
    QStringList lines;
    if (whole.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(QString(whole).replace(u'\n', u' '), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(textDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == limit - 1) {
            // The last line takes all that is left, cut at its logical end: on the left of a
            // right-to-left text, on the right of a left-to-right one.
            const QString rest = layout.text().mid(line.textStart()).trimmed();
            lines << fontMetrics().elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << layout.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

int ElidedParagraph::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int lines = qMax<qsizetype>(1, shownLines(width - m.left() - m.right()).size());
    return lines * lineHeight() + m.top() + m.bottom();
}

QSize ElidedParagraph::sizeHint() const {
    const int width = QLabel::sizeHint().width();
    return {width, minimumSizeHint().height()};
}

QSize ElidedParagraph::minimumSizeHint() const {
    // As high as the lines at the width given: not every layout asks for the height at a width, and
    // a label laid out from its width-free hint loses its last lines.
    const QMargins m = contentsMargins();
    const int width = this->width() > m.left() + m.right() ? this->width() : sizeHint().width();
    return {fontMetrics().averageCharWidth() * 4 + m.left() + m.right(), heightForWidth(width)};
}

void ElidedParagraph::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (heightForWidth(width()) != heightForWidth(event->oldSize().width()))
        updateGeometry();
}

void ElidedParagraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QRect area = contentsRect();
    // Lines start at the widget's reading start; within a line the text reads in its own direction.
    const Qt::Alignment start = leadingAlignment(this);
    painter.setLayoutDirection(textDirection());
    // Fewer lines when the height given holds fewer, the last of them still ending in "…".
    const int fitting = qMax(1, area.height() / lineHeight());
    int top = area.top();
    for (const QString& line : linesWithin(area.width(), qMin(maxLines_, fitting))) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight()), start, line);
        top += lineHeight();
    }
}

} // namespace orvane
