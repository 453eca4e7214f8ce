#include "presentation/screens/restaurant_revenue/food_legend.h"

#include "presentation/components/tap_frame.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kItemWidth = 200;
constexpr int kItemGap = 16;
constexpr int kStripHeight = 64;
constexpr int kWideInset = 52;
constexpr int kEdgeSlack = 8;

} // namespace

FoodCheck::FoodCheck(const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , color_(color) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(20, 20);
}

void FoodCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(box, 3, 3);
        QPen tick(Qt::white, 2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        painter.setPen(tick);
        QPainterPath path;
        path.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        painter.drawPath(path);
    } else {
        painter.setPen(QPen(colors::grey600, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
}

FoodLegend::FoodLegend(Params params, QWidget* parent)
    : QFrame(parent)
    , params_(std::move(params)) {
    setObjectName(QStringLiteral("foodLegend"));
    const AppTheme& theme = getLightTheme();
    setStyleSheet(QStringLiteral("QFrame#foodLegend { background: %1; border-radius: 12px; }")
                      .arg(cssColor(colors::grey100)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(AppStrings::restaurantRevenueLegendTitle(), this);
    title->setObjectName(QStringLiteral("legendTitle"));
    title->setStyleSheet(
        QStringLiteral("font-weight: 600; color: %1;").arg(cssColor(theme.colorScheme.onSurface)));
    header->addWidget(title);
    header->addStretch(1);
    chip_ = new QLabel(this);
    chip_->setObjectName(QStringLiteral("legendSummaryChip"));
    chip_->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 10px;"
                       " font-size: 12px; }")
            .arg(cssColor(theme.colorScheme.primary, 0.08), cssColor(theme.colorScheme.onSurface)));
    chip_->setFixedHeight(20);
    header->addWidget(chip_);
    selectAll_ = new QToolButton(this);
    selectAll_->setObjectName(QStringLiteral("legendSelectAll"));
    // A worded action in the primary colour, so that it does not read as one more check box.
    selectAll_->setText(AppStrings::restaurantRevenueShowAll());
    selectAll_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    selectAll_->setAutoRaise(true);
    selectAll_->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; font-size: 13px; font-weight: 600; background: transparent;"
                       " border: none; border-radius: 8px; padding: 2px 8px; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:pressed { background: %3; }"
                       "QToolButton:disabled { color: %4; }")
            .arg(cssColor(theme.colorScheme.primary), cssColor(theme.colorScheme.primary, 0.08),
                 cssColor(theme.colorScheme.primary, 0.16), cssColor(theme.colorScheme.onSurfaceVariant)));
    selectAll_->setCursor(Qt::PointingHandCursor);
    connect(selectAll_, &QToolButton::clicked, this, [this] {
        if (params_.onSelectAll)
            params_.onSelectAll();
    });
    header->addWidget(selectAll_);
    column->addLayout(header);

    strip_ = new QScrollArea(this);
    strip_->setObjectName(QStringLiteral("legendStrip"));
    strip_->setFrameShape(QFrame::NoFrame);
    strip_->setFixedHeight(kStripHeight);
    strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip_->setWidgetResizable(false);
    strip_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("legendList"));
    auto* row = new QHBoxLayout(list);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(kItemGap);
    for (const TopSaleFood& food : params_.foods) {
        QWidget* item = makeItem(food, list);
        items_ << item;
        row->addWidget(item);
    }
    list->setFixedSize(std::max<int>(int(params_.foods.size()) * (kItemWidth + kItemGap) - kItemGap, 0),
                       kStripHeight);
    strip_->setWidget(list);
    strip_->viewport()->installEventFilter(this);
    connect(strip_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateScrollIndicators(); });
    connect(strip_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { updateScrollIndicators(); });
    auto* stripRow = new QHBoxLayout;
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->addWidget(strip_);
    column->addLayout(stripRow);
    if (params_.wide) {
        stripRow->setContentsMargins(kWideInset, 0, kWideInset, 0);
        scrollLeft_ = makeScrollButton(true);
        scrollRight_ = makeScrollButton(false);
    }
}

QWidget* FoodLegend::makeItem(const TopSaleFood& food, QWidget* parent) {
    const QString name = food.food;
    const QColor color = params_.colorOf(name);
    auto* item = new TapFrame(
        [this, name] {
            if (params_.onToggle)
                params_.onToggle(name);
        },
        parent);
    item->setObjectName(QStringLiteral("foodToggleRow"));
    item->setProperty("food", name);
    item->setFixedSize(kItemWidth, kStripHeight - 8);
    auto* row = new QHBoxLayout(item);
    // Tight gaps leave the name room for three short words.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    auto* check = new FoodCheck(color, item);
    check->setObjectName(QStringLiteral("foodCheck"));
    connect(check, &QAbstractButton::clicked, this, [this, name, check] {
        check->setChecked(!check->isChecked()); // the legend decides, from the new visible set
        if (params_.onToggle)
            params_.onToggle(name);
    });
    row->addWidget(check);
    auto* swatch = new QLabel(item);
    swatch->setObjectName(QStringLiteral("foodSwatch"));
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(color.name()));
    row->addWidget(swatch);
    auto* label = new QLabel(item);
    label->setObjectName(QStringLiteral("foodName"));
    label->setProperty("fullText", name);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont nameFont = label->font();
    nameFont.setPixelSize(13);
    label->setFont(nameFont);
    // The name in its own direction, so that a cut Latin name ends with its ellipsis on the right,
    // at the reading start of the item.
    label->setLayoutDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    label->setAlignment(leadingAlignment(this));
    label->installEventFilter(this); // cut again whenever its room changes (the eye comes and goes)
    row->addWidget(label, 1);
    auto* eye = new QLabel(item);
    eye->setObjectName(QStringLiteral("foodEye"));
    eye->setPixmap(kit::glyphPixmap(kit::Glyph::Visibility, 18, color));
    eye->setFixedSize(18, 18);
    row->addWidget(eye);
    return item;
}

