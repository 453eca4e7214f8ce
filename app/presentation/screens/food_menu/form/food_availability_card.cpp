#include "presentation/screens/food_menu/form/food_availability_card.h"

#include "presentation/components/menu_card.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kIconSize = 24;

// A check box as tall as its text or its mark, whichever is taller: the style's own room around
// a check box would spread the card's rows.
class SnugCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    QSize sizeHint() const override {
        const int textHeight =
            style()->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false, text()).height();
        const int markHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
        return {QCheckBox::sizeHint().width(), std::max(textHeight, markHeight)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

FoodAvailabilityCard::FoodAvailabilityCard(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = menuCard(this, "foodFormAvailability");
    card_ = card;
    outer->addWidget(card);
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormAvailabilityLabel(), card));
    column->addWidget(cardText(AppStrings::foodFormAvailabilityDescription(), card));
    available_ = addSwitchRow(column, &availableIcon_, "availableSwitch");
    featured_ =
        addSwitchRow(column, &featuredIcon_, "featuredSwitch", AppStrings::foodFormFeaturedDescription());
    featured_->setText(AppStrings::foodFormFeaturedLabel());
    connect(available_, &QCheckBox::toggled, this, &FoodAvailabilityCard::availableToggled);
    connect(featured_, &QCheckBox::toggled, this, &FoodAvailabilityCard::featuredToggled);
    showFlags(true, false);
}

QCheckBox* FoodAvailabilityCard::addSwitchRow(QVBoxLayout* column, QLabel** icon, const char* name,
                                              const QString& subtitle) {
    const AppTheme& theme = getLightTheme();
    auto* row = new QHBoxLayout;
    *icon = new QLabel(card_);
    (*icon)->setFixedSize(kIconSize, kIconSize);
    row->addWidget(*icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* box = new SnugCheckBox(card_);
    box->setObjectName(QLatin1String(name));
    box->setCursor(Qt::PointingHandCursor);
    applyTextStyle(box, theme, theme.styles.switchLabel);
    texts->addWidget(box);
    if (!subtitle.isEmpty())
        texts->addWidget(cardText(subtitle, card_));
    row->addLayout(texts, 1);
    column->addLayout(row);
    return box;
}

void FoodAvailabilityCard::showFlags(bool available, bool featured) {
    const AppTheme& theme = getLightTheme();
    const QSignalBlocker blockAvailable(available_);
    const QSignalBlocker blockFeatured(featured_);
    available_->setChecked(available);
    available_->setText(available ? AppStrings::foodFormAvailabilityOn()
                                  : AppStrings::foodFormAvailabilityOff());
    availableIcon_->setPixmap(
        available ? kit::glyphPixmap(kit::Glyph::CheckCircle, kIconSize, theme.styles.positive)
                  : kit::glyphPixmap(kit::Glyph::PauseCircle, kIconSize, theme.colorScheme.error));
    featured_->setChecked(featured);
    featuredIcon_->setPixmap(
        featured ? kit::glyphPixmap(kit::Glyph::Star, kIconSize, theme.colorScheme.primary)
                 : kit::glyphPixmap(kit::Glyph::StarOutline, kIconSize, theme.styles.idleIcon));
}

} // namespace orvane
