/*
 * Builds the revenue chart's food legend: a header with a title, a count chip and a select-all
 * button, over a fixed-height strip of fixed-size food toggles. Toggle and select-all clicks leave
 * only through the callbacks in params_. The caller pushes the shown foods back through
 * setVisibleFoods. In wide mode the strip is inset on both sides, and two arrow buttons placed by
 * hand over those insets scroll it with an animation. Each arrow fades between 0.3 and full
 * opacity as scrolling room appears or runs out.
 */
#include "presentation/screens/restaurant_revenue/food_legend.h"

#include "presentation/components/pill_button.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/surface_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_revenue/food_toggle_item.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Item width plus gap sets the list width. kEdgeSlack lets a position within 8 px of either end
// count as that end.
constexpr int kItemWidth = 200;
constexpr int kItemGap = 16;
constexpr int kStripHeight = 64;
constexpr int kWideInset = 52;
constexpr int kEdgeSlack = 8;
constexpr int kSelectAllIcon = 20;

} // namespace

FoodLegend::FoodLegend(Params params, QWidget* parent)
    : QFrame(parent)
    , params_(std::move(params)) {
    setObjectName(QStringLiteral("foodLegend"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(12);
    column->addLayout(buildHeader());
    QLayout* stripRow = buildStrip();
    column->addLayout(stripRow);
    // The arrow buttons are not in any layout; resizeEvent places them over the 52 px insets.
    if (params_.wide) {
        stripRow->setContentsMargins(kWideInset, 0, kWideInset, 0);
        scrollLeft_ = makeScrollButton(true);
        scrollRight_ = makeScrollButton(false);
    }
}

QLayout* FoodLegend::buildHeader() {
    const AppTheme& theme = getLightTheme();
    const NamedStyles& s = theme.styles;
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(AppStrings::restaurantRevenueLegendTitle(), this);
    title->setObjectName(QStringLiteral("legendTitle"));
    applyTextStyle(title, theme, s.legendTitle);
    header->addWidget(title);
    header->addStretch(1);
    chip_ = new SurfaceLabel(theme, s.countChip, this);
    chip_->setObjectName(QStringLiteral("legendSummaryChip"));
    chip_->setFixedHeight(20);
    // A padded label keeps an x of room round a text aligned to a side, half of it before the text.
    const int x = chip_->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const int before = x / 2;
    const bool rightToLeft = chip_->layoutDirection() == Qt::RightToLeft;
    chip_->setContentsMargins(s.countChip.padding + QMargins(rightToLeft ? x - before : before, 0,
                                                             rightToLeft ? before : x - before, 0));
    header->addWidget(chip_);
    // An icon in the primary colour, named by its tool-tip; faded as disabled icons are while every
    // food shows.
    ButtonStyle look = s.quietAction;
    look.iconSize = kSelectAllIcon;
    look.padding = QMargins(4, 4, 4, 4);
    selectAll_ = new PillButton(look, this);
    QIcon icon;
    icon.addPixmap(kit::glyphPixmap(kit::Glyph::SelectAll, kSelectAllIcon, s.quietAction.text.color),
                   QIcon::Normal);
    icon.addPixmap(kit::glyphPixmap(kit::Glyph::SelectAll, kSelectAllIcon, s.disabledInk), QIcon::Disabled);
    selectAll_->setIcon(icon);
    selectAll_->setToolTip(AppStrings::restaurantRevenueShowAll());
    selectAll_->setAccessibleName(AppStrings::restaurantRevenueShowAll());
    // The size is fixed to the size hint, so the header layout cannot stretch the button.
    selectAll_->setFixedSize(selectAll_->sizeHint());
    selectAll_->setObjectName(QStringLiteral("legendSelectAll"));
    // Tab focus only, so clicking the button does not take focus from elsewhere.
    selectAll_->setFocusPolicy(Qt::TabFocus);
    connect(selectAll_, &QAbstractButton::clicked, this, [this] {
        if (params_.onSelectAll)
            params_.onSelectAll();
    });
    header->addWidget(selectAll_);
    return header;
}

QLayout* FoodLegend::buildStrip() {
    strip_ = new QScrollArea(this);
    strip_->setObjectName(QStringLiteral("legendStrip"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setFixedHeight(kStripHeight);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list keeps its own fixed width and can be wider than the viewport. That overflow is the
    // scroll range the arrows work with.
    strip_->setWidgetResizable(false);
    strip_->viewport()->setAutoFillBackground(false); // on the legend's ground
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("legendList"));
    auto* row = new QHBoxLayout(list);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(kItemGap);
    for (const TopSaleFood& food : params_.foods) {
        FoodToggleItem* item = makeItem(food, list);
        items_ << item;
        row->addWidget(item);
    }
    // Each food takes 216 px less one trailing gap: 3 foods give 3×216−16 = 632 px, and no foods
    // give −16, which is clamped to 0.
    list->setFixedSize(std::max<int>(int(params_.foods.size()) * (kItemWidth + kItemGap) - kItemGap, 0),
                       kStripHeight);
    strip_->setWidget(list);
    list->setAutoFillBackground(false); // the scroll area fills it; it stands on the legend's ground
    // A viewport resize does not always change the scroll range, so the filter rechecks the arrows
    // on resize as well.
    strip_->viewport()->installEventFilter(this);
    connect(strip_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateScrollIndicators(); });
    connect(strip_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { updateScrollIndicators(); });
    auto* stripRow = new QHBoxLayout;
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->addWidget(strip_);
    return stripRow;
}

FoodToggleItem* FoodLegend::makeItem(const TopSaleFood& food, QWidget* parent) {
    const QString name = food.food;
    auto* item = new FoodToggleItem(
        name, params_.colorOf(name), leadingAlignment(this),
        [this, name] {
            if (params_.onToggle)
                params_.onToggle(name);
        },
        parent);
    // A 56 px item fits the 64 px strip together with the row's 4 px top and bottom margins.
    item->setFixedSize(kItemWidth, kStripHeight - 8);
    return item;
}

void FoodLegend::setVisibleFoods(const QStringList& visible, int visibleCount) {
    // A name listed twice is one food: one check state, counted once, so that all can be shown.
    QSet<QString> names;
    for (const TopSaleFood& food : params_.foods)
        names.insert(food.food);
    // For foods A, B and A the count is 2, so with visibleCount 2 select-all turns off.
    const int foodCount = int(names.size());
    chip_->setText(AppStrings::restaurantRevenueLegendSelectedSummary(visibleCount, foodCount));
    selectAll_->setEnabled(visibleCount != foodCount);
    for (FoodToggleItem* item : std::as_const(items_))
        item->setShown(visible.contains(item->property("food").toString()));
}

void FoodLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), getLightTheme().styles.legendPanel);
}

