#pragma once

#include <QChar>
#include <QString>

namespace kit {

// The ASCII digit of an ASCII, Persian (U+06F0..U+06F9) or Arabic-Indic (U+0660..U+0669) digit, or a
// null char. QChar::digitValue would also take the digits of other scripts.
inline QChar asciiDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return c;
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return {};
}

// text with every Persian and Arabic-Indic digit written as the ASCII digit; nothing else changes.
// Keyboards of Dari and Pashto type those digits; every number read from a field goes through this.
inline QString asciiDigits(QString text) {
    for (QChar& c : text) {
        const QChar digit = asciiDigit(c);
        if (!digit.isNull())
            c = digit;
    }
    return text;
}

} // namespace kit
