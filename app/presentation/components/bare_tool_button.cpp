/*
 * Makes a tool button that paints only its icon, centred, in a size of the icon plus a few pixels.
 */
#include "presentation/components/bare_tool_button.h"

#include <QPainter>
#include <QStyle>

namespace orvane {

namespace {

// Around the icon, as the bars' buttons have always had.
constexpr int kRoom = 3;

} // namespace

BareToolButton::BareToolButton(QWidget* parent)
    : QToolButton(parent) {
    setCursor(Qt::PointingHandCursor);
}

QSize BareToolButton::sizeHint() const {
    // A 24 pixel icon asks for 27 by 27.
    return iconSize() + QSize(kRoom, kRoom);
}

void BareToolButton::paintEvent(QPaintEvent*) {
    // Fetched at the screen's pixel ratio and greyed while disabled. A button without an icon
    // draws nothing.
    const QPixmap pixmap =
        icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (pixmap.isNull())
        return;
    // The device-independent size is centred, so a high-density pixmap is drawn at its logical
    // size.
    const QSize shown = pixmap.deviceIndependentSize().toSize();
    QPainter(this).drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, shown, rect()), pixmap);
}

} // namespace orvane
