/*
 * Prepares texts from outside the app for display: bidi controls are stripped, line breaks are
 * flattened or marked, and tool-tips that look like markup are escaped. Each function hands its
 * input back as it is when there is nothing to change.
 */
#include "presentation/utils/outside_text.h"

#include "presentation/components/text_alignment.h"

#include <QTextDocument>

#include <algorithm>

namespace orvane {

namespace {

// Named by their bidi class, so that no isolate is written into the app's sources.
bool isDirectionControl(QChar c) {
    switch (c.direction()) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

} // namespace

QString outsideText(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), isDirectionControl))
        return text;
    QString kept = text;
    kept.removeIf(isDirectionControl);
    return kept;
}

QString outsideNumber(const QString& text) {
    return leftToRightRun(outsideText(text));
}

bool holdsLineBreak(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isLineBreak);
}

QString onOneLine(const QString& text) {
    if (!holdsLineBreak(text))
        return text;
    QString line;
    line.reserve(text.size());
    // For example, "a\r\nb" gives "a b", three characters. "a\n\rb" gives "a  b", because a CR
    // after an LF is a break of its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows stands for both
        line.append(isLineBreak(text[i]) ? QChar(u' ') : text[i]);
    }
    return line;
}

QString lineBreaksAs(const QString& text, QChar mark) {
    if (!holdsLineBreak(text))
        return text;
    QString marked = text;
    // The CR of a CR LF becomes a blank and its LF the mark, so the length holds: "a\r\nb" with
    // mark '|' gives "a |b".
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == u'\r' && i + 1 < marked.size() && marked[i + 1] == u'\n')
            marked[i] = u' ';
        else if (isLineBreak(marked[i]))
            marked[i] = mark;
    }
    return marked;
}

QString plainToolTip(const QString& text) {
    const QString shown = outsideText(text);
    // Only a text that Qt takes for markup is converted. The conversion escapes it so the tip
    // shows its characters literally, and plain text passes through unwrapped.
    return Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown;
}

} // namespace orvane
