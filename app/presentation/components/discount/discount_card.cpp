/*
 * Builds one discount's card as a vertical column on a painted list-card surface. The column holds
 * the amount and active switch, the deadline day, the covered foods as removable chips in a
 * scrolling area, and a delete action. The constructor fills the column in that order through four
 * build steps that share column_ and texts_. Each action is wired only when the card is not busy
 * and its callback is set. While busy, the controls are disabled and a BusyCover is laid over the
 * card.
 */
#include "presentation/components/discount/discount_card.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/discount/busy_cover.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/removable_chip.h"
#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/glyph.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A text action whose icon and label reach the card's content edge, lined up with the switch.
PillButton* flushAction(kit::Glyph glyph, const QString& text, const QColor& ink, QWidget* parent) {
    // Starts from the theme's flush text-action look and changes only the text colour. The icon is
    // drawn in the same ink, so the icon and label always match.
    ButtonStyle look = getLightTheme().styles.flushTextAction;
    look.text.color = ink;
    auto* button = new PillButton(look, text, parent);
    button->setIcon(kit::glyphIcon(glyph, ink));
    return button;
}

} // namespace

QString DiscountCard::deadlineDay(const std::optional<QDateTime>& deadline, const QString& noDeadline) {
    // With no deadline, the caller's noDeadline text is shown as it is.
    if (!deadline)
        return noDeadline;
    // Only the date part is shown, in the UI language's long format. The time of day is dropped.
    return uiLocale().toString(deadline->date(), QLocale::LongFormat);
}

DiscountCard::DiscountCard(const Discount& discount, const Texts& texts, bool busy, Actions actions,
                           QWidget* parent)
    : QFrame(parent)
    , texts_(texts) {
    setObjectName(QStringLiteral("discountCard"));
    // The id is kept as a dynamic property on the widget, readable through property("discountId").
    setProperty("discountId", discount.id);
    // The content stands inside the line, as under a style sheet's border.
    setContentsMargins(QMargins(1, 1, 1, 1) * getLightTheme().styles.listCard.borderWidth);
    column_ = cardColumn(this, 20, 12);
    buildTop(discount, busy, actions);
    buildDeadline(discount);
    buildFoods(discount, busy, actions);
    buildDelete(busy, actions);
    // The cover is created last, so it stacks above every child built before it. It is parented to
    // the card, so it is deleted with the card.
    if (busy)
        new BusyCover(this, 70);
}

void DiscountCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The surface and its border are painted here rather than by a style sheet. That is why the
    // margins set in the constructor keep the content inside the line.
    paintSurface(painter, QRectF(rect()), getLightTheme().styles.listCard);
}

