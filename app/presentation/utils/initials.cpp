#include "presentation/utils/initials.h"

#include <QStringList>

namespace orvane {

namespace {

// The first character of word, a surrogate pair kept whole.
QString firstCharacter(const QString& word) {
    if (word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate())
        return word.left(2);
    return word.left(1);
}

} // namespace

QString initialsOf(const QString& name, int maxLetters) {
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (int i = 0; i < words.size() && i < maxLetters; ++i)
        initials += firstCharacter(words.at(i));
    return initials.isEmpty() ? QStringLiteral("?") : initials.toUpper();
}

} // namespace orvane
