#include "presentation/components/discount/discount_card.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/removable_chip.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/cover.h>
#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/spinner.h>

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A text button whose icon and label reach the card's content edge, lined up with the switch.
void flushToEdge(QPushButton* button) {
    flushGlyphButton(button);
}

} // namespace

BusyCover::BusyCover(QWidget* parent, int alpha)
    : QWidget(parent)
    , alpha_(alpha) {
    setObjectName(QStringLiteral("busyCover"));
    auto* layout = new QVBoxLayout(this);
    auto* spinner = new kit::Spinner(this, 32, 3);
    spinner->setColor(Qt::white);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    kit::coverParent(this);
}

void BusyCover::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, alpha_));
}

bool BusyCover::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

QString DiscountCard::deadlineDay(const std::optional<QDateTime>& deadline, const QString& noDeadline) {
    if (!deadline)
        return noDeadline;
    return uiLocale().toString(deadline->date(), QLocale::LongFormat);
}

DiscountCard::DiscountCard(const Discount& discount, const Texts& texts, bool busy, Actions actions,
                           QWidget* parent)
    : QFrame(parent) {
    const AppTheme& theme = getLightTheme();
    setObjectName(QStringLiteral("discountCard"));
    setProperty("discountId", discount.id);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
                      "QFrame#discountCard { background: white; border: 1px solid %1; border-radius: 20px; }")
                      .arg(colors::grey200.name()));
    QVBoxLayout* column = cardColumn(this, 20, 12);

    auto* top = new QHBoxLayout;
    auto* amountColumn = new QVBoxLayout;
    amountColumn->setSpacing(2);
    amountColumn->addWidget(cardText(texts.amountLabel, this));
    auto* amount = new QLabel(QStringLiteral("-%1%").arg(discount.amount), this);
    amount->setObjectName(QStringLiteral("discountAmount"));
    // "-15%" reads left to right, standing at the reading start of the card.
    amount->setLayoutDirection(Qt::LeftToRight);
    amount->setAlignment(
        Qt::AlignAbsolute | Qt::AlignVCenter |
        (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    amount->setStyleSheet(QStringLiteral("font-size: 34px; font-weight: bold; color: black; border: none;"));
    amountColumn->addWidget(amount);
    top->addLayout(amountColumn, 1);
    auto* active = new AppSwitch(this);
    active->setObjectName(QStringLiteral("discountSwitch"));
    active->setChecked(discount.isActive);
    active->setEnabled(!busy);
    if (!busy && actions.onToggle)
        connect(active, &QCheckBox::toggled, this, [toggle = actions.onToggle](bool on) { toggle(on); });
    top->addWidget(active, 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(cardText(texts.deadlineLabel, this));
    auto* deadline = new QLabel(deadlineDay(discount.deadline, texts.noDeadline), this);
    deadline->setObjectName(QStringLiteral("discountDeadline"));
    deadline->setWordWrap(true);
    deadline->setStyleSheet(QStringLiteral("font-size: 15px; color: black; border: none;"));
    column->addWidget(deadline);

    auto* foodsHeader = new QHBoxLayout;
    foodsHeader->addWidget(cardTitle(texts.foodsLabel, this, 15), 1);
    QPushButton* add = glyphButton(kit::Glyph::Add, texts.addFoodLabel, QStringLiteral("text"), this);
    add->setObjectName(QStringLiteral("discountAddFood"));
    flushToEdge(add);
    add->setEnabled(!busy);
    if (!busy && actions.onAddFood)
        connect(add, &QPushButton::clicked, this, [run = actions.onAddFood] { run(); });
    foodsHeader->addWidget(add);
    column->addLayout(foodsHeader);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("discountFoods"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* chips = new QWidget(scroll);
    if (discount.foods.isEmpty()) {
        auto* none = new QVBoxLayout(chips);
        none->setContentsMargins(0, 0, 0, 0);
        QLabel* label = cardText(texts.noFoods, chips);
        label->setObjectName(QStringLiteral("discountNoFoods"));
        none->addWidget(label);
        none->addStretch(1);
    } else {
        auto* flow = new kit::FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const DiscountFood& food : discount.foods) {
            auto* chip = new RemovableChip(food.name, std::nullopt, chips);
            chip->setObjectName(QStringLiteral("discountFoodChip"));
            chip->setProperty("foodId", food.id);
            chip->removeButton()->setEnabled(!busy);
            if (!busy && actions.onRemoveFood)
                connect(chip->removeButton(), &QPushButton::clicked, this,
                        [remove = actions.onRemoveFood, food] { remove(food); });
            flow->addWidget(chip);
        }
    }
    scroll->setWidget(chips);
    column->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* remove = glyphButton(kit::Glyph::Delete, texts.deleteLabel, QStringLiteral("text"), this,
                                      theme.colorScheme.error);
    remove->setObjectName(QStringLiteral("discountDelete"));
    flushToEdge(remove);
    remove->setEnabled(!busy);
    if (!busy && actions.onDelete)
        connect(remove, &QPushButton::clicked, this, [run = actions.onDelete] { run(); });
    bottom->addWidget(remove);
    column->addLayout(bottom);

    if (busy)
        new BusyCover(this, 70);
}

} // namespace orvane
