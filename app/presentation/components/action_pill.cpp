/*
 * Makes a PillButton with the theme's action-pill style, its icon drawn in the style's text
 * colour; the caller's parent owns it.
 */
#include "presentation/components/action_pill.h"

#include "presentation/components/pill_button.h"
#include "presentation/themes/app_theme.h"

namespace orvane {

PillButton* makeActionPill(kit::Glyph icon, const QString& label, QWidget* parent) {
    const ButtonStyle& look = getLightTheme().styles.actionPill;
    auto* pill = new PillButton(look, label, parent);
    pill->setObjectName(QStringLiteral("actionPill"));
    pill->setIcon(kit::glyphIcon(icon, look.text.color));
    return pill;
}

} // namespace orvane
