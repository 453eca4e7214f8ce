/*
 * Builds the availability card: a title, a text and two switch rows, available and featured.
 * addSwitchRow makes each row's icon and title labels, writes them into the caller's pointers and
 * returns the switch. The constructor forwards each switch's toggled signal as the card's own.
 * showFlags sets both switches under signal blockers and redraws titles, accessible name and
 * icons, so values set from code are not reported back. Icons and the available title change only
 * through showFlags.
 */
#include "presentation/screens/food_menu/form/food_availability_card.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/menu_card.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 24;

// A switch row: a tap anywhere on it flips its switch, as on the switch itself.
class SwitchRow : public QWidget {
public:
    using QWidget::QWidget;
    QAbstractButton* toggle = nullptr;

protected:
    // The press is accepted so that this row, not its parent, receives the matching release.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a left-button release inside the row flips the switch, so dragging off the row
        // before releasing cancels the tap; a disabled switch ignores it.
        if (toggle && toggle->isEnabled() && event->button() == Qt::LeftButton &&
            rect().contains(event->pos()))
            toggle->click();
    }
};

} // namespace

FoodAvailabilityCard::FoodAvailabilityCard(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = menuCard(this, "foodFormAvailability");
    // Must be set before addSwitchRow, which parents each row to card_.
    card_ = card;
    outer->addWidget(card);
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormAvailabilityLabel(), card));
    column->addWidget(cardText(AppStrings::foodFormAvailabilityDescription(), card));
    available_ = addSwitchRow(column, &availableIcon_, &availableTitle_, "availableSwitch");
    featured_ = addSwitchRow(column, &featuredIcon_, &featuredTitle_, "featuredSwitch",
                             AppStrings::foodFormFeaturedDescription());
    // The featured title is fixed here; the available title is set by showFlags from the flag.
    featuredTitle_->setText(AppStrings::foodFormFeaturedLabel());
    featured_->setAccessibleName(AppStrings::foodFormFeaturedLabel());
    connect(available_, &QCheckBox::toggled, this, &FoodAvailabilityCard::availableToggled);
    connect(featured_, &QCheckBox::toggled, this, &FoodAvailabilityCard::featuredToggled);
    // Starts as available and not featured; the blockers in showFlags keep this from emitting
    // either signal.
    showFlags(true, false);
}

QCheckBox* FoodAvailabilityCard::addSwitchRow(QVBoxLayout* column, QLabel** icon, QLabel** title,
                                              const char* name, const QString& subtitle) {
    const AppTheme& theme = getLightTheme();
    auto* rowWidget = new SwitchRow(card_);
    rowWidget->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    *icon = new QLabel(rowWidget);
    (*icon)->setFixedSize(kIconSize, kIconSize);
    row->addWidget(*icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    *title = new QLabel(rowWidget);
    (*title)->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    (*title)->setWordWrap(true);
    applyTextStyle(*title, theme, theme.styles.switchLabel);
    texts->addWidget(*title);
    // An empty subtitle adds no line.
    if (!subtitle.isEmpty())
        texts->addWidget(cardText(subtitle, rowWidget));
    // Stretch 1 lets the texts take the spare width, which pushes the switch to the row's end.
    row->addLayout(texts, 1);
    auto* toggle = new AppSwitch(rowWidget);
    toggle->setObjectName(QLatin1String(name));
    rowWidget->toggle = toggle;
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addWidget(rowWidget);
    return toggle;
}

void FoodAvailabilityCard::showFlags(bool available, bool featured) {
    const AppTheme& theme = getLightTheme();
    // Without the blockers, setChecked would emit toggled and reach the card's signals as if the
    // user had flipped them.
    const QSignalBlocker blockAvailable(available_);
    const QSignalBlocker blockFeatured(featured_);
    available_->setChecked(available);
    availableTitle_->setText(available ? AppStrings::foodFormAvailabilityOn()
                                       : AppStrings::foodFormAvailabilityOff());
    // The switch's accessible name follows the title, so it reads as on or off.
    available_->setAccessibleName(availableTitle_->text());
    availableIcon_->setPixmap(
        available ? kit::glyphPixmap(kit::Glyph::CheckCircle, kIconSize, theme.styles.positive)
                  : kit::glyphPixmap(kit::Glyph::PauseCircle, kIconSize, theme.colorScheme.error));
    featured_->setChecked(featured);
    featuredIcon_->setPixmap(
        featured ? kit::glyphPixmap(kit::Glyph::Star, kIconSize, theme.colorScheme.primary)
                 : kit::glyphPixmap(kit::Glyph::StarOutline, kIconSize, theme.styles.idleIcon));
}

} // namespace orvane
