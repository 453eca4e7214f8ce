/*
 * Shows a toast coloured from the light theme: errors on the secondary colour, success and info on
 * the primary, at the theme's alert opacity. The text is in the on-primary colour, with one icon
 * chosen for each alert type.
 */
#include "presentation/components/alert_helper.h"

#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/toast.h>

namespace orvane {

void AlertHelper::show(QWidget* context, const QString& message, AlertType type) {
    kit::ToastStyle style;
    const AppTheme& theme = getLightTheme();
    style.background = type == AlertType::error ? theme.colorScheme.secondary : theme.colorScheme.primary;
    // Replaces the colour's alpha rather than scaling it.
    style.background.setAlphaF(float(theme.styles.alertOpacity));
    style.foreground = theme.colorScheme.onPrimary;
    switch (type) {
    case AlertType::error:
        style.icon = kit::Glyph::ErrorFilled;
        break;
    case AlertType::success:
        style.icon = kit::Glyph::CheckCircle;
        break;
    case AlertType::info:
        style.icon = kit::Glyph::Info;
        break;
    }
    kit::Toast::show(context, message, style);
}

} // namespace orvane
