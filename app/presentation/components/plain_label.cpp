#include "presentation/components/plain_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <cmath>

namespace orvane {

namespace {

// How narrow a label may be squeezed, in average characters: a longer word breaks, a longer line is
// cut. A label that has room keeps its whole width.
constexpr int kShortestChars = 6;

// Lays text out in lines of width as a label does (one paragraph, lines a leading apart); gives the
// height of the lines.
qreal layOut(QTextLayout& layout, qreal width, QTextOption::WrapMode mode, Qt::LayoutDirection direction) {
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(mode);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(layout.font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return std::max<qreal>(height, 0);
}

QString paragraph(const QString& text) {
    return QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// How many of the laid-out lines a height holds whole; at least one.
int linesWithin(const QTextLayout& layout, qreal height) {
    int shown = 1;
    while (shown < layout.lineCount() &&
           layout.lineAt(shown).position().y() + layout.lineAt(shown).height() <= height)
        ++shown;
    return shown;
}

// A label reads its text in the text's own direction, whatever the screen's.
Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace

PlainLabel::PlainLabel(QWidget* parent)
    : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

int PlainLabel::extraWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin() + qMax(0, indent());
}

int PlainLabel::textWidth(int width) const {
    return width - extraWidth();
}

bool PlainLabel::breaksWord(int width) const {
    if (!wordWrap() || text().isEmpty())
        return false;
    QTextLayout layout(paragraph(text()), font());
    layOut(layout, width, QTextOption::WordWrap, directionOf(text()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (layout.lineAt(i).naturalTextWidth() > width)
            return true;
    }
    return false;
}

int PlainLabel::brokenHeight(int width) const {
    QTextLayout layout(paragraph(text()), font());
    return int(
        std::ceil(layOut(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere, directionOf(text()))));
}

QSize PlainLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (!text().isEmpty())
        size.setWidth(qMin(size.width(), extraWidth() + fontMetrics().averageCharWidth() * kShortestChars));
    return size;
}

QSize PlainLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    if (!wordWrap() || text().isEmpty())
        return size;
    // The width a wrapped label first tries; one long word does not make it wider.
    const int tried = qMin(fontMetrics().averageCharWidth() * 80, maximumWidth());
    if (size.width() > tried)
        size = QSize(tried, heightForWidth(tried));
    return size;
}

int PlainLabel::heightForWidth(int width) const {
    if (!breaksWord(textWidth(width)))
        return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    return brokenHeight(textWidth(width)) + m.top() + m.bottom() + 2 * margin();
}

QString PlainLabel::shownText() const {
    const int width = contentsRect().width() - 2 * margin() - qMax(0, indent());
    const QString whole = text();
    if (!wordWrap())
        return fontMetrics().elidedText(whole, Qt::ElideRight, width);
    if (!breaksWord(width))
        return whole;
    QTextLayout layout(paragraph(whole), font());
    const qreal height = layOut(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere, directionOf(whole));
    const qreal room = contentsRect().height() - 2 * margin();
    const int shown = height > room ? linesWithin(layout, room) : layout.lineCount();
    QStringList lines;
    for (int i = 0; i < shown; ++i)
        lines << whole.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    if (shown < layout.lineCount())
        lines.last() = fontMetrics().elidedText(whole.mid(layout.lineAt(shown - 1).textStart()).simplified(),
                                                Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

void PlainLabel::paintEvent(QPaintEvent* event) {
    const QString whole = text();
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    const bool fits =
        wordWrap() ? !breaksWord(area.width()) : fontMetrics().horizontalAdvance(whole) <= area.width();
    if (whole.isEmpty() || fits) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Aligned as a label aligns its text: by the text's own direction unless told absolute.
    const Qt::Alignment align = QStyle::visualAlignment(directionOf(whole), alignment());
    if (!wordWrap()) {
        // A cut Latin name ends in "…" on its right in a right-to-left screen too.
        painter.setLayoutDirection(directionOf(whole));
        style()->drawItemText(&painter, area, int(align), palette(), isEnabled(),
                              fontMetrics().elidedText(whole, Qt::ElideRight, area.width()),
                              foregroundRole());
        return;
    }
    QTextLayout layout(paragraph(whole), font());
    const qreal height =
        layOut(layout, area.width(), QTextOption::WrapAtWordBoundaryOrAnywhere, directionOf(whole));
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    const auto startOf = [&](qreal lineWidth) {
        if (align & Qt::AlignRight)
            return area.left() + area.width() - lineWidth;
        if (align & Qt::AlignHCenter)
            return area.left() + (area.width() - lineWidth) / 2;
        return qreal(area.left());
    };
    if (height > area.height()) {
        // Held to fewer lines than it needs: the first ones, the last of them ending in "…".
        const int shown = linesWithin(layout, area.height());
        for (int i = 0; i + 1 < shown; ++i)
            layout.lineAt(i).draw(&painter,
                                  QPointF(startOf(layout.lineAt(i).naturalTextWidth()), area.top()));
        const QTextLine last = layout.lineAt(shown - 1);
        const QString rest =
            fontMetrics().elidedText(whole.mid(last.textStart()).simplified(), Qt::ElideRight, area.width());
        painter.setLayoutDirection(directionOf(whole));
        painter.drawText(QRectF(area.left(), area.top() + last.position().y(), area.width(), last.height()),
                         int((align & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute | Qt::AlignVCenter),
                         rest);
        return;
    }
    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (align & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        line.draw(&painter, QPointF(startOf(line.naturalTextWidth()), top));
    }
}

} // namespace orvane
