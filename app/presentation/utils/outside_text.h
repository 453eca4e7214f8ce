#pragma once

#include <QString>

namespace orvane {

// A value from the service or the user as it may be shown: without the bidi embedding and override
// controls (U+202A to U+202E), which would reorder its letters and the app's text around it. Strip
// first, then wrap: the app's own left-to-right runs are embeddings too.
QString outsideText(const QString& text);

// A tool-tip that shows text as typed. A tip reads a text that looks like markup as markup, so such
// a text goes out written as markup of itself.
QString plainToolTip(const QString& text);

} // namespace orvane
