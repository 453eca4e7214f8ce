#include "presentation/components/glyph_button.h"

#include "presentation/themes/app_theme.h"

#include <QPushButton>

namespace orvane {

QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color) {
    const AppTheme& theme = getLightTheme();
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    if (!color.isValid())
        color = style.isEmpty() ? theme.colorScheme.onPrimary : theme.colorScheme.primary;
    button->setIcon(kit::glyphIcon(glyph, color));
    if (style == QLatin1String("tonal")) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                           " border-radius: 18px; padding: 8px 16px; font-weight: 600; text-align: center;"
                           " min-height: 24px; }"
                           "QPushButton:disabled { color: %3; }")
                .arg(colors::grey200.name(), color.name(), colors::grey500.name()));
    } else if (!style.isEmpty()) {
        button->setProperty(kStyleProperty, style);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; text-align: center; %2 }")
                .arg(color.name(),
                     style == QLatin1String("outlined")
                         ? QStringLiteral("border: 1px solid %1; padding: 8px 18px; min-height: 24px;"
                                          " border-radius: 20px;")
                               .arg(color.name())
                         : QString()));
    }
    return button;
}

} // namespace orvane
