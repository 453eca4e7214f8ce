#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace kit {

// The flags the phone field draws for itself, painted from a small description of each (bands,
// a disc, a crescent and star, the Afghan emblem) rather than from pictures. A country without a
// description has none, and the field shows its code instead.
class PhoneInputFlag {
public:
    // Whether isoCode ("AF", any case) has a flag to paint.
    static bool has(const QString& isoCode);
    // Paints the flag of isoCode filling box; false, and nothing painted, when it has none.
    static bool paint(QPainter& painter, const QRectF& box, const QString& isoCode);
};

} // namespace kit
