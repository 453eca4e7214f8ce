#include "presentation/components/carrier/status_chip.h"

namespace orvane {

StatusChip::StatusChip(kit::Glyph icon, const QString& label, const QColor& color,
                       std::function<void()> onTap, QWidget* parent)
    : PillButton(tintedButton(getLightTheme(), getLightTheme().styles.tintedChip, color), label, parent)
    , color_(color) {
    // The label in the chip's colour, darkened where it would not read on the chip's own tint; the
    // icon in the colour itself.
    setIcon(kit::glyphIcon(icon, color));
    setFixedHeight(look().minHeight + look().padding.top() + look().padding.bottom());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

} // namespace orvane
