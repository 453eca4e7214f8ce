#include "presentation/components/app_drop_down.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QPainter>

namespace orvane {

AppDropDown::AppDropDown(QWidget* parent)
    : QComboBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
    // The style sheet leaves the arrow out; paintEvent draws the chevron.
    setStyleSheet(QStringLiteral("QComboBox { background: %1; border: none; border-radius: 12px;"
                                 " padding: 10px 16px; font-size: 14px; font-weight: normal; color: black; }"
                                 "QComboBox:disabled { color: %2; }"
                                 "QComboBox::drop-down { border: none; width: 32px; }")
                      .arg(getLightTheme().input.fill.name(), cssColor(colors::grey500)));
}

void AppDropDown::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter painter(this);
    QTransform turn;
    turn.rotate(90);
    constexpr int size = 18;
    const QColor color = isEnabled() ? colors::grey700 : colors::grey400;
    const QPixmap chevron = kit::glyphPixmap(kit::Glyph::ChevronRight, size, color).transformed(turn);
    const int x = layoutDirection() == Qt::RightToLeft ? 12 : width() - 12 - size;
    painter.drawPixmap(QRect(x, (height() - size) / 2, size, size), chevron);
}

} // namespace orvane
