#include "presentation/components/plain_label.h"

#include "presentation/utils/outside_text.h"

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

// The text as one paragraph whose line breaks are the layout's, each at the place of its own.
QString paragraph(const QString& text) {
    return lineBreaksAs(text, QChar::LineSeparator);
}

// How many of the laid-out lines a height holds whole; at least one.
int linesWithin(const QTextLayout& layout, qreal height) {
    int shown = 1;
    while (shown < layout.lineCount() &&
           layout.lineAt(shown).position().y() + layout.lineAt(shown).height() <= height)
        ++shown;
    return shown;
}

// The height of the first lines of a layout.
qreal heightOf(const QTextLayout& layout, int lines) {
    const QTextLine last = layout.lineAt(lines - 1);
    return last.position().y() + last.height();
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

void PlainLabel::setMaxLines(int lines) {
    lines = qMax(0, lines);
    if (lines == maxLines_)
        return;
    maxLines_ = lines;
    updateGeometry();
    update();
}

void PlainLabel::setAppSentence(bool sentence) {
    if (sentence == appSentence_)
        return;
    appSentence_ = sentence;
    update();
}

Qt::LayoutDirection PlainLabel::paragraphDirection() const {
    return appSentence_ ? layoutDirection() : directionOf(text());
}

int PlainLabel::extraWidth() const {
    const QMargins m = contentsMargins();
    return m.left() + m.right() + 2 * margin() + qMax(0, indent());
}

int PlainLabel::extraHeight() const {
    const QMargins m = contentsMargins();
    return m.top() + m.bottom() + 2 * margin();
}

int PlainLabel::textWidth(int width) const {
    return width - extraWidth();
}

bool PlainLabel::breaksWord(int width) const {
    if (!wordWrap() || text().isEmpty())
        return false;
    QTextLayout layout(paragraph(text()), font());
    layOut(layout, width, QTextOption::WordWrap, paragraphDirection());
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (layout.lineAt(i).naturalTextWidth() > width)
            return true;
    }
    return false;
}

int PlainLabel::brokenHeight(int width) const {
    QTextLayout layout(paragraph(text()), font());
    return int(
        std::ceil(layOut(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere, paragraphDirection())));
}

// A label lays the line breaks of a plain text out as lines: on one line, the size is that of the
// text with blanks in their place.
QSize PlainLabel::onOneLineSize(QSize size) const {
    if (wordWrap() || !holdsLineBreak(text()))
        return size;
    const QRect room(0, 0, 2000, 2000);
    const QFontMetrics metrics = fontMetrics();
    return size - metrics.boundingRect(room, Qt::AlignLeft, text()).size() +
           metrics.boundingRect(room, Qt::AlignLeft, onOneLine(text())).size();
}

// height, or less when the label is held to fewer lines than its text takes at width.
int PlainLabel::heldHeight(int width, int height) const {
    if (!wordWrap() || maxLines_ == 0 || text().isEmpty())
        return height;
    QTextLayout layout(paragraph(text()), font());
    layOut(layout, textWidth(width), QTextOption::WrapAtWordBoundaryOrAnywhere, paragraphDirection());
    if (layout.lineCount() <= maxLines_)
        return height;
    return qMin(height, int(std::ceil(heightOf(layout, maxLines_))) + extraHeight());
}

// How many lines of the layout are drawn in a room that high: all that fit and the label allows.
int PlainLabel::linesShown(const QTextLayout& layout, qreal room) const {
    int shown = layout.lineCount();
    if (maxLines_ > 0)
        shown = qMin(shown, maxLines_);
    if (shown > 0 && heightOf(layout, shown) > room)
        shown = qMin(shown, linesWithin(layout, room));
    return shown;
}

QSize PlainLabel::minimumSizeHint() const {
    QSize size = onOneLineSize(QLabel::minimumSizeHint());
    if (!text().isEmpty())
        size.setWidth(qMin(size.width(), extraWidth() + fontMetrics().averageCharWidth() * kShortestChars));
    size.setHeight(heldHeight(QWIDGETSIZE_MAX, size.height()));
    return size;
}

