#include "presentation/screens/restaurant_revenue/food_toggle_item.h"

#include "presentation/components/surface_box.h"
#include "presentation/screens/restaurant_revenue/food_check.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/glyph.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orvane {

FoodToggleItem::FoodToggleItem(const QString& name, const QColor& color, Qt::Alignment nameAlignment,
                               std::function<void()> onToggle, QWidget* parent)
    : TapFrame(onToggle, parent)
    , color_(color)
    , check_(new FoodCheck(color, this)) {
    const NamedStyles& s = getLightTheme().styles;
    setObjectName(QStringLiteral("foodToggleRow"));
    setProperty("food", name);
    setContentsMargins(1, 1, 1, 1); // the line's room, drawn or not
    auto* row = new QHBoxLayout(this);
    // Tight gaps leave the name room for three short words.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    check_->setObjectName(QStringLiteral("foodCheck"));
    connect(check_, &QAbstractButton::clicked, this, [this, onToggle] {
        check_->setChecked(!check_->isChecked()); // the legend decides, from the new visible set
        if (onToggle)
            onToggle();
    });
    row->addWidget(check_);
    auto* swatch = new SurfaceBox(s.swatch.of(color), this);
    swatch->setObjectName(QStringLiteral("foodSwatch"));
    swatch->setFixedSize(14, 14);
    row->addWidget(swatch);
    row->addWidget(buildName(name, nameAlignment), 1);
    eye_ = new QLabel(this);
    eye_->setObjectName(QStringLiteral("foodEye"));
    eye_->setPixmap(kit::glyphPixmap(kit::Glyph::Visibility, 18, color));
    eye_->setFixedSize(18, 18);
    row->addWidget(eye_);
}

QLabel* FoodToggleItem::buildName(const QString& name, Qt::Alignment alignment) {
    const AppTheme& theme = getLightTheme();
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("foodName"));
    name_->setTextFormat(Qt::PlainText);
    name_->setProperty("fullText", outsideText(name));
    name_->setMinimumWidth(0);
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    applyTextStyle(name_, theme, theme.styles.toggleOffLabel);
    // The name in its own direction, so that a cut Latin name ends with its ellipsis on the right,
    // at the reading start of the item.
    name_->setLayoutDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    name_->setAlignment(alignment);
    name_->setToolTip(plainToolTip(name));
    name_->installEventFilter(this); // cut again whenever its room changes (the eye comes and goes)
    return name_;
}

void FoodToggleItem::setShown(bool shown) {
    const AppTheme& theme = getLightTheme();
    shown_ = shown;
    setProperty("shown", shown);
    check_->setChecked(shown);
    eye_->setVisible(shown);
    applyTextStyle(name_, theme, shown ? theme.styles.toggleOnLabel : theme.styles.toggleOffLabel);
    fitName();
    update();
}

void FoodToggleItem::fitName() {
    const QString name = name_->property("fullText").toString();
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, name_->contentsRect().width()));
}

bool FoodToggleItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::Resize)
        fitName();
    return TapFrame::eventFilter(watched, event);
}

void FoodToggleItem::paintEvent(QPaintEvent*) {
    const NamedStyles& s = getLightTheme().styles;
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), shown_ ? s.toggleOn.of(color_) : s.toggleOff);
}

} // namespace orvane
