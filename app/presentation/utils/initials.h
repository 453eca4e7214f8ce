#pragma once

#include <QString>

namespace orvane {

// The upper-cased first characters of the first maxLetters words of name (words are separated by any
// run of blanks), or "?" when the name holds no word.
QString initialsOf(const QString& name, int maxLetters);

} // namespace orvane
