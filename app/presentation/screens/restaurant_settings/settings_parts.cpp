/*
 * Small builders shared by the restaurant-edit tab and its form. Two label makers style their text
 * with the light theme. slotIn makes a margin-free holder with a vertical layout, and replaceIn
 * empties that layout and adds the next widget, so a slot always shows exactly what was last put
 * in.
 */
#include "presentation/screens/restaurant_settings/settings_parts.h"

#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

QLabel* sectionHeading(const QString& text, const char* name, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    applyTextStyle(label, theme, theme.textTheme.headlineSmall);
    return label;
}

QLabel* formFieldLabel(const QString& text, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto* label = new QLabel(text, parent);
    applyTextStyle(label, theme, theme.styles.strongBody);
    return label;
}

QWidget* slotIn(QWidget* parent) {
    auto* slot = new QWidget(parent);
    // replaceIn reads this layout, so it needs a slot made here or one that otherwise has a
    // layout.
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

void replaceIn(QWidget* slot, QWidget* next) {
    auto* layout = slot->layout();
    // takeAt(0) returns null once the layout is empty, which ends the loop; spacers and other
    // non-widget items are removed as well.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater(); // later: a rebuild may run inside a tap on the old one
        }
        // This frees only the layout's wrapper item; the widget itself goes through deleteLater
        // above.
        delete item;
    }
    layout->addWidget(next);
}

} // namespace orvane