QSize PlainLabel::sizeHint() const {
    QSize size = onOneLineSize(QLabel::sizeHint());
    if (!wordWrap() || text().isEmpty())
        return size;
    // The width a wrapped label first tries; one long word does not make it wider.
    const int tried = qMin(fontMetrics().averageCharWidth() * 80, maximumWidth());
    if (size.width() > tried)
        size = QSize(tried, heightForWidth(tried));
    size.setHeight(heldHeight(size.width(), size.height()));
    return size;
}

int PlainLabel::heightForWidth(int width) const {
    const int height = breaksWord(textWidth(width)) ? brokenHeight(textWidth(width)) + extraHeight()
                                                    : QLabel::heightForWidth(width);
    return heldHeight(width, height);
}

QString PlainLabel::shownText() const {
    const int width = contentsRect().width() - 2 * margin() - qMax(0, indent());
    const QString whole = text();
    if (!wordWrap())
        return fontMetrics().elidedText(onOneLine(whole), Qt::ElideRight, width);
    const QString laid = paragraph(whole);
    QTextLayout layout(laid, font());
    layOut(layout, width, QTextOption::WrapAtWordBoundaryOrAnywhere, paragraphDirection());
    const int shown = linesShown(layout, contentsRect().height() - 2 * margin());
    if (shown == layout.lineCount() && !breaksWord(width))
        return whole;
    QStringList lines;
    for (int i = 0; i < shown; ++i)
        lines << whole.mid(layout.lineAt(i).textStart(), layout.lineAt(i).textLength());
    if (shown < layout.lineCount())
        lines.last() = fontMetrics().elidedText(laid.mid(layout.lineAt(shown - 1).textStart()).simplified(),
                                                Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}

void PlainLabel::paintEvent(QPaintEvent* event) {
    const QString whole = text();
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    if (whole.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // A label aligns and lays its text out by the text's own direction, unless told absolute;
    // an app sentence by the app's.
    const Qt::LayoutDirection direction = paragraphDirection();
    const Qt::Alignment align = QStyle::visualAlignment(direction, alignment());
    if (!wordWrap()) {
        const QString line = onOneLine(whole);
        if (!appSentence_ && line == whole && fontMetrics().horizontalAdvance(line) <= area.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        // A cut Latin name ends in "…" on its right in a right-to-left screen too.
        painter.setLayoutDirection(direction);
        style()->drawItemText(&painter, area, int(align), palette(), isEnabled(),
                              fontMetrics().elidedText(line, Qt::ElideRight, area.width()), foregroundRole());
        return;
    }
    const QString laid = paragraph(whole);
    QTextLayout layout(laid, font());
    layOut(layout, area.width(), QTextOption::WrapAtWordBoundaryOrAnywhere, direction);
    const int shown = linesShown(layout, area.height());
    if (!appSentence_ && shown == layout.lineCount() && !breaksWord(area.width())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    const auto startOf = [&](qreal lineWidth) {
        if (align & Qt::AlignRight)
            return area.left() + area.width() - lineWidth;
        if (align & Qt::AlignHCenter)
            return area.left() + (area.width() - lineWidth) / 2;
        return qreal(area.left());
    };
    const qreal height = heightOf(layout, shown);
    qreal top = area.top();
    if (height <= area.height()) {
        if (align & Qt::AlignBottom)
            top = area.bottom() + 1 - height;
        else if (align & Qt::AlignVCenter)
            top += (area.height() - height) / 2;
    }
    const bool cut = shown < layout.lineCount();
    for (int i = 0; i < (cut ? shown - 1 : shown); ++i) {
        const QTextLine line = layout.lineAt(i);
        line.draw(&painter, QPointF(startOf(line.naturalTextWidth()), top));
    }
    if (!cut)
        return;
    // Held to fewer lines than it needs: the first ones, the last of them ending in "…".
    const QTextLine last = layout.lineAt(shown - 1);
    const QString rest =
        fontMetrics().elidedText(laid.mid(last.textStart()).simplified(), Qt::ElideRight, area.width());
    painter.setLayoutDirection(direction);
    painter.drawText(QRectF(area.left(), top + last.position().y(), area.width(), last.height()),
                     int((align & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute | Qt::AlignVCenter), rest);
}

} // namespace orvane
