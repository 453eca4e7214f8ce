/*
 * Shows a paragraph in which parts written as @{...} are styled apart and, when their text is
 * among the action labels, can be tapped or chosen by keyboard to emit partTapped with that text.
 * parseMarkedText splits the source into runs; rebuild writes them into a QTextDocument, tagging
 * each active run with an anchor holding its run index and recording where each run starts. Hit
 * testing reads that anchor back, and the focus ring uses the recorded starts to find the run's
 * lines. Every change of text, labels, style, font or direction rebuilds it all, and layoutFor
 * sets the wrap width before each use of the layout.
 */
#include "kit/gui/widgets/tappable_text.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kit {

// Example: "Read @{Terms} now" gives plain "Read ", marked "Terms", plain " now"; an @{ without a
// later } stays as plain text, and "a@{}b" gives one plain run "ab".
QList<TextRun> parseMarkedText(const QString& source) {
    QList<TextRun> runs;
    auto addPlain = [&runs](const QString& text) {
        if (text.isEmpty())
            return;
        if (!runs.isEmpty() && !runs.last().marked)
            runs.last().text += text;
        else
            runs.append({text, false});
    };
    qsizetype pos = 0;
    while (pos < source.size()) {
        const qsizetype open = source.indexOf(QLatin1String("@{"), pos);
        // The close is searched only after the open, so a } before it stays plain text.
        const qsizetype close = open < 0 ? -1 : source.indexOf(QLatin1Char('}'), open + 2);
        if (open < 0 || close < 0) {
            addPlain(source.mid(pos));
            break;
        }
        addPlain(source.mid(pos, open - pos));
        if (close > open + 2) // an empty part has nothing to show or tap
            runs.append({source.mid(open + 2, close - open - 2), true});
        pos = close + 1;
    }
    return runs;
}