void FoodLegend::setVisibleFoods(const QStringList& visible, int visibleCount) {
    const AppTheme& theme = getLightTheme();
    // A name listed twice is one food: one check state, counted once, so that all can be shown.
    QSet<QString> names;
    for (const TopSaleFood& food : params_.foods)
        names.insert(food.food);
    const int foodCount = int(names.size());
    chip_->setText(AppStrings::restaurantRevenueLegendSelectedSummary(visibleCount, foodCount));
    selectAll_->setEnabled(visibleCount != foodCount);
    for (QWidget* item : items_) {
        const QString name = item->property("food").toString();
        const bool shown = visible.contains(name);
        const QColor color = params_.colorOf(name);
        item->setProperty("shown", shown);
        item->findChild<FoodCheck*>(QStringLiteral("foodCheck"))->setChecked(shown);
        item->findChild<QLabel*>(QStringLiteral("foodEye"))->setVisible(shown);
        auto* label = item->findChild<QLabel*>(QStringLiteral("foodName"));
        label->setStyleSheet(
            QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurface, shown ? 0.95 : 0.75)));
        fitName(label);
        label->setToolTip(name);
        item->setStyleSheet(
            shown ? QStringLiteral("QFrame#foodToggleRow { background: %1; border: 1px solid %2;"
                                   " border-radius: 10px; }")
                        .arg(cssColor(color, 0.12), cssColor(color, 0.45))
                  : QStringLiteral("QFrame#foodToggleRow { background: %1; border: 1px solid transparent;"
                                   " border-radius: 10px; }")
                        .arg(cssColor(Qt::white)));
    }
}

void FoodLegend::fitName(QLabel* label) {
    const QString name = label->property("fullText").toString();
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width()));
}

QToolButton* FoodLegend::makeScrollButton(bool left) {
    const AppTheme& theme = getLightTheme();
    auto* button = new QToolButton(this);
    button->setObjectName(left ? QStringLiteral("legendScrollLeft") : QStringLiteral("legendScrollRight"));
    button->setToolTip(left ? AppStrings::restaurantRevenueLegendScrollLeft()
                            : AppStrings::restaurantRevenueLegendScrollRight());
    button->setIcon(QIcon(kit::glyphPixmap(left ? kit::Glyph::ArrowBack : kit::Glyph::ArrowForward, 18,
                                           theme.colorScheme.onSurface)));
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(44, 44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: white; border-radius: 22px; border: 1px solid %1; }")
            .arg(cssColor(theme.dividerColor, 0.4)));
    auto* fade = new QGraphicsOpacityEffect(button);
    fade->setOpacity(0.3);
    button->setGraphicsEffect(fade);
    button->setEnabled(false);
    const int delta = left ? -220 : 220;
    connect(button, &QToolButton::clicked, this, [this, delta] { scrollLegendBy(delta); });
    return button;
}

void FoodLegend::placeScrollButtons() {
    if (!scrollLeft_)
        return;
    const QRect area = strip_->geometry();
    const int y = area.center().y() - 22;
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
    else if (event->type() == QEvent::Resize && watched->objectName() == QLatin1String("foodName"))
        fitName(static_cast<QLabel*>(watched));
    return QFrame::eventFilter(watched, event);
}

void FoodLegend::scrollLegendBy(int delta) {
    QScrollBar* bar = strip_->horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
        return;
    // The scroll bar runs from the start of the reading direction: mirrored in right-to-left.
    const int step = isRightToLeft() ? -delta : delta;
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
        const bool beyondMin = bar->value() > bar->minimum() + kEdgeSlack;
        const bool shortOfMax = bar->value() < bar->maximum() - kEdgeSlack;
        left = isRightToLeft() ? shortOfMax : beyondMin;
        right = isRightToLeft() ? beyondMin : shortOfMax;
    }
    canScrollLeft_ = left;
    canScrollRight_ = right;
    for (auto [button, enabled] : {std::pair{scrollLeft_, left}, std::pair{scrollRight_, right}}) {
        if (!button || button->isEnabled() == enabled)
            continue;
        button->setEnabled(enabled);
        auto* fade = static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        auto* animation = new QPropertyAnimation(fade, "opacity", button);
        animation->setDuration(150);
        animation->setEndValue(enabled ? 1.0 : 0.3);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

} // namespace orvane