// The amount under its label, and the active switch.
void DiscountCard::buildTop(const Discount& discount, bool busy, const Actions& actions) {
    const AppTheme& theme = getLightTheme();
    auto* top = new QHBoxLayout;
    auto* amountColumn = new QVBoxLayout;
    amountColumn->setSpacing(2);
    amountColumn->addWidget(cardText(texts_.amountLabel, this));
    // An amount of 15, for example, reads -15%.
    auto* amount = new QLabel(QStringLiteral("-%1%").arg(discount.amount), this);
    amount->setObjectName(QStringLiteral("discountAmount"));
    // "-15%" reads left to right, standing at the reading start of the card.
    amount->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute makes Left and Right literal sides. The side is chosen from the app's layout
    // direction, so the figure sits at the reading start even though its own direction is fixed to
    // left-to-right.
    amount->setAlignment(
        Qt::AlignAbsolute | Qt::AlignVCenter |
        (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    applyTextStyle(amount, theme, theme.styles.bigFigure);
    amountColumn->addWidget(amount);
    top->addLayout(amountColumn, 1);
    auto* active = new AppSwitch(this);
    active->setObjectName(QStringLiteral("discountSwitch"));
    active->setChecked(discount.isActive);
    active->setEnabled(!busy);
    // The callback is copied into the lambda, so the card does not rely on the Actions object
    // after construction.
    if (!busy && actions.onToggle)
        connect(active, &QCheckBox::toggled, this, [toggle = actions.onToggle](bool on) { toggle(on); });
    top->addWidget(active, 0, Qt::AlignTop);
    column_->addLayout(top);
}

void DiscountCard::buildDeadline(const Discount& discount) {
    const AppTheme& theme = getLightTheme();
    column_->addWidget(cardText(texts_.deadlineLabel, this));
    auto* deadline = new QLabel(deadlineDay(discount.deadline, texts_.noDeadline), this);
    deadline->setObjectName(QStringLiteral("discountDeadline"));
    deadline->setWordWrap(true);
    applyTextStyle(deadline, theme, theme.styles.largeBody);
    column_->addWidget(deadline);
}

// The covered foods' heading with the add action, and their chips in a list that scrolls.
void DiscountCard::buildFoods(const Discount& discount, bool busy, const Actions& actions) {
    const AppTheme& theme = getLightTheme();
    auto* foodsHeader = new QHBoxLayout;
    foodsHeader->addWidget(cardTitle(texts_.foodsLabel, this, 15), 1);
    PillButton* add = flushAction(kit::Glyph::Add, texts_.addFoodLabel, theme.colorScheme.primary, this);
    add->setObjectName(QStringLiteral("discountAddFood"));
    add->setEnabled(!busy);
    if (!busy && actions.onAddFood)
        connect(add, &QAbstractButton::clicked, this, [run = actions.onAddFood] { run(); });
    foodsHeader->addWidget(add);
    column_->addLayout(foodsHeader);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("discountFoods"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chips = new QWidget(scroll);
    // An empty list shows the noFoods text at the top, held up by a stretch, instead of an empty
    // flow.
    if (discount.foods.isEmpty()) {
        auto* none = new QVBoxLayout(chips);
        none->setContentsMargins(0, 0, 0, 0);
        QLabel* label = cardText(texts_.noFoods, chips);
        label->setObjectName(QStringLiteral("discountNoFoods"));
        none->addWidget(label);
        none->addStretch(1);
    } else {
        auto* flow = new kit::FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const DiscountFood& food : discount.foods) {
            auto* chip = new RemovableChip(outsideText(food.name), std::nullopt, chips);
            chip->setObjectName(QStringLiteral("discountFoodChip"));
            // Each chip carries its food's id as a dynamic property, so a chip can be matched to
            // its food.
            chip->setProperty("foodId", food.id);
            chip->removeButton()->setEnabled(!busy);
            // Each lambda holds its own copy of food, so a remove reports that chip's food even
            // after the discount passed in is gone.
            if (!busy && actions.onRemoveFood)
                connect(chip->removeButton(), &QPushButton::clicked, this,
                        [remove = actions.onRemoveFood, food] { remove(food); });
            flow->addWidget(chip);
        }
    }
    scroll->setWidget(chips);
    // The card shows through the list: the area and the chips' holder paint no ground.
    scroll->viewport()->setAutoFillBackground(false);
    chips->setAutoFillBackground(false);
    // Stretch 1 gives the foods list whatever height the card has left after the other rows.
    column_->addWidget(scroll, 1);
}

void DiscountCard::buildDelete(bool busy, const Actions& actions) {
    const AppTheme& theme = getLightTheme();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // The delete action uses the theme's error ink and sits alone at the trailing end, after the
    // stretch.
    PillButton* remove = flushAction(kit::Glyph::Delete, texts_.deleteLabel, theme.styles.errorInk, this);
    remove->setObjectName(QStringLiteral("discountDelete"));
    remove->setEnabled(!busy);
    if (!busy && actions.onDelete)
        connect(remove, &QAbstractButton::clicked, this, [run = actions.onDelete] { run(); });
    bottom->addWidget(remove);
    column_->addLayout(bottom);
}

} // namespace orvane