QAbstractButton* FoodLegend::makeScrollButton(bool left) {
    const AppTheme& theme = getLightTheme();
    auto* button = new PillButton(theme.styles.roundIconButton, this);
    button->setObjectName(left ? QStringLiteral("legendScrollLeft") : QStringLiteral("legendScrollRight"));
    button->setToolTip(left ? AppStrings::restaurantRevenueLegendScrollLeft()
                            : AppStrings::restaurantRevenueLegendScrollRight());
    button->setIcon(QIcon(kit::glyphPixmap(left ? kit::Glyph::ArrowBack : kit::Glyph::ArrowForward, 18,
                                           theme.colorScheme.onSurface)));
    button->setFixedSize(44, 44);
    button->setFocusPolicy(Qt::TabFocus);
    auto* fade = new QGraphicsOpacityEffect(button);
    // The button starts disabled and faded. updateScrollIndicators animates the fade only when the
    // enabled state changes.
    fade->setOpacity(0.3);
    button->setGraphicsEffect(fade);
    button->setEnabled(false);
    // 220 px a click is a little more than one item plus its gap (216 px).
    const int delta = left ? -220 : 220;
    connect(button, &QAbstractButton::clicked, this, [this, delta] { scrollLegendBy(delta); });
    return button;
}

void FoodLegend::placeScrollButtons() {
    if (!scrollLeft_)
        return;
    const QRect area = strip_->geometry();
    const int y = area.center().y() - 22;
    // With a 52 px inset and a 44 px button, the left arrow sits at x 16 and the right one at
    // width−60, so both stand 16 px from their edges. The y is the strip's centre less half the
    // button height.
    scrollLeft_->move(12 + (kWideInset - 44) / 2, y);
    scrollRight_->move(width() - 12 - kWideInset + (kWideInset - 44) / 2, y);
    scrollLeft_->raise();
    scrollRight_->raise();
}

void FoodLegend::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeScrollButtons();
    updateScrollIndicators();
}

bool FoodLegend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == strip_->viewport() && event->type() == QEvent::Resize)
        updateScrollIndicators();
    return QFrame::eventFilter(watched, event);
}

void FoodLegend::scrollLegendBy(int delta) {
    QScrollBar* bar = strip_->horizontalScrollBar();
    // With nothing to scroll, no animation is made.
    if (bar->maximum() <= bar->minimum())
        return;
    // The scroll bar runs from the start of the reading direction: mirrored in right-to-left.
    const int step = isRightToLeft() ? -delta : delta;
    // If value is 100, max is 250 and the user clicks right in left-to-right, the target 320 is
    // clamped to 250. The animation runs from the current value and deletes itself when it stops.
    const int target = std::clamp(bar->value() + step, bar->minimum(), bar->maximum());
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(240);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void FoodLegend::updateScrollIndicators() {
    QScrollBar* bar = strip_->horizontalScrollBar();
    bool left = false;
    bool right = false;
    if (bar->maximum() > bar->minimum()) {
        // If max is 500 and value is 5, then 5 > 8 is false, so in left-to-right the left arrow
        // stays off.
        const bool beyondMin = bar->value() > bar->minimum() + kEdgeSlack;
        const bool shortOfMax = bar->value() < bar->maximum() - kEdgeSlack;
        left = isRightToLeft() ? shortOfMax : beyondMin;
        right = isRightToLeft() ? beyondMin : shortOfMax;
    }
    canScrollLeft_ = left;
    canScrollRight_ = right;
    for (auto [button, enabled] : {std::pair{scrollLeft_, left}, std::pair{scrollRight_, right}}) {
        // Buttons that are absent (not wide) or already in the right state are skipped, so the
        // fade does not restart on every scroll tick.
        if (!button || button->isEnabled() == enabled)
            continue;
        button->setEnabled(enabled);
        // The cast relies on makeScrollButton having installed an opacity effect on every arrow.
        auto* fade = static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        auto* animation = new QPropertyAnimation(fade, "opacity", button);
        animation->setDuration(150);
        animation->setEndValue(enabled ? 1.0 : 0.3);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

} // namespace orvane
