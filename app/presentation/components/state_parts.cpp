/*
 * Builds parts of the empty and error views with style sheets: the icon box and the action pill
 * take theme colours through cssColor, while stateTitleStyle returns a fixed sheet fragment.
 */
#include "presentation/components/state_parts.h"

#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QWidget* makeStateIconBox(kit::Glyph icon, const QColor& color, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(QStringLiteral("stateIconBox"));
    box->setFixedSize(100, 100);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kit::glyphPixmap(icon, 50, color));
    const AppTheme& theme = getLightTheme();
    // The selector matches the object name set above, so only this box gets the border and
    // background.
    box->setStyleSheet(
        QStringLiteral("#stateIconBox { border: 1px solid %1; border-radius: 20px; background: %2; }")
            .arg(cssColor(theme.colorScheme.outline, 0.5),
                 cssColor(theme.colorScheme.surfaceContainerHighest, 0.3)));
    return box;
}

QPushButton* makeActionPill(kit::Glyph icon, const QString& label, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* pill = new QPushButton(kit::glyphIcon(icon, theme.colorScheme.primary), label, parent);
    pill->setObjectName(QStringLiteral("actionPill"));
    pill->setCursor(Qt::PointingHandCursor);
    pill->setIconSize(QSize(20, 20));
    // On hover only the background changes, to the third colour; the text colour is the primary's
    // name.
    pill->setStyleSheet(
        QStringLiteral("#actionPill { background: %1; color: %2; border: none; border-radius: 20px;"
                       " padding: 10px 18px; font-size: 14px; font-weight: bold; }"
                       "#actionPill:hover { background: %3; }")
            .arg(cssColor(theme.colorScheme.primary, 0.08), theme.colorScheme.primary.name(),
                 cssColor(theme.colorScheme.primary, 0.14)));
    return pill;
}

QString stateTitleStyle() {
    // The colour is fixed to black rather than taken from the theme.
    return QStringLiteral("font-size: 22px; font-weight: bold; color: black;");
}

} // namespace orvane
