#include "presentation/components/state_icon_box.h"

#include "presentation/themes/app_theme.h"

#include <QLabel>

namespace orvane {

QWidget* makeStateIconBox(kit::Glyph icon, const QColor& color, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(QStringLiteral("stateIconBox"));
    box->setFixedSize(100, 100);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kit::glyphPixmap(icon, 50, color));
    const AppTheme& theme = getLightTheme();
    box->setStyleSheet(
        QStringLiteral("#stateIconBox { border: 1px solid %1; border-radius: 20px; background: %2; }")
            .arg(cssColor(theme.colorScheme.outline, 0.5),
                 cssColor(theme.colorScheme.surfaceContainerHighest, 0.3)));
    return box;
}

QString stateTitleStyle() {
    return QStringLiteral("font-size: 22px; font-weight: bold; color: black;");
}

} // namespace orvane
