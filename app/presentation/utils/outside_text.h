#pragma once

#include <QString>

namespace orvane {

// A value from the service or the user as it may be shown: without the explicit bidi controls (the
// embeddings and overrides U+202A to U+202E and the isolates that follow them in the standard),
// which would reorder its letters and the app's text around it; Qt 6.4 also lays a right-to-left
// paragraph holding an isolate out left to right. Strip first, then wrap: the app's own
// left-to-right runs are embeddings too.
QString outsideText(const QString& text);

// An outside number (a phone, an account) as shown: cleaned, in a left-to-right run that keeps its
// order inside a right-to-left sentence.
QString outsideNumber(const QString& text);

// Whether text holds a line break (LF, CR, VT, FF, NEL, the line and paragraph separators).
bool holdsLineBreak(const QString& text);
// text on one line: each line break (CR LF as one) becomes a blank.
QString onOneLine(const QString& text);
// text with each line break as mark, of the same length: the CR of a CR LF becomes a blank.
QString lineBreaksAs(const QString& text, QChar mark);

// A tool-tip that shows text as typed. A tip reads a text that looks like markup as markup, so such
// a text goes out written as markup of itself.
QString plainToolTip(const QString& text);

} // namespace orvane