TappableText::TappableText(QWidget* parent)
    : QWidget(parent) {
    document_.setDocumentMargin(0);
    document_.setUndoRedoEnabled(false);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void TappableText::setText(const QString& markedText) {
    source_ = markedText;
    rebuild();
}

void TappableText::setActionLabels(const QStringList& labels) {
    labels_ = labels;
    rebuild();
}

void TappableText::setStyle(const TappableTextStyle& style) {
    style_ = style;
    rebuild();
}

void TappableText::rebuild() {
    runs_ = parseMarkedText(source_);
    runStart_.clear();
    activeParts_.clear();
    document_.clear();
    document_.setDefaultFont(font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setAlignment(style_.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document_.setDefaultTextOption(option);

    QTextCursor cursor(&document_);
    QTextBlockFormat block;
    block.setLayoutDirection(layoutDirection());
    block.setAlignment(style_.alignment);
    cursor.setBlockFormat(block);
    for (int i = 0; i < runs_.size(); ++i) {
        const TextRun& run = runs_.at(i);
        QTextCharFormat format;
        format.setForeground(run.marked ? style_.marked : style_.text);
        if (run.marked) {
            format.setFontUnderline(style_.underlineMarked);
            if (style_.boldMarked)
                format.setFontWeight(QFont::Bold);
            if (labels_.contains(run.text)) {
                format.setAnchor(true);
                // The href is the run's index, which partAt reads back to find the run.
                format.setAnchorHref(QString::number(i));
                activeParts_.append(i);
            }
        }
        // Document position of each run's start, used by partRects; one entry per run, marked or
        // not.
        runStart_.append(cursor.position());
        cursor.insertText(run.text, format);
    }
    // A focused part that is no longer active under the new text and labels loses the focus.
    if (!activeParts_.contains(focusedPart_))
        focusedPart_ = -1;
    // Keyboard only: a click acts at once and needs no focus.
    setFocusPolicy(activeParts_.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    setAccessibleName(document_.toPlainText());
    updateGeometry();
    update();
}

void TappableText::layoutFor(int width) const {
    // Changing the text width lays the document out again, so it is set only when it differs.
    if (document_.textWidth() != width)
        document_.setTextWidth(width);
}

int TappableText::heightForWidth(int width) const {
    // layouts ask with their own width, also when the paragraph may not grow that wide
    layoutFor(std::min(width, maximumWidth()));
    return int(std::ceil(document_.size().height()));
}

QSize TappableText::sizeHint() const {
    // A width of -1 turns wrapping off, so idealWidth is the width of the text on one line; the
    // hint then caps it at 60 average characters.
    layoutFor(-1);
    const int ideal = int(std::ceil(document_.idealWidth()));
    const int width = std::min(ideal, fontMetrics().averageCharWidth() * 60);
    return {width, heightForWidth(width)};
}

QSize TappableText::minimumSizeHint() const {
    const int width = fontMetrics().averageCharWidth() * 8;
    return {width, fontMetrics().height()};
}

QList<QRect> TappableText::partRects(int index) const {
    QList<QRect> rects;
    if (index < 0 || index >= runs_.size())
        return rects;
    layoutFor(width());
    const int start = runStart_.at(index);
    const int end = start + int(runs_.at(index).text.size());
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF offset = document_.documentLayout()->blockBoundingRect(block).topLeft();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            // Each line of the block clips the run's range; a run that wraps gives one rectangle
            // per line it reaches.
            const int from = std::max(start - block.position(), line.textStart());
            const int to = std::min(end - block.position(), line.textStart() + line.textLength());
            if (from >= to)
                continue;
            const qreal x1 = line.cursorToX(from);
            const qreal x2 = line.cursorToX(to);
            // cursorToX can run leftwards in right-to-left text, hence the min and abs.
            const QRectF r(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
            rects.append(r.translated(offset).toAlignedRect());
        }
    }
    return rects;
}

int TappableText::partAt(const QPoint& pos) const {
    layoutFor(width());
    bool ok = false;
    const int part = document_.documentLayout()->anchorAt(pos).toInt(&ok);
    // Text without an anchor gives an empty string, so toInt fails and the result is -1.
    return ok && activeParts_.contains(part) ? part : -1;
}

void TappableText::activate(int part) {
    if (part >= 0 && activeParts_.contains(part))
        emit partTapped(runs_.at(part).text);
}

void TappableText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    layoutFor(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, style_.text);
    document_.documentLayout()->draw(&p, context);
    // The ring, one rounded box per line of the focused part widened 2 px each side, shows only
    // after keyboard use.
    if (hasFocus() && showFocus_ && focusedPart_ >= 0) {
        p.setPen(QPen(style_.marked, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        for (const QRect& r : partRects(focusedPart_))
            p.drawRoundedRect(QRectF(r).adjusted(-2, 0, 2, 0), 3, 3);
    }
}

void TappableText::resizeEvent(QResizeEvent*) {
    layoutFor(width());
}

void TappableText::mousePressEvent(QMouseEvent* event) {
    pressedPart_ = event->button() == Qt::LeftButton ? partAt(event->position().toPoint()) : -1;
    // An unaccepted press passes on to the parent, so only presses on an active part are kept.
    event->setAccepted(pressedPart_ >= 0);
}

void TappableText::mouseReleaseEvent(QMouseEvent* event) {
    const int part = partAt(event->position().toPoint());
    // A tap needs press and release over the same active part.
    if (event->button() == Qt::LeftButton && part >= 0 && part == pressedPart_)
        activate(part);
    pressedPart_ = -1;
}

void TappableText::mouseMoveEvent(QMouseEvent* event) {
    if (partAt(event->position().toPoint()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void TappableText::keyPressEvent(QKeyEvent* event) {
    // Any key shows the focus ring, even when focus came by mouse.
    showFocus_ = true;
    update();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focusedPart_ >= 0) {
            activate(focusedPart_);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TappableText::focusInEvent(QFocusEvent* event) {
    if (focusedPart_ < 0 && !activeParts_.isEmpty())
        focusedPart_ = event->reason() == Qt::BacktabFocusReason ? activeParts_.last() : activeParts_.first();
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void TappableText::focusOutEvent(QFocusEvent* event) {
    // The next Tab into the paragraph starts again from its first or last part.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focusedPart_ = -1;
    update();
    QWidget::focusOutEvent(event);
}

bool TappableText::focusNextPrevChild(bool next) {
    const qsizetype at = activeParts_.indexOf(focusedPart_);
    const qsizetype to = at + (next ? 1 : -1);
    // Tab moves between active parts before leaving the widget: with parts {1, 3} and 1 focused,
    // Tab goes to 3, and the next Tab goes to the next widget.
    if (hasFocus() && at >= 0 && to >= 0 && to < activeParts_.size()) {
        focusedPart_ = activeParts_.at(to);
        showFocus_ = true;
        update();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TappableText::changeEvent(QEvent* event) {
    // The document's default font and direction are copied in at rebuild time, so they must be
    // rebuilt when the widget's change.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(event);
}

} // namespace kit
