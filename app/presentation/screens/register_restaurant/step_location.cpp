/*
 * Builds the second registration step as a centred column of text around a SaveLocation widget. A
 * primary-coloured location glyph, a bold title and a description sit above a card that holds the
 * SaveLocation, built with a default first argument. The step keeps no state and has no validate
 * or save, so nothing reaches a cubit from this widget. Both texts are set to plain text, so
 * markup in a translated string shows as written.
 */
#include "presentation/screens/register_restaurant/step_location.h"

#include "presentation/resources/app_string.h"
#include "presentation/screens/register_restaurant/step_form_parts.h"
#include "presentation/screens/set_location/save_location.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

StepLocation::StepLocation(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("StepLocation"));
    const AppTheme& theme = getLightTheme();
    QVBoxLayout* column = stepScrollingColumn(this);
    // Centres every widget in the column horizontally, including the card.
    column->setAlignment(Qt::AlignHCenter);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::LocationOn, 64, theme.colorScheme.primary));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(AppStrings::setRestaurantLocationTitle(), this);
    title->setObjectName(QStringLiteral("stepLocationTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // A copy of titleLarge is changed here, so the theme's own style stays as it is.
    TextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.weight = QFont::Bold;
    titleStyle.color = theme.colorScheme.primary;
    applyTextStyle(title, theme, titleStyle);
    column->addWidget(title);
    auto* description = new QLabel(AppStrings::setRestaurantLocationDescription(), this);
    description->setObjectName(QStringLiteral("stepLocationDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("stepLocationCard"));
    // The card's look comes from the style property given here, not from code in this file.
    card->setProperty(kStyleProperty, QStringLiteral("card"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->addWidget(new SaveLocation({}, card));
    column->addWidget(card);
    // The stretch keeps the content at the top when the view is taller than the content.
    column->addStretch(1);
}

} // namespace orvane
