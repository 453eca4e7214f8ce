#pragma once

#include <QString>

class QWidget;

namespace kit {

// The toolkit's plain floating bar: only the text, at the bottom of the window, for durationMs. A bar
// already showing in that window is hidden first. Without a window nothing is shown.
void showPlainSnackBar(QWidget* context, const QString& text, int durationMs = 4000);

// The text of the bar showing in context's window, or an empty text.
QString currentPlainSnackBarText(QWidget* context);

} // namespace kit
