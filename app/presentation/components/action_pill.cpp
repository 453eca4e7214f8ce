#include "presentation/components/action_pill.h"

#include "presentation/themes/app_theme.h"

#include <QPushButton>

namespace orvane {

QPushButton* makeActionPill(kit::Glyph icon, const QString& label, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* pill = new QPushButton(kit::glyphIcon(icon, theme.colorScheme.primary), label, parent);
    pill->setObjectName(QStringLiteral("actionPill"));
    pill->setCursor(Qt::PointingHandCursor);
    pill->setIconSize(QSize(20, 20));
    pill->setStyleSheet(
        QStringLiteral("#actionPill { background: %1; color: %2; border: none; border-radius: 20px;"
                       " padding: 10px 18px; font-size: 14px; font-weight: bold; text-align: center;"
                       " min-height: 24px; }"
                       "#actionPill:hover { background: %3; }")
            .arg(cssColor(theme.colorScheme.primary, 0.08), theme.colorScheme.primary.name(),
                 cssColor(theme.colorScheme.primary, 0.14)));
    return pill;
}

} // namespace orvane
