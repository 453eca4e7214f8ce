#pragma once

#include <QColor>

namespace orvane {

// The theme's colour roles and sizes that the shared components use.
namespace ui {
inline const QColor kPrimary{0x00, 0x00, 0x00};
inline const QColor kOnPrimary{0xFF, 0xFF, 0xFF};
inline const QColor kSecondary{0x9E, 0x9E, 0x9E};
inline const QColor kError{0xEF, 0x53, 0x50};
inline const QColor kSurface{0xFF, 0xFF, 0xFF};
inline const QColor kOnSurface{0x00, 0x00, 0x00};
inline const QColor kOnSurfaceVariant{0x49, 0x45, 0x4F};
inline const QColor kOutline{0xBD, 0xBD, 0xBD};
inline const QColor kSurfaceContainerHighest{0xE0, 0xE0, 0xE0};
inline const QColor kInputFill{0xF5, 0xF5, 0xF5};
inline const QColor kDisabled{0xBD, 0xBD, 0xBD};
inline const QColor kGrey{0x9E, 0x9E, 0x9E};
inline const QColor kGreyLight{0xEE, 0xEE, 0xEE};
inline const QColor kGreyDark{0x61, 0x61, 0x61};

// "rgba(r, g, b, a)" for style sheets.
inline QString css(const QColor& c, qreal alpha = 1.0) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}
} // namespace ui

} // namespace orvane
