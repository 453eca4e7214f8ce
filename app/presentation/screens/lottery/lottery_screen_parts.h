#pragma once

#include <QString>

class QWidget;

namespace orvane {

class LottaryCubit;

// Places the screen's own lottery holder on it, made from the lottery repository above it, and
// gives it; it goes with the screen.
LottaryCubit& provideOwnLottaryCubit(QWidget* screen);
// The toolkit's plain bar with only the text, as the lottery screens report.
void showPlainSnackBar(QWidget* context, const QString& text);

} // namespace orvane
