#include "presentation/utils/outside_text.h"

#include <QTextDocument>

#include <algorithm>

namespace orvane {

namespace {

bool isDirectionControl(QChar c) {
    return c.unicode() >= 0x202A && c.unicode() <= 0x202E;
}

} // namespace

QString outsideText(const QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), isDirectionControl))
        return text;
    QString kept = text;
    kept.removeIf(isDirectionControl);
    return kept;
}

QString plainToolTip(const QString& text) {
    const QString shown = outsideText(text);
    return Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown;
}

} // namespace orvane
