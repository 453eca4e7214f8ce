#include "presentation/components/alert_helper.h"

#include "presentation/components/component_colors.h"

#include <kit/widgets/toast.h>

namespace orvane {

void AlertHelper::show(QWidget* context, const QString& message, AlertType type) {
    kit::ToastStyle style;
    style.background = type == AlertType::error ? ui::kSecondary : ui::kPrimary;
    style.background.setAlphaF(0.6);
    style.foreground = Qt::white;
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
